#include "export/BitmapExport.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include "bitmap/PixelRows.h"
#include "export/BmpFile.h"
#include "export/WholeFile.h"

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

WriteResult WriteBmpFile(const std::string& nativePath, const PackedBitmap& naturalRecord) {
    const int w = BitmapWidth(naturalRecord);
    const int h = BitmapHeight(naturalRecord);
    if (w == 0 || h == 0) return {false, QStringLiteral("no bitmap to save")};
    if (nativePath.empty()) return {false, QStringLiteral("no file name")};

    const std::vector<std::uint8_t> bytes = EncodeBmp1bpp(ExpandSlot(naturalRecord), w, h);
    const std::string reason =
        WriteWholeFile(nativePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!reason.empty()) return {false, QString::fromStdString(reason)};
    return {true, {}};
}

WriteResult WriteBmpFile(const QString& path, const PackedBitmap& naturalRecord) {
    return WriteBmpFile(QFile::encodeName(path).toStdString(), naturalRecord);
}

void CopyBitmapToClipboard(const PackedBitmap& naturalRecord) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(SnapshotImage(naturalRecord));
}

}  // namespace dw
