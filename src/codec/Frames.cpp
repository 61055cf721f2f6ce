/*
 * Reads a frame grid from the end of a file name, writes such names, and picks the grid for an
 * entry. ReadSheetName works backwards from the last separator, and SheetNameOf builds the form it
 * reads.
 */
#include "codec/Frames.h"

#include <string_view>

#include "bitmap/Text.h"

namespace dw {

namespace {

// "16x24": both sides 1 to 255.
bool ReadSize(std::string_view text, FrameGrid& grid) {
    const std::optional<PictureSize> size = ReadSizeText(text, 1);
    if (!size) return false;
    grid.width = size->width;
    grid.height = size->height;
    return true;
}

}  // namespace

std::optional<SheetName> ReadSheetName(const std::string& entry) {
    std::string_view name = entry;
    if (const std::size_t slash = name.find_last_of("\\/"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    // The folder is removed first, so a dot in a folder name cannot cut the text here.
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);

    SheetName sheet;
    std::size_t cut = name.find_last_of("_-");
    if (cut == std::string_view::npos) return std::nullopt;
    // For "hero_16x24_1" the last part, "1", is no size, so it is read as the spacing; "16x24" is
    // then taken from "hero_16x24", and cut moves back to leave "hero" as the stem.
    if (!ReadSize(name.substr(cut + 1), sheet.grid)) {
        // name_WxH_S: the spacing last, the size before it.
        const std::optional<int> spacing = ReadSmallNumber(name.substr(cut + 1));
        if (!spacing) return std::nullopt;
        const std::string_view before = name.substr(0, cut);
        const std::size_t sizeCut = before.find_last_of("_-");
        if (sizeCut == std::string_view::npos || !ReadSize(before.substr(sizeCut + 1), sheet.grid)) return std::nullopt;
        sheet.grid.spacing = *spacing;
        cut = sizeCut;
    }
    if (cut == 0) return std::nullopt;  // nothing left to name the array
    sheet.stem = std::string(name.substr(0, cut));
    return sheet;
}

std::string SheetNameOf(const std::string& stem, const FrameGrid& grid) {
    std::string name = stem + "_" + std::to_string(grid.width) + "x" + std::to_string(grid.height);
    if (grid.spacing > 0) name += "_" + std::to_string(grid.spacing);
    return name;
}

FrameGrid GridFor(const FrameGrid& fields, const std::string& entry) {
    // Fields that are set win, and the name is then not read at all.
    if (fields.isSet()) return fields;
    const std::optional<SheetName> named = ReadSheetName(entry);
    return named ? named->grid : FrameGrid{};
}

}  // namespace dw
