/*
 * Paints frames into one image with alpha and offers it on the clipboard in two forms at once.
 * Both forms come from the same frames, but only the painted image uses the masks; the BMP bytes
 * are encoded from the bare images, so transparency is absent there.
 */
#include "export/PictureFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

#include "export/BmpFile.h"

namespace dw {

QImage PictureWithAlpha(const std::vector<Frame>& pictures) {
    int width = 0;
    int height = 0;
    for (const Frame& picture : pictures) {
        width += picture.image.width();
        height = std::max(height, picture.image.height());
    }
    if (width == 0 || height == 0) return {};
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the loop below skips masked ones and the room under
    // shorter pictures, so both rely on this fill.
    image.fill(Qt::transparent);
    int left = 0;
    for (const Frame& picture : pictures) {
        for (int y = 0; y < picture.image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y)) + left;
            for (int x = 0; x < picture.image.width(); ++x) {
                if (picture.mask && !picture.mask->pixel(x, y)) continue;
                line[x] = picture.image.pixel(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            }
        }
        left += picture.image.width();
    }
    return image;
}

void CopyPictureToClipboard(const std::vector<Frame>& pictures) {
    auto* data = new QMimeData;
    data->setImageData(PictureWithAlpha(pictures));
    std::vector<Bitmap> images;
    for (const Frame& picture : pictures) images.push_back(picture.image);
    const std::vector<std::uint8_t> bmp = EncodeBmp1bpp(images);
    data->setData(QStringLiteral("image/bmp"),
                  QByteArray(reinterpret_cast<const char*>(bmp.data()), static_cast<qsizetype>(bmp.size())));
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace dw
