/*
 * Works the tone settings into a table of 256 levels once per picture, then looks up each pixel's
 * red, green and blue in it, so the power and exponent steps do not grow with the picture's size.
 */
#include "picture/Tone.h"

#include <algorithm>
#include <cmath>

#include "picture/LinearLight.h"

namespace dw {

std::array<std::uint8_t, 256> ToneLevels(const ConversionSettings& settings) {
    const std::array<float, 256>& linear = LinearLevels();
    // Contrast turns about the grey of the default threshold, so that it
    // pushes greys away from the plain threshold's dividing line.
    const double pivot = static_cast<double>(linear[kDefaultThreshold]);
    const double power = static_cast<double>(kNeutralGamma) / std::clamp(settings.gamma, kSmallestGamma, kLargestGamma);
    // Every 20 points of contrast double the slope, within the clamped range: 20 gives 2, 0 gives
    // 1 and -20 gives 0.5, so it never turns negative.
    const double slope = std::exp2(std::clamp(settings.contrast, -kToneRange, kToneRange) / 20.0);
    const double lift = std::clamp(settings.brightness, -kToneRange, kToneRange) / 100.0;
    std::array<std::uint8_t, 256> levels{};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        double light = std::pow(static_cast<double>(linear[i]), power);
        // The lift is added after the slope, so contrast does not scale brightness.
        light = pivot + (light - pivot) * slope;
        levels[i] = static_cast<std::uint8_t>(SrgbLevel(light + lift));
    }
    return levels;
}

Picture ApplyTone(const Picture& picture, const ConversionSettings& settings) {
    const std::array<std::uint8_t, 256> levels = ToneLevels(settings);
    Picture toned = picture;
    for (std::uint32_t& pixel : toned.pixels) {
        const std::uint32_t red = levels[(pixel >> 16) & 0xFFu];
        const std::uint32_t green = levels[(pixel >> 8) & 0xFFu];
        const std::uint32_t blue = levels[pixel & 0xFFu];
        pixel = (pixel & 0xFF000000u) | red << 16 | green << 8 | blue;
    }
    return toned;
}

}  // namespace dw
