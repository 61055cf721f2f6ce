#pragma once
// The one pipeline from a picture to a 1-bpp bitmap, shared by the
// conversion dialog, the batch, the clipboard and the command line.
#include <QImage>
#include <optional>

#include "bitmap/PackedBitmap.h"
#include "canvas/DrawingSurface.h"

namespace dw {

// The picture drawn at its own size over the button-face background (what
// the dialog's "original" box shows).
DrawingSurface ComposeOriginal(const QImage& picture);

// Every pixel to black (grey < threshold) or white, in place.
void ApplyThreshold(DrawingSurface& bitmap, int threshold);

// The bitmap of a surface that holds only pure black and pure white pixels;
// nullopt at the first other colour, and for a surface no record can hold
// (a side of 0 or above 255).
std::optional<PackedBitmap> TakeMonoBitmap(const DrawingSurface& box);

// The "1 bpp" box's content for a threshold: the original thresholded.
DrawingSurface MonoPreview(const DrawingSurface& original, int threshold);

// Without a dialog: a pure black-and-white picture as it is, any other at
// the threshold. Empty for a picture with a side of 0 or above 255.
PackedBitmap ConvertPicture(const QImage& picture, int threshold);

}  // namespace dw
