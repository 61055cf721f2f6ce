#pragma once
// Finding the files a data description names: descriptions written where
// names ignore the letter case often spell a file otherwise than on disk.
#include <string>

namespace dw {

struct FxPath {
    std::string path;        // empty when nothing is there
    bool otherCase = false;  // spelt otherwise than on disk
};

// `folder` (ending in '/') joined with `name`, or, when no such file is
// there, the one whose every part differs from it only in the case of
// ASCII letters (the first such in each folder), '\' read as '/'.
FxPath FindFxPath(const std::string& folder, const std::string& name);

}  // namespace dw
