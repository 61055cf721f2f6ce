#pragma once
// IFF pictures as paint programs wrote them: FORM ILBM (bit planes, with
// Extra Half-Brite and HAM) and FORM PBM (one byte a pixel), uncompressed
// or ByteRun1. Plain C++ over the file's bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dw {

struct IffPicture {
    enum class Status { Ok, TooLarge, Damaged };
    Status status = Status::Damaged;
    int width = 0;  // also when TooLarge
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, top row first
    std::string error;                  // why it is Damaged
};

// "FORM", a size, then "ILBM" or "PBM ".
bool IsIffPicture(std::span<const char> file);

// The size is taken from BMHD and checked against the bounds before any
// pixel is decoded. Transparency (a mask plane or a transparent colour)
// becomes alpha.
IffPicture DecodeIffPicture(std::span<const char> file, int maxSide, std::int64_t maxPixels);

}  // namespace dw
