/*
 * Converts a bitmap to the bytes of a layout and back. Both directions ask PlaceOf where a pixel
 * lives, so they agree on byte order and bit order as long as they are given the same switches and
 * width.
 */
#include "codec/FrameBytes.h"

namespace dw {

namespace {

// Where pixel (x, y) lives in the bytes of a W x H frame.
struct BitPlace {
    std::size_t byte;
    int bit;
};

// In a row layout 12 pixels wide, which takes 2 bytes a row, pixel (10, 2) is in byte 2 * 2 + 1 =
// 5, at bit 2, or bit 5 with the high bit first. In a column layout it is in byte 10.
BitPlace PlaceOf(int x, int y, int width, const LayoutSwitches& layout) {
    const int along = layout.axis == ByteAxis::Row ? x % 8 : y % 8;
    const int bit = layout.first == FirstPixel::HighBit ? 7 - along : along;
    if (layout.axis == ByteAxis::Row)
        return {
            static_cast<std::size_t>(y) * static_cast<std::size_t>(RowBytes(width)) + static_cast<std::size_t>(x / 8),
            bit};
    return {static_cast<std::size_t>(y / 8) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x), bit};
}

}  // namespace

std::size_t FrameByteCount(int width, int height, ByteAxis axis) {
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    return axis == ByteAxis::Row ? h * static_cast<std::size_t>(RowBytes(width)) : w * ((h + 7) / 8);
}

Bytes FrameBytes(const Bitmap& picture, const LayoutSwitches& layout, bool blackIsOne, const Bitmap* clear) {
    const int w = picture.width();
    const int h = picture.height();
    Bytes bytes(FrameByteCount(w, h, layout.axis), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The bytes start as zeros, so only 1 bits are written and padding is never touched.
            if (picture.pixel(x, y) != blackIsOne) continue;
            if (clear != nullptr && !clear->pixel(x, y)) continue;
            const BitPlace place = PlaceOf(x, y, w, layout);
            bytes[place.byte] = static_cast<std::uint8_t>(bytes[place.byte] | (1u << place.bit));
        }
    return bytes;
}

Bitmap FrameFromBytes(std::span<const std::uint8_t> data, int width, int height, const LayoutSwitches& layout,
                      bool blackIsOne) {
    Bitmap frame(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BitPlace place = PlaceOf(x, y, width, layout);
            // Past the end of the data the bit counts as 0, which sets the pixel when blackIsOne
            // is false.
            const bool one =
                place.byte < data.size() && ((static_cast<unsigned>(data[place.byte]) >> place.bit) & 1u) != 0;
            if (one == blackIsOne) frame.setPixel(x, y);
        }
    return frame;
}

}  // namespace dw
