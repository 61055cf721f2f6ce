#include "import/BitmapPicture.h"

namespace dw {

QImage BitmapPicture(const PackedBitmap& bitmap, int zoom) {
    const int w = BitmapWidth(bitmap);
    const int h = BitmapHeight(bitmap);
    const auto rowBytes = static_cast<std::size_t>(RowBytes(w));
    if (w < 1 || h < 1 || zoom < 1 || bitmap.size() < 2 + rowBytes * static_cast<std::size_t>(h)) return {};
    QImage picture(w * zoom, h * zoom, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const std::size_t row = 2 + rowBytes * static_cast<std::size_t>(y / zoom);
        for (int x = 0; x < picture.width(); ++x) {
            const int bx = x / zoom;
            const bool set = (ByteAt(bitmap, row + static_cast<std::size_t>(bx >> 3)) & (0x80u >> (bx & 7))) != 0;
            line[x] = set ? 0xFF000000u : 0xFFFFFFFFu;
        }
    }
    return picture;
}

}  // namespace dw
