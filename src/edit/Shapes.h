#pragma once
// Which pixels a tool touches: a line, a rectangle, the area a fill
// reaches. The tools paint these pixels in one colour (`PaintPixels`), so
// every shape works the same on the picture, its mask and a selection.
#include <vector>

#include "bitmap/Bitmap.h"
#include "edit/PixelRect.h"

namespace dw {

// The pixels of the straight line from `from` to `to`, both ends included,
// in order, each a neighbour (side or corner) of the one before: one pixel
// a column on a flat line, one a row on a steep one, the nearest to the
// ideal line (halfway between two, the one further from `from`).
std::vector<PixelPoint> LinePixels(PixelPoint from, PixelPoint to);

// The rectangle with corners `a` and `b`: its outline, or every pixel of it.
std::vector<PixelPoint> RectanglePixels(PixelPoint a, PixelPoint b, bool filled);

// Every pixel of the rectangle; none for an empty one.
std::vector<PixelPoint> AreaPixels(const PixelRect& rect);

// The pixels reached from `start` through sides (not corners) over pixels
// equal to it in `image` and, when given, in `mask`; empty when `start` is
// outside. Corner-to-corner neighbours are not reached: a one-pixel
// diagonal line holds a fill.
std::vector<PixelPoint> FillPixels(const Bitmap& image, const Bitmap* mask, PixelPoint start);

}  // namespace dw
