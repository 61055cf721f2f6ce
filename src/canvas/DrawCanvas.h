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
    // The editor's marks: the selection (in the pixels of picture
    // `editedPicture`; empty for none) drawn dotted, and a line between
    // pixels at zoom x4 and above.
    QRect selection = QRect();
    int editedPicture = 0;
    bool pixelGrid = false;
    // The frame the commands act on; with the onion skin, the one before it
    // is drawn faint behind it.
    std::size_t currentFrame = 0;
    bool onionSkin = false;
};

// Where a surface pixel falls in single mode: the picture of the first
// entry and the pixel in it (outside the picture, even negative, beyond its
// edges); nullopt when no picture is drawn there on its own.
struct CanvasPixel {
    int picture = 0;
    int x = 0;
    int y = 0;
};
std::optional<CanvasPixel> CanvasPixelAt(const CanvasState& state, QPoint surfacePixel);

// The room the zoomed bitmap (and the frames with their labels, when shown)
// take in single mode; a batch listing asks for none.
QSize CanvasContentSize(const CanvasState& state);

// The surface pixels that show `pixels` (in bitmap pixels) of picture
// `picture` of the first entry in single mode: what to redraw, with the
// surface clipped to it, when only those pixels changed. Null when the
// picture is not drawn on its own there (a batch, a picture the format does
// not show): then the whole surface.
QRect CanvasPixelArea(const CanvasState& state, int picture, QRect pixels);

// Draws on the surface only; the caller shows it (SurfaceView::showSurface).
// Returns the size summary for the status label when a bitmap was drawn in
// single mode, nullopt when the label keeps its text.
std::optional<std::string> DrawCanvas(DrawingSurface& surface, CanvasState state);

}  // namespace dw
