#include "codec/Frames.h"

#include <string_view>

#include "bitmap/Text.h"

namespace dw {

namespace {

PackedBitmap CutOut(const PackedBitmap& picture, int left, int top, int width, int height) {
    PackedBitmap frame = BlankBitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (PixelAt(picture, left + x, top + y)) SetPixelAt(frame, x, y);
    return frame;
}

// "16x24": both sides 1 to 255.
bool ReadSize(std::string_view text, FrameGrid& grid) {
    const std::optional<SizeText> size = ReadSizeText(text, 1);
    if (!size) return false;
    grid.width = size->width;
    grid.height = size->height;
    return true;
}

}  // namespace

std::vector<Frame> CutFrames(const Frame& picture, const FrameGrid& grid) {
    const int w = BitmapWidth(picture.image);
    const int h = BitmapHeight(picture.image);
    if (!grid.isSet()) return {picture};
    const int s = grid.spacing;
    const int fw = grid.width > 0 ? grid.width : w;
    const int fh = grid.height > 0 ? grid.height : h;
    const int sx = grid.width > 0 ? s : 0;
    const int sy = grid.height > 0 ? s : 0;
    const int across = (w - sx) / (fw + sx);
    const int down = (h - sy) / (fh + sy);
    if (across < 1 || down < 1) return {picture};
    std::vector<Frame> frames;
    frames.reserve(static_cast<std::size_t>(across * down));
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column) {
            const int left = sx + column * (fw + sx);
            const int top = sy + row * (fh + sy);
            Frame frame{CutOut(picture.image, left, top, fw, fh), {}};
            if (!picture.mask.empty()) frame.mask = CutOut(picture.mask, left, top, fw, fh);
            frames.push_back(std::move(frame));
        }
    return frames;
}

PixelRows FramesSideBySide(const std::vector<Frame>& frames) {
    const int h = frames.empty() ? 0 : BitmapHeight(frames.front().image);
    PixelRows rows(static_cast<std::size_t>(h));
    for (const Frame& frame : frames)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < BitmapWidth(frame.image); ++x)
                rows[static_cast<std::size_t>(y)] += PixelAt(frame.image, x, y) ? '1' : '0';
    return rows;
}

std::optional<SheetName> ReadSheetName(const std::string& entry) {
    std::string_view name = entry;
    if (const std::size_t slash = name.find_last_of("\\/"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);

    SheetName sheet;
    std::size_t cut = name.find_last_of("_-");
    if (cut == std::string_view::npos) return std::nullopt;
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

}  // namespace dw
