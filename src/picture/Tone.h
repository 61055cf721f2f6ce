#pragma once
// Brightness, contrast and gamma: each sRGB level of a channel mapped
// through linear light, as ConversionSettings describes.
#include <array>
#include <cstdint>

#include "bitmap/ConversionSettings.h"
#include "picture/Picture.h"

namespace dw {

// The level each sRGB level of a channel becomes.
std::array<std::uint8_t, 256> ToneLevels(const ConversionSettings& settings);

// The picture with every channel of every pixel mapped by ToneLevels; the
// alpha kept.
Picture ApplyTone(const Picture& picture, const ConversionSettings& settings);

}  // namespace dw
