/*
 * Draws a bitmap black on white into a 32-bit image and puts that on the clipboard.
 */
#include "export/BitmapExport.h"

#include <QClipboard>
#include <QGuiApplication>

namespace dw {

QImage SnapshotImage(const Bitmap& bitmap) {
    if (bitmap.isEmpty()) return {};
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the white must be laid down before the loop, which
    // writes only the black ones.
    image.fill(Qt::white);
    for (int y = 0; y < bitmap.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.pixel(x, y)) line[x] = qRgb(0, 0, 0);
    }
    return image;
}

void CopyBitmapToClipboard(const Bitmap& bitmap) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(SnapshotImage(bitmap));
}

}  // namespace dw
