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

}  // namespace dw

namespace dw {
// "84x48 pixels, 528 bytes"
inline std::string SizeSummary(int width, int height, int dataBytes) {
    return std::to_string(width) + "x" + std::to_string(height) + " pixels, " + std::to_string(dataBytes) + " bytes";
}
}  // namespace dw
