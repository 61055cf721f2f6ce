#pragma once
// The grey level of a colour and the black-or-white decision of the
// threshold conversion.

namespace dw {

// red * 0.299f + green * 0.587f + blue * 0.114f (the float32 weights, summed
// exactly in double), rounded to nearest with halves to even.
int GreyLevel(int red, int green, int blue);

// A pixel turns black only when its grey is below the threshold.
inline bool IsBlackAtThreshold(int red, int green, int blue, int threshold) {
    return GreyLevel(red, green, blue) < threshold;
}

}  // namespace dw
