#include "Grey.h"

#include <cmath>

namespace dw {

int GreyLevel(int red, int green, int blue) {
    // The float32 values nearest to 0.299, 0.587 and 0.114; every product and
    // the sum are exact in double, so only the final rounding matters.
    constexpr double kRed = static_cast<double>(0.299f);
    constexpr double kGreen = static_cast<double>(0.587f);
    constexpr double kBlue = static_cast<double>(0.114f);
    const double sum = red * kRed + green * kGreen + blue * kBlue;
    return static_cast<int>(std::nearbyint(sum));  // default mode: halves to even
}

}  // namespace dw
