#pragma once
// Paints the main window's canvas from the application state: the zoomed
// bitmap with the console frames, or the batch listing.
#include <optional>
#include <string>

#include "bitmap/PictureEntry.h"
#include "canvas/DrawingSurface.h"
#include "codec/Sheet.h"

namespace dw {

struct CanvasState {
    const std::string& fileList;
    // The pictures as they look. (Not called "slots": Qt takes that word for a macro.)
    const ImageSlots& imageSlots;
    int zoom = 2;  // any value; drawing is clipped to the surface, below 1 no bitmap
    bool showFrames = true;
    // The format shows the bitmap as its screen does and sets the byte count.
    OutputSettings output;
    // The screen outline of the display formats (the consoles have their own).
    int screenWidth = 128;
    int screenHeight = 64;
    // The editor's marks: the selection (in the pixels of the current
    // frame; empty for none) drawn dotted, and a line between pixels at
    // zoom x4 and above.
    QRect selection = QRect();
    bool pixelGrid = false;
    // The frame the tools act on (the formats of the record show the
    // picture holding it); with the onion skin, the one before it is drawn
    // faint behind it.
    std::size_t currentFrame = 0;
    bool onionSkin = false;
};

// Where a surface pixel falls in single mode: the frame of the first entry
// under it (none between the cells of a sheet) and the pixel in the current
// frame's pixels (outside it, even negative, beyond its edges); nullopt
// when no picture is drawn there on its own.
struct CanvasPixel {
    std::optional<std::size_t> frame;
    int x = 0;
    int y = 0;
};
std::optional<CanvasPixel> CanvasPixelAt(const CanvasState& state, QPoint surfacePixel);

// The room the zoomed bitmap (and the frames with their labels, when shown)
// take in single mode; a batch listing asks for none.
QSize CanvasContentSize(const CanvasState& state);

// The surface pixels that show `pixels` (in the current frame's pixels) of
// the first entry in single mode: what to redraw, with the surface clipped
// to it, when only those pixels changed. Null when no picture is drawn on
// its own there (a batch, no frames): then the whole surface.
QRect CanvasPixelArea(const CanvasState& state, QRect pixels);

// Draws on the surface only; the caller shows it (SurfaceView::showSurface).
// Returns the size summary for the status label when a bitmap was drawn in
// single mode, nullopt when the label keeps its text.
std::optional<std::string> DrawCanvas(DrawingSurface& surface, CanvasState state);

}  // namespace dw
