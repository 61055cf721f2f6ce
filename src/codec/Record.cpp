/*
 * Converts between a bitmap's pixels and a byte string that opens with width and height. Both
 * directions find pixel (x, y) at byte 2 + y * RowBytes(w) + x / 8, so a change to one needs the
 * same change in the other.
 */
#include "codec/Record.h"

namespace dw {

Record RecordOf(const Bitmap& bitmap) {
    const int w = bitmap.width();
    const int h = bitmap.height();
    const auto rowBytes = static_cast<std::size_t>(RowBytes(w));
    Record record(2 + rowBytes * static_cast<std::size_t>(h), '\0');
    record[0] = static_cast<char>(w);
    // One byte holds each side, so 255 is the largest that reads back unchanged.
    record[1] = static_cast<char>(h);
    for (int y = 0; y < h; ++y) {
        const std::span<const std::uint8_t> pixels = bitmap.row(y);
        char* row = record.data() + 2 + rowBytes * static_cast<std::size_t>(y);
        // Pixel 10 sets 0x80 >> 2 = 0x20 in the row's second byte.
        for (std::size_t x = 0; x < pixels.size(); ++x)
            if (pixels[x] != 0)
                row[x / 8] = static_cast<char>(static_cast<unsigned char>(row[x / 8]) | (0x80u >> (x % 8)));
    }
    return record;
}

Bitmap BitmapOf(const Record& record) {
    const int w = RecordWidth(record);
    const int h = RecordHeight(record);
    const auto rowBytes = static_cast<std::size_t>(RowBytes(w));
    Bitmap bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = 2 + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8);
            if (at < record.size() && (static_cast<unsigned char>(record[at]) >> (7 - x % 8)) & 1)
                bitmap.setPixel(x, y);
        }
    return bitmap;
}

}  // namespace dw
