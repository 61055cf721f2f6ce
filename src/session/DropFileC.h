#pragma once
// The drop-file object: receives each dropped path and appends it to the
// FileList.
#include <string>

#include "bitmap/FileList.h"
#include "session/AppState.h"

namespace dw {

class DropFileC {
public:
    explicit DropFileC(AppState& state) : m_state(state) {}
    // The window is not needed to append; the path is kept whole, however long.
    void AddFile(const std::string& path) { AppendEntry(m_state.fileList, path); }

private:
    AppState& m_state;
};

}  // namespace dw
