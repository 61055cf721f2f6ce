/*
 * Turns a list of frames into the contents of a sheet PNG or an animated GIF, and derives the
 * names for such files. Both encoders return the finished bytes as a string or a failure that
 * names no file, and take the size from the first frame. The sheet is assembled as a row of padded
 * frames and gaps for the PNG encoder. The GIF is streamed through giflib, whose output callback
 * appends to the string, and is complete only once the giflib handle is closed.
 */
#include "export/FrameFiles.h"

#include <gif_lib.h>

#include <cstdint>
#include <optional>

#include "codec/Frames.h"
#include "export/PngFile.h"

namespace dw {

namespace {

// A frame's pixel as grey and alpha: 0 black, 255 white; alpha 0 masked out.
struct Shade {
    std::uint8_t grey = 255;
    bool opaque = true;
};

Shade ShadeAt(const Frame& frame, int x, int y) {
    // A mask bit that is off means transparent, whatever the picture holds there.
    if (frame.mask && !frame.mask->pixel(x, y)) return {255, false};
    return {static_cast<std::uint8_t>(frame.image.pixel(x, y) ? 0 : 255), true};
}

bool HasMask(const std::vector<Frame>& frames) {
    for (const Frame& frame : frames)
        if (frame.mask) return true;
    return false;
}

// The file part of a path without its last suffix: "sprites/hero.png" -> "hero".
std::string Stem(const std::string& picturePath) {
    const std::size_t slash = picturePath.find_last_of('/');
    std::string name = slash == std::string::npos ? picturePath : picturePath.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // Only the last suffix goes, so "hero.v2.png" gives "hero.v2"; a dot in first place is part of
    // the name, and ".png" stays as it is.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

std::string SheetStem(const std::string& picturePath) {
    const std::optional<SheetName> named = ReadSheetName(picturePath);
    // A name that already carries a frame size gives up its stem, so exporting "hero_16x24.png"
    // again does not add a second size.
    return named ? named->stem : Stem(picturePath);
}

// giflib's words for its error, or its number for one it has none for.
std::string GifReason(int code) {
    const char* said = GifErrorString(code);
    return said != nullptr ? said : "GIF error " + std::to_string(code);
}

Failure Unmade(std::string reason) { return Failure{{}, std::move(reason)}; }

// The giflib output callback: UserData is the string passed to EGifOpen, which must therefore
// outlive the handle. Returning the full count reports that everything was written.
int AppendGif(GifFileType* gif, const GifByteType* bytes, int count) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
    return count;
}

}  // namespace

Result<std::string> EncodeSheetPng(const std::vector<Frame>& frames, int spacing, int widest) {
    if (frames.empty()) return Unmade("no frames");
    const int w = frames.front().image.width();
    const int h = frames.front().image.height();
    // The spacing stands above and below, so it counts twice against the tallest bitmap allowed.
    if (h + 2 * spacing > kLargestBitmapSide)
        return Unmade("too tall with its spacing (" + std::to_string(h + 2 * spacing) + " rows)");
    // Each frame brings one gap and the last gap closes the row: 3 frames 16 wide with spacing 2
    // need 18 * 3 + 2 = 56 columns. Multiplied in 64 bits so that many frames cannot overflow it.
    const std::int64_t width = std::int64_t{w + spacing} * static_cast<std::int64_t>(frames.size()) + spacing;
    if (width > widest)
        return Unmade("too wide with its " + std::to_string(frames.size()) + " frames (" + std::to_string(width) +
                      " columns, more than the " + std::to_string(widest) + " read back)");
    // The frames side by side, each with the spacing above and below it, and
    // a white gap of the spacing before each and after the last.
    std::vector<Frame> sideBySide;
    const Frame gap{Bitmap(spacing, h + 2 * spacing)};
    for (const Frame& frame : frames) {
        // Skipped at spacing 0, where the gap would be a bitmap with no columns.
        if (spacing > 0) sideBySide.push_back(gap);
        Frame tall{Bitmap(w, h + 2 * spacing)};
        // Only a frame with a mask gets a padded one; the others stay opaque without it.
        if (frame.mask) tall.mask = Bitmap(w, h + 2 * spacing);
        for (int y = 0; y < h + 2 * spacing; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = y >= spacing && y < spacing + h;
                if (inside && frame.image.pixel(x, y - spacing)) tall.image.setPixel(x, y);
                // The rows above and below the frame get their mask bits set, so the spacing is
                // opaque white like the gaps between frames.
                if (tall.mask && (!inside || frame.mask->pixel(x, y - spacing))) tall.mask->setPixel(x, y);
            }
        sideBySide.push_back(std::move(tall));
    }
    if (spacing > 0) sideBySide.push_back(gap);
    const std::vector<std::uint8_t> png = EncodePngWithMask(sideBySide);
    return std::string(png.begin(), png.end());
}

Result<std::string> EncodeAnimatedGif(const std::vector<Frame>& frames) {
    if (frames.empty()) return Unmade("no frames");
    const int w = frames.front().image.width();
    const int h = frames.front().image.height();
    // Decided once for the whole animation: even a fully opaque frame must be cleared away if a
    // later one has transparent pixels.
    const bool alpha = HasMask(frames);
    // 0 black, 1 white, 2 the transparent index; two bits a pixel.
    const GifColorType colours[] = {{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {128, 128, 128}};
    std::string out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, AppendGif, &code);
    if (gif == nullptr) return Unmade(GifReason(code));
    // Asks for GIF89a, the version that has the extension blocks used below. It has to come before
    // the screen descriptor, when the version is written out.
    EGifSetGifVersion(gif, true);
    ColorMapObject* palette = GifMakeMapObject(4, colours);
    // From here on ok carries the state: after the first failure, the && keeps further writing
    // calls from running, so gif->Error still tells of that one.
    bool ok = palette != nullptr && EGifPutScreenDesc(gif, w, h, 8, 1, palette) == GIF_OK;
    // Loop for ever.
    const GifByteType loop[] = {1, 0, 0};
    // The loop block holds an id of 1 and then a 16-bit count, where 0 means without end.
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(w));
    for (const Frame& frame : frames) {
        // A frame of unknown delay shows for 1000 / 8 = 125 ms. GIF counts in hundredths of a
        // second, so the rounding below makes that 13.
        const int delayMs = frame.delayMs > 0 ? frame.delayMs : 1000 / kDefaultFramesPerSecond;
        // Each frame whole: a transparent pixel must not show the one before.
        GraphicsControlBlock control{alpha ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT, false, (delayMs + 5) / 10,
                                     alpha ? 2 : NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
        ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
        for (int y = 0; y < h && ok; ++y) {
            for (int x = 0; x < w; ++x) {
                const Shade shade = ShadeAt(frame, x, y);
                // Opacity is tested first, because a masked-out pixel also carries the grey of
                // white.
                line[static_cast<std::size_t>(x)] = !shade.opaque ? 2 : shade.grey == 0 ? 0 : 1;
            }
            ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
        }
    }
    // The first error is the one to tell.
    std::optional<Failure> failed;
    // Read before the handle is closed, since closing frees it.
    if (!ok) failed = Unmade(GifReason(gif->Error));
    // The screen descriptor took its own copy of the palette, so this one is freed whether or not
    // the writing succeeded.
    GifFreeMapObject(palette);
    // Closing also writes the end of the file, so it can fail by itself; that error is reported
    // only when there was none before. It runs on every path so the handle is not leaked.
    if (EGifCloseFile(gif, &code) != GIF_OK && !failed) failed = Unmade(GifReason(code));
    if (failed) return *failed;
    return out;
}

std::string SheetPngName(const std::string& picturePath, const std::vector<Frame>& frames, int spacing) {
    // Without frames there is no size to put in the name.
    if (frames.empty()) return SheetStem(picturePath) + ".png";
    const FrameGrid grid{frames.front().image.width(), frames.front().image.height(), spacing};
    return SheetNameOf(SheetStem(picturePath), grid) + ".png";
}

std::string AnimatedGifName(const std::string& picturePath) { return SheetStem(picturePath) + ".gif"; }

}  // namespace dw
