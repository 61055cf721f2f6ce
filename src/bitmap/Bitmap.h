#pragma once
// A 1-bit picture as the program holds it: width x height pixels, each set
// (black) or clear (white), the rows top to bottom. One byte a pixel: a
// bitmap is at most 255 x 255, so it stays small and every pixel is one
// plain read or write.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dw {

// The largest side of a bitmap: the first formats keep each side in one byte.
inline constexpr int kLargestBitmapSide = 255;

// A width x height in pixels: a bitmap's, the box a picture is fitted into,
// a size typed as "WxH".
struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

class Bitmap {
public:
    Bitmap() = default;
    // Every pixel clear; a side is held to 0 .. kLargestBitmapSide.
    Bitmap(int width, int height)
        : m_width(std::clamp(width, 0, kLargestBitmapSide)),
          m_height(std::clamp(height, 0, kLargestBitmapSide)),
          m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_pixels.empty(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Pixel (x, y), both from 0, is set; anything outside the bitmap is clear.
    bool pixel(int x, int y) const { return contains(x, y) && m_pixels[at(x, y)] != 0; }
    // Outside the bitmap these do nothing.
    void setPixel(int x, int y, bool set = true) {
        if (contains(x, y)) m_pixels[at(x, y)] = set ? 1 : 0;
    }
    void clearPixel(int x, int y) { setPixel(x, y, false); }

    // Row y (from 0): one value a pixel, 1 set and 0 clear; empty outside.
    std::span<const std::uint8_t> row(int y) const {
        if (y < 0 || y >= m_height) return {};
        return {m_pixels.data() + at(0, y), static_cast<std::size_t>(m_width)};
    }

    bool operator==(const Bitmap&) const = default;

private:
    std::size_t at(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;  // row by row
};

// The bitmap that "Invert" makes (the option and the Image menu): every
// pixel swapped.
inline Bitmap Inverted(const Bitmap& bitmap) {
    Bitmap out(bitmap.width(), bitmap.height());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (!bitmap.pixel(x, y)) out.setPixel(x, y);
    return out;
}

}  // namespace dw
