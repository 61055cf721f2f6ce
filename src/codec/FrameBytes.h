#pragma once
// One frame as the data bytes of a layout, and back.
#include <cstdint>
#include <span>
#include <vector>

#include "bitmap/Bitmap.h"
#include "codec/OutputLayout.h"
#include "codec/Record.h"

namespace dw {

using Bytes = std::vector<std::uint8_t>;

// W x H in a layout: ceil(W / 8) bytes a row, or W bytes a page of 8 rows.
std::size_t FrameByteCount(int width, int height, ByteAxis axis);

// `blackIsOne`: a black pixel gives a 1 bit, else a white one. Where
// `clear` (a bitmap of the same size, may be null) has a clear pixel the bit
// is 0 whatever the picture holds. Padding bits are 0.
Bytes FrameBytes(const Bitmap& picture, const LayoutSwitches& layout, bool blackIsOne, const Bitmap* clear = nullptr);

// The W x H bitmap of `data` (missing bytes read as 0 bits).
Bitmap FrameFromBytes(std::span<const std::uint8_t> data, int width, int height, const LayoutSwitches& layout,
                      bool blackIsOne);

// Which pixels give a 1 bit in a layout: the layout's own choice,
// swapped by "Invert".
inline bool BlackIsOne(const LayoutSwitches& layout, bool invert) { return layout.lightIsOne == invert; }

}  // namespace dw
