#include "canvas/DrawCanvas.h"

#include <algorithm>
#include <cstdint>

#include "bitmap/FileList.h"
#include "bitmap/PixelRows.h"
#include "codec/Rotation.h"

namespace dw {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Any zoom is accepted, so positions are worked out in 64 bits and pinned to a
// range far beyond any surface yet safe to pass on as int: a box or text
// that far out is off the surface either way.
int Pin(std::int64_t v) {
    constexpr std::int64_t kFar = std::int64_t{1} << 30;
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

void DrawBitmap(DrawingSurface& surface, const PackedBitmap& record, std::int64_t z) {
    // A zoom below 1 has no pixel size to draw at.
    if (z < 1) return;
    const int w = BitmapWidth(record);
    const int h = BitmapHeight(record);
    surface.drawBox(Pin(z - 1), Pin(z - 1), Pin(z * (w + 1) + 1), Pin(z * (h + 1) + 1), kGreen, kWhite);

    // The record's own rows, read only where they exist: a short record has
    // short or missing rows, which stay white.
    const PixelRows rows = ExpandSlot(record);
    // Pixels starting beyond the surface are never visited, so a huge zoom
    // costs nothing.
    const QSize size = surface.surfaceSize();
    const int lastColumn = static_cast<int>(std::min<std::int64_t>(w, (size.width() - 1) / z));
    const int lastRow = static_cast<int>(std::min<std::int64_t>(h, (size.height() - 1) / z));
    for (int i = 1; i <= lastRow; ++i) {
        for (int j = 1; j <= lastColumn; ++j) {
            if (!PixelSet(rows, i, j)) continue;
            if (z == 1) {
                surface.setPixel(j, i, WindowTextColour());
            } else {
                surface.drawBox(Pin(z * j), Pin(z * i), Pin(z * (j + 1)), Pin(z * (i + 1)), kBlack, kBlack);
            }
        }
    }
}

void Label(DrawingSurface& surface, std::int64_t x, std::int64_t y, const char* text) {
    surface.moveTo(Pin(x), Pin(y));
    surface.printText(QString::fromUtf8(text));
    surface.endLine();
}

void DrawFrames(DrawingSurface& surface, std::int64_t z) {
    surface.setPenStyle(PenStyle::Dotted);
    surface.drawBox(-1, -1, Pin(65 * z + 1), Pin(129 * z + 1), kRed, std::nullopt);
    surface.drawBox(-1, -1, Pin(85 * z + 1), Pin(49 * z + 1), kBlue, std::nullopt);
    surface.setPenStyle(PenStyle::Solid);

    surface.setForeground(kBlue);
    surface.setBackground(std::nullopt);
    Label(surface, 70 * z + 1, 49 * z + 1, "Gamebuino");
    Label(surface, 70 * z + 9, 49 * z + 17, "(84x48)");
    surface.setForeground(kRed);
    surface.setBackground(std::nullopt);
    Label(surface, 66 * z + 1, 89 * z + 1, "Arduboy");
    Label(surface, 66 * z + 1, 89 * z + 17, "(64x128)");
}

std::optional<std::string> DrawSingle(DrawingSurface& surface, const CanvasState& state) {
    surface.clearSurface(kWhite, FillStyle::DiagonalCrossHatch);
    const std::int64_t z = state.zoom;
    std::optional<std::string> status;
    if (!state.imageSlots.empty()) {
        // The canvas always shows the natural layout.
        const bool turned = state.formatIndex != 0;
        if (turned) RotateSlots(state.imageSlots, kToNatural);
        const Slot& first = state.imageSlots.front();
        // Slot 1 may hold a failure text after a batch, or nothing yet: then
        // there is no bitmap to show and the status keeps its text.
        const bool drawable = first.isBitmap();
        int w = 0, h = 0;
        if (drawable) {
            w = BitmapWidth(first.text);
            h = BitmapHeight(first.text);
            DrawBitmap(surface, first.text, z);
        }
        if (turned) RotateSlots(state.imageSlots, kToArduboy);
        if (drawable) status = SizeSummary(w, h, DataByteCount(state.imageSlots.front().text));
    }
    if (state.showFrames) DrawFrames(surface, z);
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
            const Slot& slot = state.imageSlots[static_cast<std::size_t>(i) - 1];
            if (slot.isFailure()) {
                surface.setForeground(kRed);
                surface.setBackground(kWhite);
                surface.printText(QString::fromUtf8(slot.text));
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
    surface.setPenWidth(1);
    const int entries = EntryCount(state.fileList);
    if (entries < 2) return DrawSingle(surface, state);
    // With no slots yet the canvas keeps its previous picture.
    if (state.imageSlots.empty()) return std::nullopt;
    DrawBatchListing(surface, state, entries);
    return std::nullopt;
}

}  // namespace dw
