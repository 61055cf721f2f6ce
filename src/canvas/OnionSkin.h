#pragma once
// The onion skin: the frame before the current one, faint behind it, so
// that the step between them shows while the current one is drawn.
#include <optional>

#include "bitmap/PictureEntry.h"
#include "codec/Sheet.h"

namespace dw {

struct OnionSkin {
    std::size_t picture = 0;  // the picture that holds the current frame
    Bitmap pixels;            // in that picture's pixels
};

// The pixels the frame before `current` shows and `current` leaves unset,
// at the current frame's place; as the format shows them, or the pictures
// as they are for the formats of the record (`asItIs`). None for the first
// frame, or one past the frames.
std::optional<OnionSkin> OnionSkinOf(const PictureEntry& entry, std::size_t current, bool asItIs,
                                     const OutputSettings& output);

}  // namespace dw
