#pragma once
// The Image menu's operations and the selection on a frame: its picture and
// its mask move together, on the whole frame or on a rectangle of it.
#include <optional>
#include <string>

#include "bitmap/PictureEntry.h"
#include "edit/Paint.h"
#include "edit/PixelRect.h"
#include "edit/Transforms.h"

namespace dw {

enum class Operation {
    FlipHorizontally,
    FlipVertically,
    Turn90,
    Turn180,
    Turn270,
    Invert,
    ShiftLeft,
    ShiftRight,
    ShiftUp,
    ShiftDown,
};

// The menu's caption, which also names the step in the history: "Rotate 90°".
const char* OperationCaption(Operation operation);

// Runs the operation on `area` (its part inside the frame) or, without one,
// on the whole frame. A turned area keeps its top-left corner. Invert
// leaves transparent pixels transparent. Returns why it refused (a turned
// area or frame that would not fit: the frame is left as it was), else
// nothing.
std::optional<std::string> ApplyOperation(Frame& frame, Operation operation,
                                          const std::optional<PixelRect>& area = std::nullopt);

// A new canvas size with the old pixels at the anchor (new room clear and
// opaque). Refuses a side outside 1 .. kLargestBitmapSide.
std::optional<std::string> ResizeFrame(Frame& frame, PictureSize size, ResizeAnchor anchor);
// Keeps only `area`; refuses an area with nothing of the frame in it.
std::optional<std::string> CropFrame(Frame& frame, const PixelRect& area);

// A selection lifted off the frame: its pixels and mask, and where its
// top-left corner stands (anywhere, even off the frame, while it floats).
struct FloatingSelection {
    Frame piece;
    PixelPoint at;
    PixelRect rect() const { return {at.x, at.y, piece.image.width(), piece.image.height()}; }
    bool operator==(const FloatingSelection&) const = default;
};

// The pixels of `area` inside the frame as a floating piece, leaving
// `behind` where they were.
FloatingSelection LiftSelection(Frame& frame, const PixelRect& area, Ink behind);
// The piece's pixels only (no frame pixel under it changed), as a copy or a
// paste brings them.
FloatingSelection CopySelection(const Frame& frame, const PixelRect& area);
// The piece put down: its pixels, transparent ones included, replace the
// frame's under it; what falls outside the frame is lost.
void PlaceSelection(Frame& frame, const FloatingSelection& selection);

}  // namespace dw
