#pragma once
// The onion skin: the frame before the current one, faint behind it, so
// that the step between them shows while the current one is drawn.
#include <optional>

#include "bitmap/PictureEntry.h"

namespace dw {

struct OnionSkin {
    std::size_t picture = 0;  // the picture that holds the current frame
    Bitmap pixels;            // in that picture's pixels
};

// The pixels the frame before `current` sets and `current` leaves clear, at
// the current frame's place. None for the first frame, or one past the frames.
std::optional<OnionSkin> OnionSkinOf(const PictureEntry& entry, std::size_t current);

}  // namespace dw
