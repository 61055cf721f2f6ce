#pragma once
// Between Qt's pictures and our plain ones, for the front ends that hold a
// QImage (the clipboard, the dialog's previews).
#include <QImage>

#include "picture/Picture.h"
#include "picture/PictureDecoder.h"

namespace dw {

// ARGB32 pixels, not premultiplied; opaque when the image is RGB32. Null for
// a null image.
Picture PictureFromImage(const QImage& image);

// RGB32 when the picture is opaque, else ARGB32. Null for a null picture.
QImage ImageFromPicture(const Picture& picture);

// A decoder's size as Qt's, and back; both invalid when not known.
inline QSize ToQSize(PixelSize size) { return QSize(size.width(), size.height()); }
inline PixelSize ToPixelSize(QSize size) {
    return size.isValid() ? PixelSize(size.width(), size.height()) : PixelSize();
}

}  // namespace dw
