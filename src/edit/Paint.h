#pragma once
// The three colours a frame's pixel can take, and painting them: a set or
// a clear pixel is opaque; a transparent one is clear with its mask bit
// off. A frame holds a mask only while some pixel is transparent.
#include <span>

#include "bitmap/PictureEntry.h"
#include "edit/PixelRect.h"

namespace dw {

enum class Ink { Set, Clear, Transparent };

// Pixels outside the frame are left alone.
void PaintPixels(Frame& frame, std::span<const PixelPoint> pixels, Ink ink);

// Drops a mask that leaves every pixel opaque, as a picture without
// transparency comes in.
void DropOpaqueMask(Frame& frame);

}  // namespace dw
