#include "import/QtPicture.h"

#include <algorithm>

namespace dw {

Picture PictureFromImage(const QImage& image) {
    if (image.isNull()) return {};
    const bool opaque = image.format() == QImage::Format_RGB32;
    const QImage argb = opaque ? image : image.convertToFormat(QImage::Format_ARGB32);
    Picture picture = MakePicture(argb.width(), argb.height());
    if (picture.isNull()) return picture;
    picture.opaque = opaque;
    for (int y = 0; y < picture.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        // RGB32's top byte is meant to be 0xFF; a writer may have left it otherwise.
        std::transform(line, line + picture.width, picture.row(y),
                       [opaque](QRgb pixel) { return opaque ? pixel | 0xFF000000u : pixel; });
    }
    return picture;
}

std::vector<Picture> PicturesFromImages(const std::vector<QImage>& images) {
    std::vector<Picture> pictures;
    pictures.reserve(images.size());
    for (const QImage& image : images) pictures.push_back(PictureFromImage(image));
    return pictures;
}

QImage ImageFromPicture(const Picture& picture) {
    if (picture.isNull()) return {};
    QImage image(picture.width, picture.height, picture.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.row(y), picture.width, reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}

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
