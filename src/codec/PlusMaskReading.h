#pragma once
// A sheet with a size header whose values make either frames with a plus
// mask or twice as many frames without one: which its constants, comments,
// names and values point to.
#include <cstddef>
#include <cstdint>
#include <span>

#include "codec/CodeArrays.h"

namespace dw {

// Whether arrays.arrays[index] reads as frames with a plus mask, when its
// values after the size header, `data`, make whole pairs of frames of
// `frameBytes` each.
bool ReadsAsPlusMask(const CodeArrays& arrays, std::size_t index, std::span<const std::uint8_t> data,
                     std::size_t frameBytes);

}  // namespace dw
