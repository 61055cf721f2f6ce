#pragma once
// One picture of the FileList as the program holds it: its frames, or what
// failed and why, or nothing yet (a batch picture still waiting).
#include <optional>
#include <string>
#include <vector>

#include "bitmap/Bitmap.h"
#include "files/Failure.h"

namespace dw {

// The words the batch listing shows for a picture that gave no bitmap.
inline constexpr const char* kBadImage = "ko: bad image";
// The file itself could not be read (missing, refused, a folder, a FIFO).
inline constexpr const char* kCannotRead = "ko: cannot read";
inline constexpr const char* kTooLarge = "ko dim > 255";
// A file too large to be read at all; its size in bytes is the reason.
inline constexpr const char* kTooLargeFile = "ko: too large";
// Past what the decoder reads, even to scale it.
inline constexpr const char* kBeyondDecoderLimit = "ko dim > 8192 or 40 megapixels";
inline constexpr const char* kCancelled = "ko: cancelled";

struct Frame {
    Frame() = default;
    Frame(Bitmap picture, std::optional<Bitmap> opaque = std::nullopt, int delay = 0)
        : image(std::move(picture)), mask(std::move(opaque)), delayMs(delay) {}

    Bitmap image;
    // 1 where the picture is opaque; none when every pixel is.
    std::optional<Bitmap> mask;
    int delayMs = 0;  // how long an animation shows it; 0 when not known
    bool operator==(const Frame&) const = default;
};

struct FrameGrid {
    int width = 0;    // 0: the whole picture
    int height = 0;   // 0: the whole picture
    int spacing = 0;  // pixels between and around frames
    bool isSet() const { return width > 0 || height > 0; }
    bool operator==(const FrameGrid&) const = default;
};

// Where the frames of a grid lie in a picture of W x H, left to right then
// top to bottom, the first at (spacing, spacing): as many whole frames as
// fit; none when no frame fits or the grid is not set.
struct FrameCell {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
std::vector<FrameCell> GridCells(int width, int height, const FrameGrid& grid);

// The frames of one picture, left to right then top to bottom, the first at
// (spacing, spacing); as many whole frames as fit, each with its part of the
// mask and the picture's delay. A side of 0 spans the whole picture. A grid
// no frame fits in gives the whole picture.
std::vector<Frame> CutFrames(const Frame& picture, const FrameGrid& grid);

// Whether a picture of that size holds at least one whole frame of the grid
// (always, for a grid that is not set).
bool GridFitsAFrame(const FrameGrid& grid, int width, int height);

// Where a frame of an entry lies: the picture holding it and its cell
// there; `whole` when the frame is that picture (no grid, or no frame of the
// grid fits in it).
struct FramePlace {
    std::size_t picture = 0;
    FrameCell cell;
    bool whole = false;
};

class PictureEntry {
public:
    PictureEntry() = default;
    // `pictures` as they came in (one picture or sheet, an animation's
    // frames, the frames of parsed code), each cut into frames by `grid`.
    static PictureEntry of(std::vector<Frame> pictures, const FrameGrid& grid = {});
    // `what` is one of the words above.
    static PictureEntry failed(Failure failure);

    bool isFailure() const { return m_failure.has_value(); }
    bool hasFrames() const { return !m_pictures.empty(); }
    bool isEmpty() const { return !isFailure() && !hasFrames(); }
    const std::optional<Failure>& failure() const { return m_failure; }

    // The frames, cut from the pictures: what the formats with frames write.
    const std::vector<Frame>& frames() const { return m_grid.isSet() ? m_frames : m_pictures; }
    // The pictures whole, as they came in.
    const std::vector<Frame>& pictures() const { return m_pictures; }
    // The first picture whole: what the formats without frames write, the
    // BMP file and the clipboard hold. Empty when there is none.
    const Bitmap& image() const;
    const FrameGrid& grid() const { return m_grid; }
    // The frames cut anew when the grid differs from the one they were cut by.
    void cut(const FrameGrid& grid);

    // Where frame `index` lies; nothing past the last frame.
    std::optional<FramePlace> placeOf(std::size_t index) const;
    // The frame whose place holds pixel (x, y) of picture `picture`; nothing
    // between the cells of a sheet or outside them.
    std::optional<std::size_t> frameAt(std::size_t picture, int x, int y) const;
    // Frame `index` replaced by `frame`: a frame that is a whole picture
    // takes any size; a cell of a sheet takes its pixels and transparency
    // into its place and keeps its size (false, nothing changed, for
    // another size or an index past the last frame).
    bool setFrame(std::size_t index, Frame frame);

    // The code the entry was read from, in the first format, as that format
    // writes it back: kept only when those bytes are not exactly the record
    // of the pixels (padding bits set after a row's last pixel), so that
    // what was typed is written as it was.
    const std::string& typedRecord() const { return m_typedRecord; }
    void keepTypedRecord(std::string record) { m_typedRecord = std::move(record); }

    bool operator==(const PictureEntry&) const = default;

private:
    void cutPictures();

    std::vector<Frame> m_pictures;
    FrameGrid m_grid;
    std::vector<Frame> m_frames;  // empty while the grid is not set: the pictures are the frames
    std::optional<Failure> m_failure;
    std::string m_typedRecord;
};

// Slot i of the design (counted from 1) is slots[i - 1].
using ImageSlots = std::vector<PictureEntry>;

}  // namespace dw
