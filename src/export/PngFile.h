#pragma once
// The PNG file we write for a picture with a mask: 8-bit grey and alpha,
// black or white, transparent where the mask is clear; the frames side by
// side as in the BMP file. The data is stored, not compressed: these
// pictures are small, and no library is needed to write them.
#include <cstdint>
#include <string>
#include <vector>

#include "bitmap/PictureEntry.h"

namespace dw {

std::vector<std::uint8_t> EncodePngWithMask(const std::vector<Frame>& sideBySide);

}  // namespace dw
