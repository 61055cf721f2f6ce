/*
 * Converts by the sRGB curve: levels to light through a table built once, light to levels by
 * computing the power on each call.
 */
#include "picture/LinearLight.h"

#include <algorithm>
#include <cmath>

namespace dw {

const std::array<float, 256>& LinearLevels() {
    // Built on the first call; threads arriving meanwhile wait for it.
    static const std::array<float, 256> levels = [] {
        std::array<float, 256> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            const double v = static_cast<double>(i) / 255.0;
            // Level 10 (0.0392) takes the straight part near black, level 11 (0.0431) the power.
            table[i] = static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return table;
    }();
    return levels;
}

std::uint32_t SrgbLevel(double linear) {
    const double v = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    // Light 0.5 gives 0.7354, so 188; without the clamp, negative light would wrap to a huge
    // unsigned level.
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace dw
