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
    // The frame the commands act on; with the onion skin, the one before it
    // is drawn faint behind it.
    std::size_t currentFrame = 0;
    bool onionSkin = false;
};

// The room the zoomed bitmap (and the frames with their labels, when shown)
// take in single mode; a batch listing asks for none.
QSize CanvasContentSize(const CanvasState& state);

// Draws on the surface only; the caller shows it (SurfaceView::showSurface).
// Returns the size summary for the status label when a bitmap was drawn in
// single mode, nullopt when the label keeps its text.
std::optional<std::string> DrawCanvas(DrawingSurface& surface, CanvasState state);

}  // namespace dw
