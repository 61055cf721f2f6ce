#pragma once
// sRGB levels to linear light and back, for the steps that mix or move
// light: scaling and the tone.
#include <array>
#include <cstdint>

namespace dw {

// The linear light of each sRGB level, 0 to 1.
const std::array<float, 256>& LinearLevels();

// The sRGB level of linear light, clamped to 0 to 1 and rounded.
std::uint32_t SrgbLevel(double linear);

}  // namespace dw
