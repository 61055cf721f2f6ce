#pragma once
// Where a run writes its result: standard output, or a file that is
// replaced whole on commit and left untouched otherwise.
#include <optional>
#include <string>
#include <string_view>

#include "files/Failure.h"
#include "files/RegularFile.h"
#include "files/WholeFile.h"

namespace dw::cli {

// "-" and "/dev/stdout" name standard output.
bool IsStandardOutputName(const std::string& path);

class OutputStream {
public:
    // Done when the path may be written: standard output, a new name, a
    // regular file, or a link to one of those; never a name in a folder
    // that is not there ("cannot write <writing>: no such folder"). A
    // failure names the path. A file's text goes to a temporary beside it
    // as it is written; the file itself is touched only by commit().
    Result<void> open(const std::string& path, std::string_view writing = "the code");
    // Whether the file would replace the file `input` (a name of a run's
    // input led there): then the run must discard, as "is <input>; not
    // replaced". Never for standard output or a new name.
    bool replaces(const std::optional<FileId>& input) const;
    void write(std::string_view bytes);
    // Makes everything written final; the failure names the file, or
    // "standard output" with the system's words from the first write that
    // failed.
    Result<void> commit();
    // Drops what was written: an existing file keeps its old content.
    void discard();
    bool isStandardOutput() const { return !m_toFile; }

private:
    bool m_toFile = false;
    WholeFileWriter m_file;
    int m_writeError = 0;  // errno of the first failed write to standard output
};

}  // namespace dw::cli
