#pragma once
// A bitmap as a picture for the clipboard, in the natural layout and at
// W x H (the BMP file is SaveBmpFile's).
#include <QImage>

#include "bitmap/Bitmap.h"

namespace dw {

// W x H, 32 bits per pixel, black for set pixels and white for clear ones.
QImage SnapshotImage(const Bitmap& bitmap);

// Empties the clipboard and puts the snapshot on it.
void CopyBitmapToClipboard(const Bitmap& bitmap);

}  // namespace dw
