/*
 * Edits a frame, which is a picture with an optional mask: flips, turns, shifts, inversion,
 * resizing, cropping, and copying, lifting and placing a selection. Picture and mask go through
 * the same geometry so that they stay aligned. A missing mask means the frame is opaque
 * throughout; one is made when an edit needs it, and DropOpaqueMask is called after edits that may
 * have left it without use. Edits that can be refused check first and return the reason as text
 * with the frame untouched, or nullopt on success. An operation on an area lifts the piece,
 * transforms it alone and places it back.
 */
#include "edit/FrameOperations.h"

#include <string>

#include "edit/Shapes.h"

namespace dw {

namespace {

std::string SizeText(PictureSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// Operations that are no turn give 0, so ApplyOperation can run its size checks on any operation
// through TurnedSize.
int QuarterTurns(Operation operation) {
    switch (operation) {
        case Operation::Turn90:
            return 1;
        case Operation::Turn180:
            return 2;
        case Operation::Turn270:
            return 3;
        default:
            return 0;
    }
}

Bitmap Transformed(const Bitmap& bitmap, Operation operation) {
    switch (operation) {
        case Operation::FlipHorizontally:
            return FlippedHorizontally(bitmap);
        case Operation::FlipVertically:
            return FlippedVertically(bitmap);
        case Operation::Turn90:
        case Operation::Turn180:
        case Operation::Turn270:
            return Turned(bitmap, QuarterTurns(operation));
        case Operation::Invert:
            return Inverted(bitmap);
        case Operation::ShiftLeft:
            return Shifted(bitmap, -1, 0);
        case Operation::ShiftRight:
            return Shifted(bitmap, 1, 0);
        case Operation::ShiftUp:
            return Shifted(bitmap, 0, -1);
        case Operation::ShiftDown:
            return Shifted(bitmap, 0, 1);
    }
    return bitmap;
}

// A set mask pixel means opaque, so the whole area is filled with set pixels.
Bitmap Opaque(int width, int height) {
    Bitmap mask(width, height);
    FillArea(mask, {0, 0, width, height}, true);
    return mask;
}

// The frame's mask, made when it has none, so that a piece can carry it.
Bitmap MaskOf(const Frame& frame) {
    return frame.mask ? *frame.mask : Opaque(frame.image.width(), frame.image.height());
}

// The operation on a whole frame: the picture and the mask alike, except
// for Invert, which changes the opaque pixels only.
Frame TransformedFrame(const Frame& frame, Operation operation) {
    Frame out = frame;
    if (operation == Operation::Invert) {
        // Transparent pixels keep their value, since flipping them would change picture data that
        // the mask hides. The mask itself stays as copied into `out`.
        for (int y = 0; y < frame.image.height(); ++y)
            for (int x = 0; x < frame.image.width(); ++x)
                if (!frame.mask || frame.mask->pixel(x, y)) out.image.setPixel(x, y, !frame.image.pixel(x, y));
        return out;
    }
    out.image = Transformed(frame.image, operation);
    if (frame.mask) out.mask = Transformed(*frame.mask, operation);
    return out;
}

}  // namespace

const char* OperationCaption(Operation operation) {
    switch (operation) {
        case Operation::FlipHorizontally:
            return "Flip horizontally";
        case Operation::FlipVertically:
            return "Flip vertically";
        case Operation::Turn90:
            return "Rotate 90\u00b0";
        case Operation::Turn180:
            return "Rotate 180\u00b0";
        case Operation::Turn270:
            return "Rotate 270\u00b0";
        case Operation::Invert:
            return "Invert";
        case Operation::ShiftLeft:
            return "Shift left";
        case Operation::ShiftRight:
            return "Shift right";
        case Operation::ShiftUp:
            return "Shift up";
        case Operation::ShiftDown:
            return "Shift down";
    }
    return "";
}

std::optional<std::string> ApplyOperation(Frame& frame, Operation operation, const std::optional<PixelRect>& area) {
    const PictureSize frameSize{frame.image.width(), frame.image.height()};
    const int turns = QuarterTurns(operation);
    if (!area) {
        const PictureSize turned = TurnedSize(frameSize, turns);
        if (turned.width > kLargestBitmapSide || turned.height > kLargestBitmapSide)
            return "the turned bitmap would be " + SizeText(turned) + ", larger than " +
                   std::to_string(kLargestBitmapSide) + " a side";
        frame = TransformedFrame(frame, operation);
        return std::nullopt;
    }
    const PixelRect inside = area->intersected({0, 0, frameSize.width, frameSize.height});
    if (inside.isEmpty()) return "the selection holds no pixel of the bitmap";
    const PictureSize turned = TurnedSize({inside.width, inside.height}, turns);
    // The piece keeps its top left corner, which lies inside the bitmap, so just the right and
    // bottom edges need checking. In a 16x16 bitmap, a 10x4 selection at 2,10 turned by 90 degrees
    // is 4x10 and would reach 10 + 10 = 20, so it is refused.
    if (inside.x + turned.width > frameSize.width || inside.y + turned.height > frameSize.height)
        return "the turned selection (" + SizeText(turned) + " at " + std::to_string(inside.x) + "," +
               std::to_string(inside.y) + ") would not fit in the " + SizeText(frameSize) + " bitmap";
    // Lifting clears the old area before the piece returns. A 10x4 piece comes back as 4x10, and
    // without the clearing the six columns it no longer covers would still show the old pixels.
    FloatingSelection piece = LiftSelection(frame, inside, Ink::Clear);
    piece.piece = TransformedFrame(piece.piece, operation);
    PlaceSelection(frame, piece);
    return std::nullopt;
}

std::optional<std::string> ResizeFrame(Frame& frame, PictureSize size, ResizeAnchor anchor) {
    if (size.width < 1 || size.height < 1 || size.width > kLargestBitmapSide || size.height > kLargestBitmapSide)
        return "a side must be 1 to " + std::to_string(kLargestBitmapSide) + " pixels, not " + SizeText(size);
    frame.image = Resized(frame.image, size, anchor);
    if (frame.mask) {
        // Starts from an opaque mask, so that pixels a larger size adds are opaque, and lays the
        // old mask over it.
        Bitmap mask = Opaque(size.width, size.height);
        // The offset is worked out from the mask's old size, because frame.image already has the
        // new size by now.
        PasteOver(mask, *frame.mask, ResizeOffset({frame.mask->width(), frame.mask->height()}, size, anchor));
        frame.mask = std::move(mask);
        DropOpaqueMask(frame);
    }
    return std::nullopt;
}

std::optional<std::string> CropFrame(Frame& frame, const PixelRect& area) {
    if (area.intersected({0, 0, frame.image.width(), frame.image.height()}).isEmpty())
        return "the selection holds no pixel of the bitmap";
    frame.image = Cropped(frame.image, area);
    if (frame.mask) frame.mask = Cropped(*frame.mask, area);
    // The crop may have cut away the last transparent pixel, which leaves a mask that says
    // nothing.
    DropOpaqueMask(frame);
    return std::nullopt;
}

FloatingSelection CopySelection(const Frame& frame, const PixelRect& area) {
    const PixelRect inside = area.intersected({0, 0, frame.image.width(), frame.image.height()});
    // The position is the corner of the clipped area, so a selection that starts at -3 is recorded
    // at 0 and goes back to where its pixels came from.
    FloatingSelection selection{Frame(Cropped(frame.image, inside)), {inside.x, inside.y}};
    if (frame.mask) selection.piece.mask = Cropped(*frame.mask, inside);
    DropOpaqueMask(selection.piece);
    return selection;
}

FloatingSelection LiftSelection(Frame& frame, const PixelRect& area, Ink behind) {
    FloatingSelection selection = CopySelection(frame, area);
    // Painted after the copy, or the piece would hold the new ink instead of the picture. The
    // piece's own rectangle is used, as `area` may reach outside the bitmap.
    PaintPixels(frame, AreaPixels(selection.rect()), behind);
    return selection;
}

void PlaceSelection(Frame& frame, const FloatingSelection& selection) {
    // With no mask on either side both are opaque, and the picture alone needs pasting.
    if (!selection.piece.mask && !frame.mask) {
        PasteOver(frame.image, selection.piece.image, selection.at);
        return;
    }
    Bitmap mask = MaskOf(frame);
    PasteOver(frame.image, selection.piece.image, selection.at);
    // A piece without a mask brings an opaque one, so the spot it lands on becomes opaque even
    // where the frame was transparent.
    PasteOver(mask, MaskOf(selection.piece), selection.at);
    frame.mask = std::move(mask);
    DropOpaqueMask(frame);
}

}  // namespace dw
