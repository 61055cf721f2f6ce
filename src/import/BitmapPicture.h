#pragma once
// A bitmap as Qt's picture, for the conversion dialog's "1 bpp" box.
#include <QImage>

#include "bitmap/Bitmap.h"

namespace dw {

// Each pixel of the bitmap `zoom` x `zoom` screen pixels: set pixels black,
// the others white (RGB32). Null for an empty bitmap.
QImage BitmapPicture(const Bitmap& bitmap, int zoom = 1);

}  // namespace dw
