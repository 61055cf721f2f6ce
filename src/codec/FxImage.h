#pragma once
// Pictures as the ArduboyFX library's drawBitmap reads them from the flash
// chip: the frame width and height, each 16-bit big-endian, then every
// frame in pages of 8 rows top to bottom, one byte a column with the top
// row in bit 0 and rows past the height 0; a masked image follows each
// image byte with its mask byte. Nothing in the data says which it is: the
// game draws it with the matching mode.
#include <cstdint>
#include <vector>

#include "bitmap/PictureEntry.h"
#include "codec/FrameBytes.h"

namespace dw {

inline constexpr std::size_t kFxImageHeaderBytes = 4;

struct FxPixel {
    bool lit = false;
    bool opaque = true;
};

// The bytes of `frames` frames of width x height; `pixelAt(frame, x, y)`
// tells each pixel. A transparent pixel is written unlit, for the modes that
// draw the image without its mask.
template <typename PixelAt>
Bytes FxImageBytesOf(int width, int height, int frames, bool masked, PixelAt pixelAt) {
    const auto w = static_cast<std::size_t>(width);
    const auto pages = static_cast<std::size_t>((height + 7) / 8);
    Bytes bytes;
    bytes.reserve(kFxImageHeaderBytes + static_cast<std::size_t>(frames) * pages * w * (masked ? 2 : 1));
    for (int side : {width, height}) {
        bytes.push_back(static_cast<std::uint8_t>((side >> 8) & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(side & 0xFF));
    }
    for (int f = 0; f < frames; ++f)
        for (int top = 0; top < height; top += 8)
            for (int x = 0; x < width; ++x) {
                unsigned image = 0;
                unsigned mask = 0;
                for (int bit = 0; bit < 8 && top + bit < height; ++bit) {
                    const FxPixel pixel = pixelAt(f, x, top + bit);
                    if (pixel.opaque) mask |= 1u << bit;
                    if (pixel.lit && (pixel.opaque || !masked)) image |= 1u << bit;
                }
                bytes.push_back(static_cast<std::uint8_t>(image));
                if (masked) bytes.push_back(static_cast<std::uint8_t>(mask));
            }
    return bytes;
}

// Whether any frame has a transparent pixel: then the image is written with
// its mask.
bool FxNeedsMask(const std::vector<Frame>& frames);

// The image of an entry's frames (all of the first one's size; a light
// pixel is lit), with its mask when `masked`.
Bytes FxImageBytes(const std::vector<Frame>& frames, bool masked);

// The mode FX::drawBitmap draws such an image with.
inline const char* FxDrawMode(bool masked) { return masked ? "dbmMasked" : "dbmNormal"; }

}  // namespace dw
