#pragma once
// Turning, mirroring and scaling a picture before it is thresholded. Every
// step is exact: turns and flips move pixels, an enlargement repeats them,
// and a reduction averages in linear light.
#include "picture/Picture.h"

namespace dw {

// Turned `rotation` degrees clockwise (0, 90, 180 or 270), then mirrored
// left to right and top to bottom as asked.
Picture TurnPicture(const Picture& picture, int rotation, bool flipHorizontal, bool flipVertical);

// The picture at width x height: each side a whole multiple of the
// picture's, by repeating every pixel, or no larger than the picture's,
// each new pixel the mean of the area it covers (partly covered pixels by
// their share), taken in linear light and rounded back to sRGB. A reduction
// reads the colours only and gives an opaque picture.
Picture ScalePicture(const Picture& picture, int width, int height);

}  // namespace dw
