#include "bitmap/PictureEntry.h"

#include <iterator>

namespace dw {

namespace {

Bitmap CutOut(const Bitmap& picture, int left, int top, int width, int height) {
    Bitmap part(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (picture.pixel(left + x, top + y)) part.setPixel(x, y);
    return part;
}

}  // namespace

std::vector<FrameCell> GridCells(int w, int h, const FrameGrid& grid) {
    if (!grid.isSet()) return {};
    const int s = grid.spacing;
    const int fw = grid.width > 0 ? grid.width : w;
    const int fh = grid.height > 0 ? grid.height : h;
    const int sx = grid.width > 0 ? s : 0;
    const int sy = grid.height > 0 ? s : 0;
    const int across = (w - sx) / (fw + sx);
    const int down = (h - sy) / (fh + sy);
    if (across < 1 || down < 1) return {};
    std::vector<FrameCell> cells;
    cells.reserve(static_cast<std::size_t>(across * down));
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column)
            cells.push_back({sx + column * (fw + sx), sy + row * (fh + sy), fw, fh});
    return cells;
}

bool GridFitsAFrame(const FrameGrid& grid, int width, int height) {
    return !grid.isSet() || !GridCells(width, height, grid).empty();
}

std::vector<Frame> CutFrames(const Frame& picture, const FrameGrid& grid) {
    const std::vector<FrameCell> cells = GridCells(picture.image.width(), picture.image.height(), grid);
    if (cells.empty()) return {picture};
    std::vector<Frame> frames;
    frames.reserve(cells.size());
    for (const FrameCell& cell : cells) {
        Frame frame{CutOut(picture.image, cell.left, cell.top, cell.width, cell.height), std::nullopt, picture.delayMs};
        if (picture.mask) frame.mask = CutOut(*picture.mask, cell.left, cell.top, cell.width, cell.height);
        frames.push_back(std::move(frame));
    }
    return frames;
}

PictureEntry PictureEntry::of(std::vector<Frame> pictures, const FrameGrid& grid) {
    PictureEntry entry;
    entry.m_pictures = std::move(pictures);
    entry.m_grid = grid;
    entry.cutPictures();
    return entry;
}

PictureEntry PictureEntry::failed(Failure failure) {
    PictureEntry entry;
    entry.m_failure = std::move(failure);
    return entry;
}

const Bitmap& PictureEntry::image() const {
    static const Bitmap kNone;
    return m_pictures.empty() ? kNone : m_pictures.front().image;
}

void PictureEntry::cut(const FrameGrid& grid) {
    if (grid == m_grid) return;
    m_grid = grid;
    cutPictures();
}

void PictureEntry::cutPictures() {
    m_frames.clear();
    if (!m_grid.isSet()) return;
    for (const Frame& picture : m_pictures) {
        std::vector<Frame> cut = CutFrames(picture, m_grid);
        m_frames.insert(m_frames.end(), std::make_move_iterator(cut.begin()), std::make_move_iterator(cut.end()));
    }
}

}  // namespace dw
