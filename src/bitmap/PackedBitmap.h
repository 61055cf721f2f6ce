#pragma once
// A 1-bpp picture as a byte string: width, height, then the rows top to
// bottom, ceil(width / 8) bytes each, leftmost pixel in the high bit, 1 = black.
#include <string>

namespace dw {

using PackedBitmap = std::string;

inline int BitmapWidth(const PackedBitmap& b) { return b.size() > 0 ? static_cast<unsigned char>(b[0]) : 0; }
inline int BitmapHeight(const PackedBitmap& b) { return b.size() > 1 ? static_cast<unsigned char>(b[1]) : 0; }
inline int RowBytes(int width) { return (width + 7) / 8; }
// Data bytes as stored, which may be more or fewer than the size calls for.
inline int DataByteCount(const PackedBitmap& b) { return b.size() > 2 ? static_cast<int>(b.size()) - 2 : 0; }
inline unsigned char ByteAt(const PackedBitmap& b, std::size_t i) { return static_cast<unsigned char>(b[i]); }

// Pixel (x, y), both from 0, is set; anything the record lacks is clear.
inline bool PixelAt(const PackedBitmap& b, int x, int y) {
    if (x < 0 || y < 0 || x >= BitmapWidth(b) || y >= BitmapHeight(b)) return false;
    const std::size_t at = 2 + static_cast<std::size_t>(y) * static_cast<std::size_t>(RowBytes(BitmapWidth(b))) +
                           static_cast<std::size_t>(x / 8);
    return at < b.size() && (ByteAt(b, at) >> (7 - x % 8)) & 1;
}

// A complete W x H record with every pixel clear.
inline PackedBitmap BlankBitmap(int width, int height) {
    PackedBitmap b(2 + static_cast<std::size_t>(height) * static_cast<std::size_t>(RowBytes(width)), '\0');
    b[0] = static_cast<char>(width);
    b[1] = static_cast<char>(height);
    return b;
}

// Sets pixel (x, y) of a complete record.
inline void SetPixelAt(PackedBitmap& b, int x, int y) {
    const std::size_t at = 2 + static_cast<std::size_t>(y) * static_cast<std::size_t>(RowBytes(BitmapWidth(b))) +
                           static_cast<std::size_t>(x / 8);
    b[at] = static_cast<char>(ByteAt(b, at) | (0x80u >> (x % 8)));
}

}  // namespace dw

namespace dw {
// "84x48 pixels, 528 bytes"
inline std::string SizeSummary(int width, int height, int dataBytes) {
    return std::to_string(width) + "x" + std::to_string(height) + " pixels, " + std::to_string(dataBytes) + " bytes";
}
}  // namespace dw
