#pragma once
// Paints the main window's canvas from the application state: the zoomed
// bitmap with the console frames, or the batch listing.
#include <optional>
#include <string>

#include "bitmap/ImageSlots.h"
#include "canvas/DrawingSurface.h"

namespace dw {

struct CanvasState {
    const std::string& fileList;
    // Turned to natural and back around the drawing in the Arduboy format.
    // (Not called "slots": Qt takes that word for a macro.)
    ImageSlots& imageSlots;
    int zoom = 2;  // any value; drawing is clipped to the surface, below 1 no bitmap
    bool showFrames = true;
    int formatIndex = 0;  // the FormatCombo selection: not 0 = slots in the Arduboy layout
};

// Draws on the surface only; the caller shows it (SurfaceView::showSurface).
// Returns the size summary for the status label when a bitmap was drawn in
// single mode, nullopt when the label keeps its text.
std::optional<std::string> DrawCanvas(DrawingSurface& surface, CanvasState state);

}  // namespace dw
