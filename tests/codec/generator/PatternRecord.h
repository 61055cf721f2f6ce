#pragma once
// A complete W x H record with a fixed pseudo-random picture and clear
// padding bits: the same bytes on every run and every platform.
#include <cstdint>

#include "bitmap/PackedBitmap.h"

namespace dw::test {

inline PackedBitmap PatternRecord(int w, int h, std::uint32_t seed = 0x9E3779B9u) {
    std::uint32_t state = seed ^ (static_cast<std::uint32_t>(w) << 8) ^ static_cast<std::uint32_t>(h);
    if (state == 0) state = 1;
    PackedBitmap record{static_cast<char>(w), static_cast<char>(h)};
    const int rowBytes = RowBytes(w);
    // Only the first w % 8 bits of a row's last byte are pixels.
    const unsigned lastMask = w % 8 == 0 ? 0xFFu : (0xFFu << (8 - w % 8)) & 0xFFu;
    for (int r = 0; r < h; ++r) {
        for (int b = 0; b < rowBytes; ++b) {
            state ^= state << 13;  // xorshift32
            state ^= state >> 17;
            state ^= state << 5;
            unsigned byte = state >> 24;
            if (b == rowBytes - 1) byte &= lastMask;
            record.push_back(static_cast<char>(byte));
        }
    }
    return record;
}

}  // namespace dw::test
