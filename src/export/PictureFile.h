#pragma once
// The pictures of an entry as a picture with alpha for the clipboard: set
// pixels black, clear ones white, transparent ones with alpha 0 (the PNG
// file is EncodePngWithMask's).
#include <QImage>
#include <string>
#include <vector>

#include "bitmap/PictureEntry.h"

namespace dw {

// The pictures side by side, top-aligned (an animation's frames as a strip;
// room below a shorter one transparent).
QImage PictureWithAlpha(const std::vector<Frame>& pictures);

// The clipboard holds the pictures with their alpha, and as a 1-bpp BMP
// ("image/bmp") for the programs that take bitmaps.
void CopyPictureToClipboard(const std::vector<Frame>& pictures);

}  // namespace dw
