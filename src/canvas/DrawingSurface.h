#pragma once
// The buffered raster every graphic control draws on: a QImage of exactly the
// control's drawing area, 8 bits per channel, painted with QPainter. Nothing
// drawn shows until the owning view repaints (ShowSurface).
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

#include "bitmap/Bitmap.h"
#include "bitmap/ConversionSettings.h"

namespace dw {

// The desktop colours the drawing relies on. The main window paints its face
// in the same grey, so previews and the canvas match it on every desktop.
inline QColor ButtonFaceColour() { return QColor::fromRgb(kFaceColour); }
inline QColor WindowTextColour() { return QColor(0, 0, 0); }

enum class PenStyle { Solid, Dotted };
enum class FillStyle { Solid, DiagonalCrossHatch };

class DrawingSurface {
public:
    explicit DrawingSurface(QSize size = {});

    const QImage& image() const { return m_image; }
    QSize surfaceSize() const { return m_image.size(); }
    // A new raster of this size in the button face; the colours, pen style
    // and text position stay.
    void resize(QSize size);

    void setForeground(std::optional<QColor> colour);  // nullopt: window text
    void setBackground(std::optional<QColor> colour);  // nullopt: button face
    void setPenStyle(PenStyle style);
    // Drawing changes only this area from now on (a null area: the whole
    // surface), so that a small change redraws only its part; a resize
    // clears it.
    void setClip(QRect area);
    QRect clip() const { return m_clip; }
    // Fills the whole surface; a hatch draws its lines in `colour` over the
    // background colour. The text position returns to (0, 0). A hatch
    // leaves out `covered` (surface pixels), which the caller paints over
    // at once.
    void clearSurface(QColor colour, FillStyle fill, QRect covered = {});
    // Outline along columns x1 and x2 - 1 and rows y1 and y2 - 1; the right
    // and bottom coordinates are exclusive. Clipped to the surface; a box
    // with x2 <= x1 or y2 <= y1 draws nothing.
    // Dotted outlines light the pixels whose x + y is even.
    void drawBox(int x1, int y1, int x2, int y2, QColor outline, std::optional<QColor> fill);
    void setPixel(int x, int y, QColor colour);
    // The same squares for the set pixels, each a checkerboard of four
    // quarters: `a` top left and bottom right, `b` the others (all `a` at a
    // scale of 1).
    void drawScaledChecker(const Bitmap& bitmap, std::int64_t left, std::int64_t top, std::int64_t scale, QColor a,
                           QColor b);
    // Each set pixel (x, y) of the bitmap as the square of `scale` x `scale`
    // surface pixels at (left + x * scale, top + y * scale), clipped; the
    // clear pixels leave the surface as it is. One fill a run of set pixels
    // and line, so a large zoomed bitmap redraws as the pointer moves.
    void drawScaledPixels(const Bitmap& bitmap, std::int64_t left, std::int64_t top, std::int64_t scale, QColor colour);
    void moveTo(int x, int y);
    // Foreground text on an opaque background, clipped; the position moves
    // to the end of the text. The font is an 8-point sans-serif at 96 dpi,
    // not antialiased.
    void printText(const QString& text);
    // x = 0, one line lower.
    void endLine();
    QPoint textPosition() const { return m_textPos; }

    // Draws a picture unscaled at (0, 0), its transparency blended over what
    // the surface holds.
    void drawPicture(const QImage& picture);

private:
    QImage m_image;
    QColor m_foreground;
    QColor m_background;
    PenStyle m_penStyle = PenStyle::Solid;
    QRect m_clip;
    QPoint m_textPos;
};

}  // namespace dw
