#include "canvas/DrawCanvas.h"

#include <algorithm>
#include <cstdint>

#include "bitmap/FileList.h"
#include "bitmap/Text.h"
#include "canvas/OnionSkin.h"
#include "codec/FrameBytes.h"

namespace dw {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kFrameLine(255, 128, 0);

// Any zoom is accepted, so positions are worked out in 64 bits and pinned to a
// range far beyond any surface yet safe to pass on as int: a box or text
// that far out is off the surface either way.
int Pin(std::int64_t v) {
    constexpr std::int64_t kFar = std::int64_t{1} << 30;
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

// The formats of the record show the picture as it is, as they always have.
bool ShownAsItIs(const OutputSettings& output) { return LayoutOf(output.format).writesRecord && !output.invert; }

// Where the current frame is drawn: the picture holding it, and the frame's
// corner in bitmap pixels from the drawing's corner (the pictures side by
// side, or the one picture shown as it is).
struct DrawnFrame {
    std::size_t picture = 0;
    std::int64_t left = 0;
    int top = 0;
};
DrawnFrame CurrentFrameDrawn(const PictureEntry& entry, std::size_t currentFrame, bool asItIs) {
    if (entry.frames().empty()) return {};
    const std::optional<FramePlace> place = entry.placeOf(std::min(currentFrame, entry.frames().size() - 1));
    if (!place) return {};
    std::int64_t left = place->cell.left;
    for (std::size_t i = 0; i < place->picture && !asItIs; ++i) left += entry.pictures()[i].image.width();
    return {place->picture, left, place->cell.top};
}

// How the pixels of a format look: set pixels black on white, or lit
// pixels white on the black of an OLED screen.
struct Look {
    QColor inside = kWhite;
    QColor pixel = kBlack;
    bool windowText = true;  // at zoom 1 a pixel takes the window's text colour, as it always has
};

// The bitmap at (left, 0) in bitmap pixels; the outline is drawn by the caller.
void DrawPixels(DrawingSurface& surface, const Bitmap& bitmap, std::int64_t left, std::int64_t z, const Look& look) {
    // Pixel (x, y) covers the cell of the zoom's size at column left + x + 1
    // and row y + 1, counted in cells.
    const QColor colour = z == 1 && look.windowText ? WindowTextColour() : look.pixel;
    surface.drawScaledPixels(bitmap, z * (left + 1), z, z, colour);
}

// The outline of a w x h bitmap with its inside: the surface pixels it covers.
QRect OutlineRect(int w, int h, std::int64_t z) {
    return QRect(QPoint(Pin(z - 1), Pin(z - 1)), QPoint(Pin(z * (w + 1)), Pin(z * (h + 1))));
}

// The onion skin's pixels at (left, 0): a quarter of the way from the
// colour a clear pixel shows to the colour a set one shows (`setIsOne`:
// whether the format draws the set pixels or the others).
void DrawOnion(DrawingSurface& surface, const Bitmap& pixels, std::int64_t left, std::int64_t z, const Look& look,
               bool setIsOne) {
    const QColor one = look.windowText ? WindowTextColour() : look.pixel;
    const QColor set = setIsOne ? one : look.inside;
    const QColor clear = setIsOne ? look.inside : one;
    const auto blend = [](int from, int to) { return (3 * from + to) / 4; };
    const Look faint{
        look.inside,
        QColor(blend(clear.red(), set.red()), blend(clear.green(), set.green()), blend(clear.blue(), set.blue())),
        false};
    DrawPixels(surface, pixels, left, z, faint);
}

void DrawOutline(DrawingSurface& surface, int w, int h, std::int64_t z, const Look& look) {
    const QRect box = OutlineRect(w, h, z);
    surface.drawBox(box.left(), box.top(), box.right() + 1, box.bottom() + 1, kGreen, look.inside);
}

// The width the entry is drawn across: its pictures side by side in the
// formats that draw them so, else the first.
int DrawnWidth(const PictureEntry& entry, bool asItIs, std::size_t shown) {
    if (asItIs) return entry.pictures()[shown].image.width();
    int width = 0;
    for (const Frame& picture : entry.pictures()) width += picture.image.width();
    return width;
}

// The picture `shown` alone, as it is.
void DrawBitmap(DrawingSurface& surface, const Bitmap& bitmap, std::size_t shown, std::int64_t z,
                const std::optional<OnionSkin>& onion) {
    // A zoom below 1 has no pixel size to draw at.
    if (z < 1) return;
    const Look look;
    DrawOutline(surface, bitmap.width(), bitmap.height(), z, look);
    DrawPixels(surface, bitmap, 0, z, look);
    if (onion && onion->picture == shown) DrawOnion(surface, onion->pixels, 0, z, look, true);
}

// Lines between the pixels of a w x h picture at (left, 0), in a grey that
// shows on white and on black.
void DrawPixelGrid(DrawingSurface& surface, std::int64_t left, int w, int h, std::int64_t z) {
    if (z < 4) return;
    surface.setPenStyle(PenStyle::Solid);
    const QColor grey(128, 128, 128);
    for (int x = 1; x < w; ++x)
        surface.drawBox(Pin(z * (left + x + 1)), Pin(z), Pin(z * (left + x + 1) + 1), Pin(z * (h + 1)), grey,
                        std::nullopt);
    for (int y = 1; y < h; ++y)
        surface.drawBox(Pin(z * (left + 1)), Pin(z * (y + 1)), Pin(z * (left + w + 1)), Pin(z * (y + 1) + 1), grey,
                        std::nullopt);
}

// The pixels the mask leaves out, as a checkerboard of two greys.
void DrawTransparent(DrawingSurface& surface, const Frame& picture, std::int64_t left, std::int64_t z) {
    if (!picture.mask) return;
    Bitmap transparent = Inverted(*picture.mask);
    surface.drawScaledChecker(transparent, z * (left + 1), z, z, QColor(204, 204, 204), QColor(153, 153, 153));
}

// Lines between the frames: pictures side by side, each cut by the grid.
void DrawFrameLines(DrawingSurface& surface, const std::vector<Frame>& pictures, const FrameGrid& grid,
                    std::int64_t z) {
    const bool several = pictures.size() > 1;
    if (!grid.isSet() && !several) return;
    surface.setPenStyle(PenStyle::Solid);
    std::int64_t left = 0;
    for (const Frame& picture : pictures) {
        const int w = picture.image.width();
        const int h = picture.image.height();
        if (grid.isSet()) {
            for (const FrameCell& cell : GridCells(w, h, grid))
                surface.drawBox(Pin(z * (left + cell.left + 1)), Pin(z * (cell.top + 1)),
                                Pin(z * (left + cell.left + cell.width + 1)), Pin(z * (cell.top + cell.height + 1)),
                                kFrameLine, std::nullopt);
        } else {
            surface.drawBox(Pin(z * (left + 1)), Pin(z), Pin(z * (left + w + 1)), Pin(z * (h + 1)), kFrameLine,
                            std::nullopt);
        }
        left += w;
    }
}

// A format other than the first two as its screen shows it: every picture
// of the entry side by side, the code's 1 bits drawn (lit white on black for
// the light formats), the frames it was cut into on top.
void DrawFormatted(DrawingSurface& surface, const PictureEntry& entry, const OutputSettings& output, std::int64_t z,
                   const std::optional<OnionSkin>& onion) {
    if (z < 1) return;
    const std::vector<Frame>& pictures = entry.pictures();
    const bool light = SwitchesOf(output.format, output.custom).lightIsOne;
    const bool setIsOne = BlackIsOne(SwitchesOf(output.format, output.custom), output.invert);
    Look look;
    if (light) look = {kBlack, kWhite, false};
    DrawOutline(surface, DrawnWidth(entry, false, 0), entry.image().height(), z, look);
    const bool masks = LayoutOf(output.format).sprites && output.mask != MaskMode::None;
    std::int64_t left = 0;
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        DrawPixels(surface, OnePixels(pictures[p], output), left, z, look);
        if (masks) DrawTransparent(surface, pictures[p], left, z);
        if (onion && onion->picture == p) DrawOnion(surface, onion->pixels, left, z, look, setIsOne);
        left += pictures[p].image.width();
    }
    if (LayoutOf(output.format).sprites) DrawFrameLines(surface, pictures, entry.grid(), z);
}

// The grid over the pictures and the selection over the current frame.
void DrawEditorMarks(DrawingSurface& surface, const CanvasState& state, bool asItIs, std::int64_t z) {
    if (z < 1) return;
    const std::vector<Frame>& pictures = state.imageSlots.front().pictures();
    const DrawnFrame current = CurrentFrameDrawn(state.imageSlots.front(), state.currentFrame, asItIs);
    const std::int64_t left = current.left;
    const std::int64_t top = current.top;
    if (state.pixelGrid) {
        if (asItIs) {
            const Bitmap& shown = pictures[current.picture].image;
            DrawPixelGrid(surface, 0, shown.width(), shown.height(), z);
        } else {
            std::int64_t gridLeft = 0;
            for (const Frame& picture : pictures) {
                DrawPixelGrid(surface, gridLeft, picture.image.width(), picture.image.height(), z);
                gridLeft += picture.image.width();
            }
        }
    }
    if (state.selection.isEmpty()) return;
    const QRect s = state.selection;
    surface.setPenStyle(PenStyle::Dotted);
    surface.drawBox(Pin(z * (left + s.x() + 1)), Pin(z * (top + s.y() + 1)), Pin(z * (left + s.x() + s.width() + 1)),
                    Pin(z * (top + s.y() + s.height() + 1)), kFrameLine, std::nullopt);
    surface.setPenStyle(PenStyle::Solid);
}

void Label(DrawingSurface& surface, std::int64_t x, std::int64_t y, const char* text) {
    surface.moveTo(Pin(x), Pin(y));
    surface.printText(QString::fromUtf8(text));
    surface.endLine();
}

// The display formats' screen, labelled with its size under it.
void DrawScreen(DrawingSurface& surface, std::int64_t z, int w, int h) {
    surface.setPenStyle(PenStyle::Dotted);
    surface.drawBox(-1, -1, Pin((w + 1) * z + 1), Pin((h + 1) * z + 1), kBlue, std::nullopt);
    surface.setPenStyle(PenStyle::Solid);
    surface.setForeground(kBlue);
    surface.setBackground(std::nullopt);
    const std::string label = "Screen (" + std::to_string(w) + "x" + std::to_string(h) + ")";
    Label(surface, 1, (h + 1) * z + 1, label.c_str());
}

void DrawConsoles(DrawingSurface& surface, std::int64_t z, bool landscape) {
    surface.setPenStyle(PenStyle::Dotted);
    if (landscape)
        surface.drawBox(-1, -1, Pin(129 * z + 1), Pin(65 * z + 1), kRed, std::nullopt);
    else
        surface.drawBox(-1, -1, Pin(65 * z + 1), Pin(129 * z + 1), kRed, std::nullopt);
    surface.drawBox(-1, -1, Pin(85 * z + 1), Pin(49 * z + 1), kBlue, std::nullopt);
    surface.setPenStyle(PenStyle::Solid);

    surface.setForeground(kBlue);
    surface.setBackground(std::nullopt);
    Label(surface, 70 * z + 1, 49 * z + 1, "Gamebuino");
    Label(surface, 70 * z + 9, 49 * z + 17, "(84x48)");
    surface.setForeground(kRed);
    surface.setBackground(std::nullopt);
    if (landscape) {
        Label(surface, 1, 65 * z + 1, "Arduboy (128x64)");  // under the frame, where every zoom shows it
        return;
    }
    Label(surface, 66 * z + 1, 89 * z + 1, "Arduboy");
    Label(surface, 66 * z + 1, 89 * z + 17, "(64x128)");
}

std::optional<std::string> DrawSingle(DrawingSurface& surface, const CanvasState& state) {
    const std::int64_t z = state.zoom;
    // Slot 1 may hold a failure text after a batch, or nothing yet: then
    // there is no bitmap to show and the status keeps its text.
    const bool bitmapShown = !state.imageSlots.empty() && state.imageSlots.front().hasFrames();
    const bool asItIs = ShownAsItIs(state.output);
    // The one picture the formats of the record show: the current frame's.
    const std::size_t shown =
        bitmapShown && asItIs ? CurrentFrameDrawn(state.imageSlots.front(), state.currentFrame, true).picture : 0;
    // The hatch is left out where the bitmap's outline goes at once.
    QRect covered;
    if (bitmapShown && z >= 1) {
        const PictureEntry& first = state.imageSlots.front();
        covered = OutlineRect(DrawnWidth(first, asItIs, shown), first.pictures()[shown].image.height(), z);
    }
    surface.clearSurface(kWhite, FillStyle::DiagonalCrossHatch, covered);
    std::optional<std::string> status;
    if (bitmapShown) {
        const PictureEntry& first = state.imageSlots.front();
        const std::string entry = Entry(state.fileList, 1);
        std::optional<OnionSkin> onion;
        if (state.onionSkin) onion = OnionSkinOf(first, state.currentFrame);
        if (asItIs)
            DrawBitmap(surface, first.pictures()[shown].image, shown, z, onion);
        else
            DrawFormatted(surface, first, state.output, z, onion);
        DrawEditorMarks(surface, state, asItIs, z);
        const CodeByteCount count = CountCodeBytes(first, entry, state.output);
        status = SizeSummary(first.image().width(), first.image().height(), static_cast<int>(count.bytes));
        if (count.uncompressed) *status += " (" + std::to_string(*count.uncompressed) + " uncompressed)";
    }
    if (state.showFrames) {
        const ScreenOutlines outlines = LayoutOf(state.output.format).outlines;
        if (outlines == ScreenOutlines::ChosenScreen)
            DrawScreen(surface, z, state.screenWidth, state.screenHeight);
        else
            DrawConsoles(surface, z, outlines == ScreenOutlines::ConsolesLandscape);
    }
    return status;
}

void DrawBatchListing(DrawingSurface& surface, const CanvasState& state, int entries) {
    surface.clearSurface(kWhite, FillStyle::Solid);
    surface.setForeground(kBlue);
    surface.setBackground(kWhite);
    surface.printText(QStringLiteral("Launching batch mode on %1 images :").arg(entries));
    surface.endLine();
    const int bottom = surface.surfaceSize().height();
    for (int i = 1; i <= entries; ++i) {
        // Lines below the surface would be clipped away entirely.
        if (surface.textPosition().y() >= bottom) break;
        surface.setForeground(kBlack);
        surface.setBackground(kWhite);
        surface.printText(QString::fromUtf8(ShortenPath(Entry(state.fileList, i))));
        surface.printText(QStringLiteral("  "));
        // A list naming more pictures than there are slots shows the extra
        // names with no outcome.
        if (static_cast<std::size_t>(i) <= state.imageSlots.size()) {
            const PictureEntry& slot = state.imageSlots[static_cast<std::size_t>(i) - 1];
            if (slot.isFailure()) {
                surface.setForeground(kRed);
                surface.setBackground(kWhite);
                surface.printText(QString::fromStdString(slot.failure()->text()));
            } else if (!slot.isEmpty()) {
                surface.setForeground(kGreen);
                surface.setBackground(kWhite);
                surface.printText(QStringLiteral("OK"));
            }
        }
        surface.endLine();
    }
}

}  // namespace

std::optional<std::string> DrawCanvas(DrawingSurface& surface, CanvasState state) {
    surface.setForeground(std::nullopt);
    surface.setBackground(std::nullopt);
    const int entries = EntryCount(state.fileList);
    if (entries < 2) return DrawSingle(surface, state);
    // With no slots yet the canvas keeps its previous picture.
    if (state.imageSlots.empty()) return std::nullopt;
    DrawBatchListing(surface, state, entries);
    return std::nullopt;
}

std::optional<CanvasPixel> CanvasPixelAt(const CanvasState& state, QPoint surfacePixel) {
    const std::int64_t z = state.zoom;
    if (EntryCount(state.fileList) > 1 || z < 1 || state.imageSlots.empty() || !state.imageSlots.front().hasFrames())
        return std::nullopt;
    const auto cell = [z](int v) { return static_cast<int>((v >= 0 ? v / z : (v - z + 1) / z) - 1); };
    const int x = cell(surfacePixel.x());
    const int y = cell(surfacePixel.y());
    const PictureEntry& first = state.imageSlots.front();
    const std::vector<Frame>& pictures = first.pictures();
    const bool asItIs = ShownAsItIs(state.output);
    const DrawnFrame current = CurrentFrameDrawn(first, state.currentFrame, asItIs);
    // The picture under the pointer: the one shown as it is, or of the
    // pictures side by side, the last past the right.
    std::size_t picture = asItIs ? current.picture : 0;
    int inPicture = x;
    while (!asItIs && picture + 1 < pictures.size() && inPicture >= pictures[picture].image.width()) {
        inPicture -= pictures[picture].image.width();
        ++picture;
    }
    return CanvasPixel{first.frameAt(picture, inPicture, y), Pin(x - current.left), Pin(std::int64_t{y} - current.top)};
}

QRect CanvasPixelArea(const CanvasState& state, QRect pixels) {
    const std::int64_t z = state.zoom;
    if (EntryCount(state.fileList) > 1 || z < 1 || pixels.isEmpty() || state.imageSlots.empty() ||
        !state.imageSlots.front().hasFrames())
        return {};
    const DrawnFrame current =
        CurrentFrameDrawn(state.imageSlots.front(), state.currentFrame, ShownAsItIs(state.output));
    const std::int64_t x = current.left + pixels.x() + 1;
    const std::int64_t y = current.top + pixels.y() + 1;
    return QRect(QPoint(Pin(z * x), Pin(z * y)),
                 QPoint(Pin(z * (x + pixels.width()) - 1), Pin(z * (y + pixels.height()) - 1)));
}

QSize CanvasContentSize(const CanvasState& state) {
    const std::int64_t z = std::max(state.zoom, 0);
    if (EntryCount(state.fileList) > 1 || z == 0) return {};
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (!state.imageSlots.empty() && state.imageSlots.front().hasFrames()) {
        // The widest drawing: the pictures of an entry side by side.
        const PictureEntry& first = state.imageSlots.front();
        std::int64_t w = first.image().width();
        std::int64_t framesWidth = 0;
        for (const Frame& picture : first.pictures()) framesWidth += picture.image.width();
        w = std::max(w, framesWidth);
        width = z * (w + 1) + 2;
        height = z * (first.image().height() + 1) + 2;
    }
    if (state.showFrames) {
        // The labels stand right of and below the frames' corners.
        constexpr int kLabelWidth = 110;
        constexpr int kLabelsHeight = 35;
        const bool landscape = LayoutOf(state.output.format).outlines == ScreenOutlines::ConsolesLandscape;
        const std::int64_t arduboyWidth = landscape ? 129 * z + 2 : 65 * z + 2;
        const std::int64_t arduboyHeight = landscape ? 65 * z + kLabelsHeight : 129 * z + 2;
        width = std::max({width, arduboyWidth, 85 * z + 2, 88 * z + kLabelWidth});
        height = std::max({height, arduboyHeight, 49 * z + kLabelsHeight, 89 * z + kLabelsHeight});
    }
    return {Pin(width), Pin(height)};
}

}  // namespace dw
