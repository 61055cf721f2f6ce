#pragma once
// The 1-bpp BMP file format we write: 14-byte header, a fixed 1076-byte info
// block (40-byte header, black and white colour table, zeros), pixel data at
// offset 1090, bottom row first, a set pixel as a 0 bit.
#include <cstdint>
#include <string>
#include <vector>

#include "bitmap/Bitmap.h"
#include "files/Failure.h"

namespace dw {

inline constexpr int kBmpPixelOffset = 1090;

// Bytes of one stored row: ((w + 31) / 32) * 4.
inline int BmpRowSize(int width) { return ((width + 31) / 32) * 4; }

// The whole file for the bitmaps side by side, left to right, as high as
// the first (a sheet's frames; a BMP file is not bound to 255 a side).
std::vector<std::uint8_t> EncodeBmp1bpp(const std::vector<Bitmap>& sideBySide);

// The bitmap's BMP file, written whole or not at all (see WriteWholeFile):
// an old file survives a failure, and a name holding a FIFO, a device or a
// folder is refused. `path` is the name's bytes. Done, or the name and
// what went wrong.
Result<void> SaveBmpFile(const std::string& path, const Bitmap& bitmap);

}  // namespace dw
