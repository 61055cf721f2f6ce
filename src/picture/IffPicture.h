#pragma once
// IFF pictures as paint programs wrote them: FORM ILBM (bit planes, with
// Extra Half-Brite and HAM) and FORM PBM (one byte a pixel), uncompressed
// or ByteRun1. Plain C++ over the file's bytes.
#include <cstdint>
#include <span>

#include "picture/PictureDecoder.h"

namespace dw {

// "FORM", a size, then "ILBM" or "PBM ".
bool IsIffPicture(std::span<const char> file);

// The size is taken from BMHD and checked against the bounds before any
// pixel is decoded. Transparency (a mask plane or a transparent colour)
// becomes alpha.
DecodeResult DecodeIffPicture(std::span<const char> file, int maxSide, std::int64_t maxPixels);

}  // namespace dw
