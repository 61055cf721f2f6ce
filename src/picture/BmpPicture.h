#pragma once
// BMP pictures in every layout that writers use: the OS/2 1.x header and the
// Windows headers (40 bytes, and the 52, 56, 108 and 124-byte ones that add
// colour masks), 1, 4 and 8 bits with a palette, RLE8 and RLE4, 16 and 32
// bits with or without masks, 24 bits, rows bottom-up or top-down. The
// pixels are those Qt's BMP reader gives, so that a picture reads the same
// with or without Qt. Plain C++ over the file's bytes.
#include <cstdint>
#include <span>

#include "picture/PictureDecoder.h"

namespace dw {

// The size is taken from the header and checked against the bounds before
// any pixel memory is allocated. A file that ends before its last row, or a
// run-length stream before its end mark, is Damaged (Qt would leave the
// missing rows uninitialised); a pixel a run-length stream skips takes
// palette entry 0. The picture is opaque unless the header gives an alpha
// mask.
DecodeResult DecodeBmpPicture(std::span<const char> file, int maxSide, std::int64_t maxPixels);

}  // namespace dw
