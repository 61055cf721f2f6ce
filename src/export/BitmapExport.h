#pragma once
// Writing a bitmap out: the BMP file and the clipboard picture, both in the
// natural layout and at W x H.
#include <QImage>
#include <QString>
#include <string>

#include "bitmap/Bitmap.h"

namespace dw {

// W x H, 32 bits per pixel, black for set pixels and white for clear ones.
QImage SnapshotImage(const Bitmap& bitmap);

struct WriteResult {
    bool ok = false;
    QString error;  // what went wrong, for the status line
};

// SaveBmpFile for a name Qt holds.
WriteResult WriteBmpFile(const QString& path, const Bitmap& bitmap);

// Empties the clipboard and puts the snapshot on it.
void CopyBitmapToClipboard(const Bitmap& bitmap);

}  // namespace dw
