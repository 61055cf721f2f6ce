#pragma once
// The operations of the Image menu on one bitmap, each giving a new one
// (Invert is the bitmap's own, `Inverted`).
// The frame-level operations (`edit/FrameOperations.h`) run them on a
// picture and its mask, whole or in the selection.
#include "bitmap/Bitmap.h"
#include "edit/PixelRect.h"

namespace dw {

Bitmap FlippedHorizontally(const Bitmap& bitmap);  // left and right swapped
Bitmap FlippedVertically(const Bitmap& bitmap);    // top and bottom swapped
// Turned clockwise by quarterTurns quarters (any integer; negative turns
// counter-clockwise). Sides over kLargestBitmapSide are held to it, so a
// caller checks first (`TurnedSize`).
Bitmap Turned(const Bitmap& bitmap, int quarterTurns);
PictureSize TurnedSize(PictureSize size, int quarterTurns);
// Every pixel moved by (dx, dy), what leaves one edge coming in at the other.
Bitmap Shifted(const Bitmap& bitmap, int dx, int dy);

// Where the old picture stays when the canvas is resized.
enum class HorizontalAnchor { Left, Centre, Right };
enum class VerticalAnchor { Top, Middle, Bottom };
struct ResizeAnchor {
    HorizontalAnchor horizontal = HorizontalAnchor::Left;
    VerticalAnchor vertical = VerticalAnchor::Top;
};
// The old pixels at the anchor of a size x size canvas (new room clear,
// pixels beyond it cut); a centred odd difference leaves the extra pixel
// right and below.
Bitmap Resized(const Bitmap& bitmap, PictureSize size, ResizeAnchor anchor);
// Where the old picture's top-left corner lands in the resized one.
PixelPoint ResizeOffset(PictureSize from, PictureSize to, ResizeAnchor anchor);

// The pixels of `area` within the bitmap (its part inside the bitmap).
Bitmap Cropped(const Bitmap& bitmap, const PixelRect& area);
// `piece` copied over `target` with its top-left at `at`, clipped.
void PasteOver(Bitmap& target, const Bitmap& piece, PixelPoint at);
// Every pixel of `area` set or cleared.
void FillArea(Bitmap& bitmap, const PixelRect& area, bool set);

}  // namespace dw
