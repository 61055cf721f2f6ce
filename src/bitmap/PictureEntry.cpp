/*
 * Cuts pictures into frames by a grid and maps between a frame's number, its cell and the pixels
 * of its picture. The whole pictures are the source; the cut frames are copies, made anew whenever
 * the pictures or the grid change. Cutting, placeOf and frameAt all take their cells from
 * GridCells, picture after picture, so one index means the same frame in each. An edit goes the
 * other way: setFrame finds the place, writes into the whole picture and then cuts again.
 */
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

// The frames a picture is cut into: its cells, or one for a picture the
// grid cuts nothing from.
std::vector<FrameCell> PlacesIn(const Bitmap& picture, const FrameGrid& grid) {
    // Gives at least one place for each picture, as CutFrames gives at least one frame; the
    // running counts in placeOf and frameAt depend on that match.
    std::vector<FrameCell> places = GridCells(picture.width(), picture.height(), grid);
    if (places.empty()) places.push_back({0, 0, picture.width(), picture.height()});
    return places;
}

bool AllSet(const Bitmap& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y)
        for (const std::uint8_t value : bitmap.row(y))
            if (value == 0) return false;
    return true;
}

}  // namespace

std::vector<FrameCell> GridCells(int w, int h, const FrameGrid& grid) {
    if (!grid.isSet()) return {};
    const int s = grid.spacing;
    const int fw = grid.width > 0 ? grid.width : w;
    const int fh = grid.height > 0 ? grid.height : h;
    // A side that spans the whole picture has no spacing, so its one frame starts at pixel 0 and
    // fills it.
    const int sx = grid.width > 0 ? s : 0;
    const int sy = grid.height > 0 ? s : 0;
    // The leading gap is taken off first, then each frame counts with the gap after it. Frames 16
    // wide with spacing 1 need 35 pixels for two: (35 - 1) / 17 is 2, while a width of 34 gives 1.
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
    // Must come after both the pictures and the grid are set, since it reads them.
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

std::optional<FramePlace> PictureEntry::placeOf(std::size_t index) const {
    std::size_t first = 0;
    for (std::size_t p = 0; p < m_pictures.size(); ++p) {
        const Bitmap& picture = m_pictures[p].image;
        const std::vector<FrameCell> places = PlacesIn(picture, m_grid);
        if (index < first + places.size()) {
            // A single cell as large as its picture is still a cell, not whole, so setFrame holds
            // it to its size.
            const bool whole = !m_grid.isSet() || !GridFitsAFrame(m_grid, picture.width(), picture.height());
            return FramePlace{p, places[index - first], whole};
        }
        first += places.size();
    }
    return std::nullopt;
}

std::optional<std::size_t> PictureEntry::frameAt(std::size_t picture, int x, int y) const {
    std::size_t first = 0;
    for (std::size_t p = 0; p < m_pictures.size() && p <= picture; ++p) {
        const std::vector<FrameCell> places = PlacesIn(m_pictures[p].image, m_grid);
        if (p < picture) {
            first += places.size();
            continue;
        }
        for (std::size_t c = 0; c < places.size(); ++c) {
            const FrameCell& cell = places[c];
            // The right and bottom edges are outside: a cell at 1 of width 16 holds x from 1 to
            // 16.
            if (x >= cell.left && y >= cell.top && x < cell.left + cell.width && y < cell.top + cell.height)
                return first + c;
        }
    }
    return std::nullopt;
}

bool PictureEntry::setFrame(std::size_t index, Frame frame) {
    const std::optional<FramePlace> place = placeOf(index);
    if (!place) return false;
    Frame& picture = m_pictures[place->picture];
    if (place->whole) {
        picture = std::move(frame);
        // The new picture may have another size, so the grid may now cut it into several frames
        // and move the indexes after it.
        cutPictures();
        return true;
    }
    const FrameCell& cell = place->cell;
    // Checked before the first pixel is written, so a refusal leaves the picture untouched. The
    // frame's own delay is not taken over; each cell keeps that of its sheet.
    if (frame.image.width() != cell.width || frame.image.height() != cell.height) return false;
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x)
            picture.image.setPixel(cell.left + x, cell.top + y, frame.image.pixel(x, y));
    if (frame.mask || picture.mask) {
        // No mask means opaque throughout, so a new one starts with every pixel set; a blank one
        // would turn the other cells transparent.
        if (!picture.mask) picture.mask = Inverted(Bitmap(picture.image.width(), picture.image.height()));
        // A frame without a mask writes 1 everywhere, which clears the transparency the cell had
        // before.
        for (int y = 0; y < cell.height; ++y)
            for (int x = 0; x < cell.width; ++x)
                picture.mask->setPixel(cell.left + x, cell.top + y, !frame.mask || frame.mask->pixel(x, y));
        // Kept only while a pixel is transparent.
        if (AllSet(*picture.mask)) picture.mask.reset();
    }
    cutPictures();
    return true;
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
