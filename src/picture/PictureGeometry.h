#pragma once
// Turning, mirroring, cutting and scaling a picture before it is
// thresholded. Every step is exact: turns, flips and cuts move pixels, an
// enlargement repeats them, and a reduction averages in linear light.
#include "picture/Picture.h"

namespace dw {

// Turned `rotation` degrees clockwise (0, 90, 180 or 270), then mirrored
// left to right and top to bottom as asked.
Picture TurnPicture(const Picture& picture, int rotation, bool flipHorizontal, bool flipVertical);

// The picture at width x height. A side that shrinks makes each new pixel
// the mean of the area it covers (partly covered pixels by their share),
// taken in linear light and rounded back to sRGB; a side that grows repeats
// the source pixel under each new pixel's centre (by a whole factor, every
// pixel alike). A reduction reads the colours only and gives an opaque
// picture.
Picture ScalePicture(const Picture& picture, int width, int height);

// The width x height pixels from (x, y), which lie inside the picture.
Picture CropPicture(const Picture& picture, int x, int y, int width, int height);

}  // namespace dw
