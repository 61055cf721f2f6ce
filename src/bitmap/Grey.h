#pragma once
// The grey level of a colour, which the threshold and the dithers compare.

namespace dw {

// red * 0.299f + green * 0.587f + blue * 0.114f (the float32 weights, summed
// exactly in double), rounded to nearest with halves to even.
int GreyLevel(int red, int green, int blue);

}  // namespace dw
