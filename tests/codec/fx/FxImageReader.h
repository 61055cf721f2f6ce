#pragma once
// An FX image read as the ArduboyFX library's drawBitmap reads it: frame
// width and height, each 16 bits with the high byte first, then frame f at
// 4 + f * ceil(H / 8) * W bytes (twice that with a mask), each page of 8
// rows a run of W columns, the top row in bit 0, image and mask bytes in
// pairs when masked.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dw::test {

struct FxImageReader {
    const std::vector<std::uint8_t>& data;
    bool masked;

    int width() const { return data[0] << 8 | data[1]; }
    int height() const { return data[2] << 8 | data[3]; }
    std::size_t frameBytes() const {
        return static_cast<std::size_t>((height() + 7) / 8) * static_cast<std::size_t>(width()) * (masked ? 2u : 1u);
    }
    std::size_t frames() const { return (data.size() - 4) / frameBytes(); }
    std::size_t columnByte(std::size_t frame, int x, int y) const {
        const std::size_t column =
            static_cast<std::size_t>(y / 8) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x);
        return 4 + frame * frameBytes() + column * (masked ? 2u : 1u);
    }
    bool lit(std::size_t frame, int x, int y) const { return (data[columnByte(frame, x, y)] >> (y % 8) & 1) != 0; }
    bool opaque(std::size_t frame, int x, int y) const {
        return !masked || (data[columnByte(frame, x, y) + 1] >> (y % 8) & 1) != 0;
    }
};

}  // namespace dw::test
