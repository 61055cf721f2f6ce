#pragma once
// Frames of a sprite sheet: cut from a picture by a grid, and the grid a file
// name gives ("hero_16x24.png", "hero_16x24_1.png").
#include <optional>
#include <string>
#include <vector>

#include "bitmap/ImageSlots.h"
#include "bitmap/PixelRows.h"

namespace dw {

struct FrameGrid {
    int width = 0;    // 0: the whole picture
    int height = 0;   // 0: the whole picture
    int spacing = 0;  // pixels between and around frames
    bool isSet() const { return width > 0 || height > 0; }
    bool operator==(const FrameGrid&) const = default;
};

// The frames of one picture, left to right then top to bottom, the first at
// (spacing, spacing); as many whole frames as fit. A side of 0 spans the whole
// picture. A grid no frame fits in gives the whole picture.
std::vector<Frame> CutFrames(const Frame& picture, const FrameGrid& grid);

// The frames' pictures side by side, left to right, as the canvas shows a
// parsed sheet: one row of text per pixel row, as wide as all frames together.
PixelRows FramesSideBySide(const std::vector<Frame>& frames);

struct SheetName {
    std::string stem;  // the file name before the size
    FrameGrid grid;
};

// The size (and spacing) after the last '_' or '-' of a FileList entry's file
// name, and the name before it; nullopt for a name without that suffix.
std::optional<SheetName> ReadSheetName(const std::string& entry);

}  // namespace dw
