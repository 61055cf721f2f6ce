#pragma once
// A decoded picture in plain C++: what every reader gives and what the
// conversion takes, so that a front end without Qt decodes and converts too.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dw {

// Whose reading of a picture's pixels a reader gives where readers differ:
// Qt's, as the window and the command line see pictures, or Pillow's, which
// the Arduboy FX data builder reads its images with. Only the PNG reader
// tells them apart: with Pillow an index past the palette is the grey
// level of the index, and a 16-bit sample is its high byte, not rounded to
// 8 bits; a 16-bit grey without alpha is clipped at 255 instead, its tRNS
// level compared after the clipping.
enum class PixelReading { Qt, Pillow };

struct Picture {
    int width = 0;
    int height = 0;
    // 0xAARRGGBB, not premultiplied, top row first: width * height of them.
    std::vector<std::uint32_t> pixels;
    // True when the reader knows every alpha is 0xFF (a format without
    // transparency): a large photo is then never scanned for it.
    bool opaque = false;

    bool isNull() const { return width <= 0 || height <= 0; }
    bool operator==(const Picture&) const = default;
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    const std::uint32_t* row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
};

// One picture of an animation and how long it shows, in milliseconds (0
// when not known).
struct AnimationFrame {
    Picture picture;
    int delayMs = 0;
    bool operator==(const AnimationFrame&) const = default;
};

// A picture of the given size, every pixel `fill`; null for a side below 1.
inline Picture MakePicture(int width, int height, std::uint32_t fill = 0) {
    Picture picture;
    if (width < 1 || height < 1) return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    return picture;
}

}  // namespace dw
