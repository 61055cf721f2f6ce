#pragma once
// A record as Qt's picture, for the conversion dialog's "1 bpp" box.
#include <QImage>

#include "bitmap/PackedBitmap.h"

namespace dw {

// Each pixel of the record `zoom` x `zoom` screen pixels: set pixels black,
// the others white (RGB32). Null for a record without a size.
QImage BitmapPicture(const PackedBitmap& bitmap, int zoom = 1);

}  // namespace dw
