#include "export/BitmapExport.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include "bitmap/PixelRows.h"
#include "export/BmpFile.h"

namespace dw {

QImage SnapshotImage(const PackedBitmap& naturalRecord) {
    const int w = BitmapWidth(naturalRecord);
    const int h = BitmapHeight(naturalRecord);
    if (w == 0 || h == 0) return {};
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    const PixelRows rows = ExpandSlot(naturalRecord);
    for (int y = 1; y <= h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y - 1));
        for (int x = 1; x <= w; ++x)
            if (PixelSet(rows, y, x)) line[x - 1] = qRgb(0, 0, 0);
    }
    return image;
}

WriteResult WriteBmpFile(const QString& path, const PackedBitmap& naturalRecord) {
    const std::string reason = SaveBmpFile(QFile::encodeName(path).toStdString(), naturalRecord);
    if (!reason.empty()) return {false, QString::fromStdString(reason)};
    return {true, {}};
}

void CopyBitmapToClipboard(const PackedBitmap& naturalRecord) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(SnapshotImage(naturalRecord));
}

}  // namespace dw
