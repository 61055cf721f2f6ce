#pragma once
// Turning, mirroring and scaling an opaque picture (RGB32) before it is
// thresholded. Every step is exact: turns and flips move pixels, an
// enlargement repeats them, and a reduction averages in linear light.
#include <QImage>
#include <QSize>

namespace dw {

// Turned `rotation` degrees clockwise (0, 90, 180 or 270), then mirrored
// left to right and top to bottom as asked.
QImage TurnPicture(const QImage& picture, int rotation, bool flipHorizontal, bool flipVertical);

// The picture at `size`: each side a whole multiple of the picture's, by
// repeating every pixel, or no larger than the picture's, each new pixel the
// mean of the area it covers (partly covered pixels by their share), taken
// in linear light and rounded back to sRGB.
QImage ScalePicture(const QImage& picture, QSize size);

}  // namespace dw
