#pragma once
// The run-length compressed BMP layouts (RLE8, RLE4), decoded here: Qt's
// reader leaves the pixels a short or sparse stream never reaches
// uninitialised. Plain C++ over the file's bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dw {

struct RleBmp {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, top row first
    std::string error;                  // empty when decoded
};

// A pixel the stream skips (a jump, an early end of line or of the
// picture) takes colour 0 of the palette. A stream cut short before its
// end-of-picture mark is refused.
RleBmp DecodeRleBmp(std::span<const char> file);

}  // namespace dw
