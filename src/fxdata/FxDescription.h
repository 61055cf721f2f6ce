#pragma once
// The data description of an FX game (fxdata.txt) built as the community's
// builder builds it, byte for byte: its words, types, labels, includes,
// images, raw files, strings, alignment, namespaces and save section. Where
// that builder would silently write something else than the description
// says, the build stops with the file, the line and the reason; where it
// leaves something out, a warning says so.
#include <optional>
#include <string>
#include <vector>

#include "files/Failure.h"
#include "fxdata/FxDataFiles.h"

namespace dw {

// The data, or the error that stopped the build; an error or a warning
// names the file and the line (0 for the file as a whole) it lies at.
struct FxBuild {
    Result<FxData> fx;
    std::vector<Failure> warnings;  // also when the build stopped
};

// Reads the description at `path` (the bytes of its name) and every file it
// names, from its folder.
FxBuild BuildFxDescription(const std::string& path);

// The builder's size in an image's file name: the last '_' part but the
// first that reads WxH, then the spacing when the part after it is a number.
struct FxNamedGrid {
    int width = 0;  // 0: none named
    int height = 0;
    int spacing = 0;
};
FxNamedGrid FxGridOfName(const std::string& path);

}  // namespace dw
