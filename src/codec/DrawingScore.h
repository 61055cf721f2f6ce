#pragma once
// How much a bitmap looks like a drawing rather than noise: what the layout
// guesser ranks its readings by.
#include <vector>

#include "bitmap/Bitmap.h"
#include "codec/OutputLayout.h"

namespace dw {

// About 0 for plain areas and long strokes, about 1 for random pixels of the
// same density: the pixels that differ from their neighbours and the
// isolated ones, against what noise of that density gives, less a credit for
// the strokes that go on where the bytes of the reading meet (along `axis`:
// between the columns 8 apart of a row layout, between the pages of a page
// layout). The frames are measured together; a picture of one colour costs 0.
// A picture of 32 pixels a side or more costs what it costs at half size when
// that is less: dithered, it is a drawing seen from further off.
double NoiseCost(const std::vector<Bitmap>& frames, ByteAxis axis);

}  // namespace dw
