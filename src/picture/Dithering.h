#pragma once
// An opaque picture to black and white by its grey levels: the plain
// threshold, error diffusion or an ordered pattern.
#include "bitmap/Bitmap.h"
#include "bitmap/ConversionSettings.h"
#include "picture/Picture.h"

namespace dw {

// The bitmap of the picture; empty for a side of 0 or above 255.
// Plain threshold: a grey below `threshold` is black. The dithers see every
// grey moved by 128 - threshold (kept within 0 to 255) and set a pixel where
// that falls below 128 or below its cell of the ordered pattern, so the
// threshold darkens or lightens every method alike.
Bitmap Dithered(const Picture& picture, int threshold, Dither dither);

}  // namespace dw
