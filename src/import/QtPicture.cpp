/*
 * Copies pixels row by row between QImage and Picture, so neither result shares memory with its
 * source. The opaque flag travels as the choice between RGB32 and ARGB32, and a picture that could
 * not be allocated is returned null for the caller to test.
 */
#include "import/QtPicture.h"

#include <algorithm>

namespace dw {

Picture PictureFromImage(const QImage& image) {
    if (image.isNull()) return {};
    const bool opaque = image.format() == QImage::Format_RGB32;
    // Any format but RGB32 goes through ARGB32, so a picture without transparency in another
    // format still comes out with opaque false.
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

QImage ImageFromPicture(const Picture& picture) {
    if (picture.isNull()) return {};
    QImage image(picture.width, picture.height, picture.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.row(y), picture.width, reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}

}  // namespace dw
