#pragma once
// The mask of a picture's transparency, kept beside its bitmap for the
// formats that draw sprites with masks.
#include <QImage>

#include "bitmap/ImageSlots.h"

namespace dw {

// A record of the picture's size where a pixel with alpha 128 or more is
// set (opaque); empty for a picture without a transparent pixel.
PackedBitmap TransparencyMask(const QImage& picture);

// The slot of a conversion result with the picture's mask beside it; no
// mask when the result is not of the picture's size (a scaled or turned
// conversion keeps its own).
Slot SlotWithMask(const PackedBitmap& result, const QImage& picture);

}  // namespace dw
