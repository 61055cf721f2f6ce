#pragma once
// Between Qt's pictures and our plain ones, for the front ends that hold a
// QImage (the clipboard, the dialog's previews).
#include <QImage>
#include <vector>

#include "bitmap/PackedBitmap.h"
#include "picture/Picture.h"

namespace dw {

// ARGB32 pixels, not premultiplied; opaque when the image is RGB32. Null for
// a null image.
Picture PictureFromImage(const QImage& image);

// Each image of a list as PictureFromImage gives it.
std::vector<Picture> PicturesFromImages(const std::vector<QImage>& images);

// RGB32 when the picture is opaque, else ARGB32. Null for a null picture.
QImage ImageFromPicture(const Picture& picture);

// A record as a picture, each pixel `zoom` x `zoom` screen pixels: set
// pixels black, the others white (RGB32). Null for a record without a size.
QImage BitmapPicture(const PackedBitmap& bitmap, int zoom = 1);

}  // namespace dw
