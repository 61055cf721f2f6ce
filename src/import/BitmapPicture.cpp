/*
 * Enlarges a bitmap into a black and white RGB32 picture by repeating its pixels.
 */
#include "import/BitmapPicture.h"

namespace dw {

QImage BitmapPicture(const Bitmap& bitmap, int zoom) {
    if (bitmap.isEmpty() || zoom < 1) return {};
    QImage picture(bitmap.width() * zoom, bitmap.height() * zoom, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Integer division repeats rows: at zoom 3, picture rows 3 to 5 read bitmap row 1.
        const std::span<const std::uint8_t> row = bitmap.row(y / zoom);
        for (int x = 0; x < picture.width(); ++x)
            line[x] = row[static_cast<std::size_t>(x / zoom)] != 0 ? 0xFF000000u : 0xFFFFFFFFu;
    }
    return picture;
}

}  // namespace dw
