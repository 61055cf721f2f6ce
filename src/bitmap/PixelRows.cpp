/*
 * Turns a packed record into rows of text and back, a whole byte at a time in both directions, so
 * the padding bits of a complete record survive the round trip.
 */
#include "PixelRows.h"

namespace dw {

PixelRows ExpandSlot(const PackedBitmap& record) {
    const int w = BitmapWidth(record);
    const int h = BitmapHeight(record);
    PixelRows rows(static_cast<std::size_t>(h));
    std::size_t j = 0;
    for (std::size_t i = 2; i < record.size() && j < rows.size(); ++i) {
        const unsigned char byte = ByteAt(record, i);
        for (int bit = 7; bit >= 0; --bit) rows[j].push_back((byte >> bit) & 1 ? '1' : '0');
        // A row ends at the first whole byte that reaches the width: for width 10, the second, at
        // 16 characters.
        if (static_cast<int>(rows[j].size()) >= w) ++j;
    }
    return rows;
}

PackedBitmap PackRows(const PixelRows& rows, int w, int h) {
    PackedBitmap out;
    out.reserve(2 + static_cast<std::size_t>(h) * static_cast<std::size_t>(RowBytes(w)));
    // Each side is stored in one byte, so it must be at most 255; 300 would be stored as 44.
    out.push_back(static_cast<char>(w));
    out.push_back(static_cast<char>(h));
    for (int r = 0; r < h; ++r) {
        static const std::string kEmpty;
        const std::string& row = static_cast<std::size_t>(r) < rows.size() ? rows[static_cast<std::size_t>(r)] : kEmpty;
        for (int p = 0; p < w; p += 8) {
            unsigned char byte = 0;
            for (int k = 0; k < 8; ++k) {
                const std::size_t at = static_cast<std::size_t>(p + k);
                if (at < row.size() && row[at] == '1') byte |= static_cast<unsigned char>(0x80 >> k);
            }
            out.push_back(static_cast<char>(byte));
        }
    }
    return out;
}

}  // namespace dw
