#pragma once
// A real .xbm file, as image editors open it: the picture's size as two
// #defines, then its bits, rows of ceil(W / 8) bytes, the leftmost pixel in
// bit 0, a black pixel 1 (the format's foreground).
#include <string>

#include "bitmap/Bitmap.h"

namespace dw {

// `arrayName` must be a C identifier (an "0x" in it is written "0X");
// `invert` swaps which pixels give 1.
std::string XbmFileText(const Bitmap& picture, const std::string& arrayName, bool invert);

}  // namespace dw
