/*
 * Decodes a GIF held in memory into whole-screen pictures, one for each frame, and works out the
 * memory that this takes. The stated size and a walk over the blocks are checked before giflib is
 * opened. giflib then takes its bytes through a read callback, while a loop over the records draws
 * each frame on one shared screen, copies that screen into the result and applies the frame's
 * disposal. Disposal has to follow the copy, since it prepares the screen for the next frame.
 */
#include "picture/GifPicture.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "picture/CutShort.h"
#include "picture/LoadFailure.h"

namespace dw {

namespace {

// What giflib's UserData points to. `at` must stay within the file's size, or the subtraction in
// ReadFromMemory would wrap.
struct MemoryInput {
    std::span<const char> file;
    std::size_t at = 0;
};

// giflib's read callback. With 10 bytes left a request for 255 copies and returns 10, and the
// short count tells giflib that the input has ended; a negative request counts as 0.
int ReadFromMemory(GifFileType* gif, GifByteType* into, int wanted) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(wanted, 0)), input->file.size() - input->at);
    std::memcpy(into, input->file.data() + input->at, count);
    input->at += count;
    return static_cast<int>(count);
}

// The error code has to be taken but is dropped, as a deleter has no way to report it.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// GifErrorString gives null for a code it does not know, and a std::string must not be built from
// null, so the number stands in.
std::string GifError(int code) {
    const char* said = GifErrorString(code);
    return said != nullptr ? said : "giflib error " + std::to_string(code);
}

int DelayMs(int hundredths) { return hundredths < 2 ? 100 : 10 * hundredths; }

// The row of the screen that a frame's row `i` in file order fills: an
// interlaced frame comes in four passes (every 8th row from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1).
int FrameRow(int i, int height, bool interlaced) {
    if (!interlaced) return i;
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        // The rows of this pass, rounded up. A height of 10 gives passes of 2, 1, 2 and 5 rows, so
        // i = 4 passes over 2 and 1, is row 1 of the third pass and lands on 2 + 1 * 4 = 6.
        const int rows = height > starts[pass] ? (height - starts[pass] + steps[pass] - 1) / steps[pass] : 0;
        if (i < rows) return starts[pass] + i * steps[pass];
        i -= rows;
    }
    return height;  // not reached
}

// The screen as the frames build it, 0xAARRGGBB, transparent where no
// frame has drawn.
class Screen {
public:
    Screen(int width, int height) : m_picture(MakePicture(width, height, 0)) {}

    // The frame's pixels over the screen, clipped to it; a transparent
    // index leaves the screen as it was, an index past the table is black.
    bool draw(GifFileType* gif, int transparent) {
        // Filled by the last DGifGetImageDesc, which must have been called for this frame.
        const GifImageDesc& frame = gif->Image;
        const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
        if (colours == nullptr) return false;
        std::vector<GifPixelType> line(static_cast<std::size_t>(std::max(frame.Width, 1)));
        for (int i = 0; i < frame.Height; ++i) {
            // A row is read even when it falls outside the screen: giflib gives the rows in order,
            // and leaving one out would shift those after it.
            if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) return false;
            const int y = frame.Top + FrameRow(i, frame.Height, frame.Interlace);
            if (y < 0 || y >= m_picture.height) continue;
            std::uint32_t* row = m_picture.row(y);
            for (int x = 0; x < frame.Width; ++x) {
                const int at = frame.Left + x;
                const int index = line[static_cast<std::size_t>(x)];
                // NO_TRANSPARENT_COLOR is -1, which no index equals, so without a transparent
                // index each pixel is drawn.
                if (at >= m_picture.width || index == transparent) continue;
                std::uint32_t argb = 0xff000000;
                if (index < colours->ColorCount) {
                    const GifColorType& c = colours->Colors[index];
                    argb |= std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
                }
                row[at] = argb;
            }
        }
        return true;
    }

    // The frame's place cleared to transparent.
    void clear(const GifImageDesc& frame) {
        // A frame may reach past the screen. One that lies wholly outside leaves the loops with
        // nothing to do.
        const int right = std::min(m_picture.width, frame.Left + frame.Width);
        const int bottom = std::min(m_picture.height, frame.Top + frame.Height);
        for (int y = frame.Top; y < bottom; ++y)
            for (int x = frame.Left; x < right; ++x) m_picture.row(y)[x] = 0;
    }

    const Picture& picture() const { return m_picture; }
    void restore(Picture kept) { m_picture = std::move(kept); }

private:
    Picture m_picture;
};

// Past a frame's data without decoding it (a frame of no pixels).
bool SkipFrameData(GifFileType* gif) {
    int codeSize = 0;
    GifByteType* block = nullptr;
    // The compressed sub-blocks are read until giflib gives a null block, which leaves the file at
    // the next record.
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK) return false;
    while (block != nullptr)
        if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
    return true;
}

// The frame's number as the reasons say it, from 1.
std::string FrameName(int frames) {
    // `frames` counts those already finished, so 2 gives "its frame 3".
    return frames == 0 ? "its first frame" : "its frame " + std::to_string(frames + 1);
}

// Past a bound that is not the screen's size: too many frames, say.
Failure TooManyFailure(std::string why) { return {kTooLargeFile, std::move(why)}; }

}  // namespace

DecodeResult DecodeGifPicture(std::span<const char> file, int maxSide, std::int64_t maxPixels) {
    const std::string_view content(file.data(), file.size());
    const PixelSize size = HeaderStatedSize(content, PictureFormat::Gif);
    if (!size.isValid()) return DamagedFailure("cut short in its header");
    const int width = size.width();
    const int height = size.height();
    // The product is taken in 64 bits, as 50000 x 50000 is already more than an int holds.
    if (width > maxSide || height > maxSide || std::int64_t{width} * height > maxPixels)
        return DecodedPicture::tooLarge(size);
    if (width == 0 || height == 0) return DamagedFailure("its screen is empty");
    // Each frame is kept as a whole screen, so the sum over the frames needs a bound too: 500
    // frames of 640x480 come to 153,600,000 pixels.
    const Result<GifBlocks> walked = WalkGifBlocks(content);
    if (!walked) return walked.failure();
    const GifBlocks& blocks = *walked;
    if (blocks.frames > kMaxGifFrames)
        return TooManyFailure(std::to_string(blocks.frames) + " frames, more than the " +
                              std::to_string(kMaxGifFrames) + " read");
    if (blocks.pixels > maxPixels)
        return TooManyFailure(std::to_string(blocks.frames) + " frames of " + std::to_string(blocks.pixels) +
                              " pixels in all, more than the " + std::to_string(maxPixels) + " read");

    // Declared before the handle, so that it is still there when the handle closes; giflib keeps a
    // pointer to it.
    MemoryInput input{file};
    int error = 0;
    const GifHandle gif(DGifOpen(&input, ReadFromMemory, &error));
    if (!gif) return DamagedFailure(GifError(error));
    Screen screen(width, height);
    DecodedPicture result;
    // Holds for the next image alone: a control extension fills it, the frame after it uses it,
    // and the end of the loop resets it.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    int frames = 0;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        // After the first frame a file may end without its trailer, or
        // with bytes that are no block: the frames before them are whole.
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK) {
            if (frames > 0) break;
            return DamagedFailure(GifError(gif->Error));
        }
        if (record == TERMINATE_RECORD_TYPE) break;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* data = nullptr;
            if (DGifGetExtension(gif.get(), &code, &data) != GIF_OK) return DamagedFailure(GifError(gif->Error));
            // data[0] is the length of the sub-block and its content starts at data + 1.
            if (code == GRAPHICS_EXT_FUNC_CODE && data != nullptr &&
                DGifExtensionToGCB(data[0], data + 1, &control) != GIF_OK)
                return DamagedFailure("a damaged control extension before " + FrameName(frames));
            // The remaining sub-blocks have to be read through, or the next record would be looked
            // for in the middle of them.
            while (data != nullptr)
                if (DGifGetExtensionNext(gif.get(), &data) != GIF_OK) return DamagedFailure(GifError(gif->Error));
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) != GIF_OK) return DamagedFailure(GifError(gif->Error));
        const GifImageDesc frame = gif->Image;
        if (frame.ColorMap == nullptr && gif->SColorMap == nullptr)
            return DamagedFailure(FrameName(frames) + " has no colour table");
        Picture kept;
        // Copied before the frame is drawn, and only for this disposal, since it costs another
        // whole screen.
        if (control.DisposalMode == DISPOSE_PREVIOUS) kept = screen.picture();
        // A frame of no pixels still counts and shows the screen as it stands, but its data must
        // be passed to reach the next record.
        const bool drawn = frame.Width <= 0 || frame.Height <= 0 ? SkipFrameData(gif.get())
                                                                 : screen.draw(gif.get(), control.TransparentColor);
        if (!drawn) return DamagedFailure(FrameName(frames) + ": " + GifError(gif->Error));
        const int delay = DelayMs(control.DelayTime);
        if (frames == 0) {
            // A copy, because the screen goes on changing with the later frames.
            result.picture = screen.picture();
            result.delayMs = delay;
        } else {
            result.laterFrames.push_back({screen.picture(), delay});
        }
        ++frames;
        if (control.DisposalMode == DISPOSE_BACKGROUND) screen.clear(frame);
        if (control.DisposalMode == DISPOSE_PREVIOUS) screen.restore(std::move(kept));
        // Without this a frame that has no control extension would take over the transparency,
        // delay and disposal of the one before.
        control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }
    result.size = size;
    return result;
}

std::uint64_t GifDecodingBytes(std::span<const char> file) {
    const std::string_view content(file.data(), file.size());
    const PixelSize size = HeaderStatedSize(content, PictureFormat::Gif);
    const Result<GifBlocks> blocks = WalkGifBlocks(content);
    if (!size.isValid() || !FitsDecoderLimit(size) || !blocks || blocks->frames > kMaxGifFrames ||
        blocks->pixels > kMaxDecodedPixels)
        return 0;
    const auto screen = static_cast<std::uint64_t>(std::int64_t{size.width()} * size.height());
    // Four bytes a pixel, with two screens beyond the frames: 100x50 with 3 frames gives 4 * 5000
    // * 5 = 100000.
    return 4 * screen * static_cast<std::uint64_t>(blocks->frames + 2);
}

}  // namespace dw
