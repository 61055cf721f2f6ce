#pragma once
// Frames of a sprite sheet: the grid a file name gives ("hero_16x24.png",
// "hero_16x24_1.png") and the grid an entry is cut by.
#include <optional>
#include <string>

#include "bitmap/PictureEntry.h"

namespace dw {

struct SheetName {
    std::string stem;  // the file name before the size
    FrameGrid grid;
};

// The size (and spacing) after the last '_' or '-' of a FileList entry's file
// name, and the name before it; nullopt for a name without that suffix.
std::optional<SheetName> ReadSheetName(const std::string& entry);

// "stem_WxH" for a grid without spacing, else "stem_WxH_S": a file so
// named is cut back into frames of the grid.
std::string SheetNameOf(const std::string& stem, const FrameGrid& grid);

// The grid a FileList entry's pictures are cut by: the frame fields when
// they are set, else the grid of its file name, else none.
FrameGrid GridFor(const FrameGrid& fields, const std::string& entry);

}  // namespace dw
