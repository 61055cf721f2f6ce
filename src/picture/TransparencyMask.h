#pragma once
// The mask of a picture's transparency, kept beside its bitmap for the
// formats that draw sprites with masks.
#include <vector>

#include "bitmap/ConversionSettings.h"
#include "bitmap/ImageSlots.h"
#include "picture/Picture.h"

namespace dw {

// A record of the converted bitmap's size where a pixel whose alpha is 128
// or more is set (opaque), turned, flipped and scaled as the conversion
// does the picture; empty for a picture without a transparent pixel.
PackedBitmap TransparencyMask(const Picture& picture, const ConversionSettings& settings);

// The slot of a conversion result with its mask beside it (none when the
// mask is empty or not of the result's size).
Slot SlotWithMask(PackedBitmap result, PackedBitmap mask);

// The later frames of an animation after the slot's first picture, each
// converted with the first one's settings; a frame that gives a bitmap of
// another size ends the run.
void AppendFrames(Slot& slot, const std::vector<Picture>& frames, const ConversionSettings& settings);

}  // namespace dw
