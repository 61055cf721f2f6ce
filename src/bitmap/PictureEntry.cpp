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

// Where the grid's frames lie in a picture of w x h.
struct GridCells {
    int fw, fh;  // a frame's size
    int sx, sy;  // the spacing across and down
    int across, down;
};

GridCells CellsOf(const FrameGrid& grid, int w, int h) {
    GridCells cells{};
    cells.fw = grid.width > 0 ? grid.width : w;
    cells.fh = grid.height > 0 ? grid.height : h;
    cells.sx = grid.width > 0 ? grid.spacing : 0;
    cells.sy = grid.height > 0 ? grid.spacing : 0;
    cells.across = (w - cells.sx) / (cells.fw + cells.sx);
    cells.down = (h - cells.sy) / (cells.fh + cells.sy);
    return cells;
}

}  // namespace

bool GridFitsAFrame(const FrameGrid& grid, int width, int height) {
    if (!grid.isSet()) return true;
    const GridCells cells = CellsOf(grid, width, height);
    return cells.across >= 1 && cells.down >= 1;
}

std::vector<FramePlace> FramePlaces(const FrameGrid& grid, int width, int height) {
    if (!grid.isSet()) return {FramePlace{}};
    const auto [fw, fh, sx, sy, across, down] = CellsOf(grid, width, height);
    if (across < 1 || down < 1) return {FramePlace{}};
    std::vector<FramePlace> places;
    places.reserve(static_cast<std::size_t>(across * down));
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column)
            places.push_back({sx + column * (fw + sx), sy + row * (fh + sy)});
    return places;
}

std::vector<Frame> CutFrames(const Frame& picture, const FrameGrid& grid) {
    if (!grid.isSet()) return {picture};
    const int w = picture.image.width();
    const int h = picture.image.height();
    if (!GridFitsAFrame(grid, w, h)) return {picture};
    const GridCells cells = CellsOf(grid, w, h);
    std::vector<Frame> frames;
    for (const FramePlace& place : FramePlaces(grid, w, h)) {
        Frame frame{CutOut(picture.image, place.left, place.top, cells.fw, cells.fh), std::nullopt, picture.delayMs};
        if (picture.mask) frame.mask = CutOut(*picture.mask, place.left, place.top, cells.fw, cells.fh);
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
