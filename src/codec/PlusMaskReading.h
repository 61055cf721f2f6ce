#pragma once
// A sheet with a size header whose values make either frames with a plus
// mask or twice as many frames without one: which its constants, comments,
// names and values point to.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "codec/CodeArrays.h"

namespace dw {

// Whether arrays.arrays[index] reads as frames with a plus mask, when its
// values after the size header, `data`, make whole pairs of frames of
// `frameBytes` each.
bool ReadsAsPlusMask(const CodeArrays& arrays, std::size_t index, std::span<const std::uint8_t> data,
                     std::size_t frameBytes);

// NAMEMask or NAME_mask beside its image NAME is a mask sheet of its own,
// drawn as frames (false); any other name holding "mask" is a sprite with
// its mask (true); nullopt for a name without "mask".
std::optional<bool> PlusMaskByName(const CodeArrays& arrays, const std::string& name);

// In a plus mask each image byte is followed by its mask byte, and the
// image's lit pixels lie inside the mask: the sprite routine sets an image
// pixel whatever its mask says, so converters and artists keep the mask over
// the image. Frames read that way have pixels outside nearly everywhere.
// Whether `data` (image and mask bytes in pairs) is such, nullopt when too
// few pairs are lit to tell.
std::optional<bool> PlusMaskByValues(std::span<const std::uint8_t> data);

}  // namespace dw
