#pragma once
// The Arduboy2 library's drawing routines as the notes on the format
// describe them, pixel by pixel on a 128 x 64 page buffer: what a sprite
// must look like on the console. Written from the description, not from the
// library's code (which shifts whole bytes).
#include <array>
#include <cstdint>
#include <vector>

#include "Arduboy2Reader.h"

namespace dw::test {

class Arduboy2Screen {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 64;

    bool lit(int x, int y) const { return (m_buffer[Index(x, y)] >> (y % 8)) & 1; }
    void set(int x, int y, bool on) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;  // clipped
        auto& byte = m_buffer[Index(x, y)];
        byte = static_cast<std::uint8_t>(on ? byte | (1u << (y % 8)) : byte & ~(1u << (y % 8)));
    }

    // drawBitmap(x, y, bmp, w, h, WHITE): lit bits ORed in.
    void drawBitmap(int x, int y, const std::vector<int>& bmp, std::size_t start, int w, int h) {
        for (int sy = 0; sy < h; ++sy)
            for (int sx = 0; sx < w; ++sx)
                if (PageBit(bmp, start, w, sx, sy)) set(x + sx, y + sy, true);
    }

    enum class Mode { Overwrite, SelfMasked, Erase, PlusMask, ExternalMask };

    // Sprites: [w][h], then the frames; whole pages are drawn, so the rows
    // below the height in the last page count too.
    void drawSprite(Mode mode, int x, int y, const std::vector<int>& sprite, int frame,
                    const std::vector<int>* mask = nullptr, int maskFrame = 0) {
        const int w = sprite[0];
        const int h = sprite[1];
        const std::size_t frameBytes = static_cast<std::size_t>(w * Pages(h));
        const int stride = mode == Mode::PlusMask ? 2 : 1;
        const std::size_t start = 2 + frameBytes * static_cast<std::size_t>(stride * frame);
        for (int sy = 0; sy < Pages(h) * 8; ++sy)
            for (int sx = 0; sx < w; ++sx) {
                const bool image = PageBit(sprite, start, w, sx, sy, stride);
                switch (mode) {
                    case Mode::Overwrite:
                        set(x + sx, y + sy, image);
                        break;
                    case Mode::SelfMasked:
                        if (image) set(x + sx, y + sy, true);
                        break;
                    case Mode::Erase:
                        if (image) set(x + sx, y + sy, false);
                        break;
                    case Mode::PlusMask:
                    case Mode::ExternalMask: {
                        // screen = (screen & ~mask) | image
                        const bool shown =
                            mode == Mode::PlusMask
                                ? PageBit(sprite, start, w, sx, sy, 2, 1)
                                : PageBit(*mask, frameBytes * static_cast<std::size_t>(maskFrame), w, sx, sy);
                        const bool before = inside(x + sx, y + sy) && lit(x + sx, y + sy);
                        set(x + sx, y + sy, (before && !shown) || image);
                        break;
                    }
                }
            }
    }

    // drawCompressed(x, y, bmp, WHITE): the stream's lit pixels ORed in.
    bool drawCompressed(int x, int y, const std::vector<int>& stream) {
        const std::optional<DrawnPicture> picture = DrawCompressed(stream, 0);
        if (!picture || picture->bytesRead > stream.size()) return false;
        for (int sy = 0; sy < picture->height; ++sy)
            for (int sx = 0; sx < picture->width; ++sx)
                if (picture->lit[static_cast<std::size_t>(sy * picture->width + sx)]) set(x + sx, y + sy, true);
        return true;
    }

    static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }

private:
    static std::size_t Index(int x, int y) { return static_cast<std::size_t>((y / 8) * kWidth + x); }
    std::array<std::uint8_t, kWidth * kHeight / 8> m_buffer{};
};

}  // namespace dw::test
