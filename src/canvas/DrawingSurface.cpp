/*
 * Rasterizes boxes, zoomed bitmaps, checkers and text into one 32-bit image in memory. Shapes are
 * worked out in 64-bit half-open spans, cut to the clip by Columns and Rows, then written straight
 * into the scan lines; text and pictures go through a QPainter given the same clip. The clip stays
 * inside the image, and the raw writes rely on that. Colours, pen style and text position persist
 * between calls, so a caller sets them before the drawing they apply to.
 */
#include "canvas/DrawingSurface.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace dw {

namespace {

// 96 dots per inch, so the 8-point font has the same pixel size on every
// desktop and under the offscreen platform.
constexpr int kDotsPerMeter = 3780;
// The spacing of the diagonal cross-hatch.
constexpr int kHatchStep = 8;

// The alpha byte is forced to 0xFF, as Format_RGB32 expects, whatever alpha the colour carries:
// (255, 128, 0) becomes 0xFFFF8000.
quint32 Rgb(const QColor& colour) { return 0xFF000000u | (colour.rgb() & 0xFFFFFFu); }

QFont SurfaceFont() {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    // Text pixels are then exactly the foreground or the background colour.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A half-open span [begin, end) cut to [0, limit).
struct Span {
    int begin;
    int end;
    bool empty() const { return begin >= end; }
};

// [begin, end) cut to [low, high).
Span Clip(std::int64_t begin, std::int64_t end, int low, int high) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A span outside the range collapses onto its edge: [120, 130) cut to [0, 100)
    // gives [100, 100), which is empty.
    const std::int64_t b = std::clamp<std::int64_t>(begin, low, std::max(low, high));
    const std::int64_t e = std::clamp<std::int64_t>(end, low, std::max(low, high));
    return {static_cast<int>(b), static_cast<int>(e)};
}
// QRect::right() is the last column inside the rectangle, so one is added to get a half-open end;
// Rows does the same with bottom().
Span Columns(std::int64_t begin, std::int64_t end, const QRect& clip) {
    return Clip(begin, end, clip.left(), clip.right() + 1);
}
Span Rows(std::int64_t begin, std::int64_t end, const QRect& clip) {
    return Clip(begin, end, clip.top(), clip.bottom() + 1);
}

// Solid rectangle [x1, x2) x [y1, y2), clipped.
void Fill(QImage& image, const QRect& clip, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
          quint32 value) {
    const Span xs = Columns(x1, x2, clip);
    const Span ys = Rows(y1, y2, clip);
    if (xs.empty() || ys.empty()) return;
    for (int y = ys.begin; y < ys.end; ++y) {
        quint32* line = reinterpret_cast<quint32*>(image.scanLine(y));
        std::fill(line + xs.begin, line + xs.end, value);
    }
}

// Dotted edges light every other pixel, counted from the surface origin, so
// two dotted lines on the same row or column share their dots.
void FillDotted(QImage& image, const QRect& clip, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                quint32 value) {
    const Span xs = Columns(x1, x2, clip);
    const Span ys = Rows(y1, y2, clip);
    if (xs.empty() || ys.empty()) return;
    for (int y = ys.begin; y < ys.end; ++y) {
        quint32* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = xs.begin; x < xs.end; ++x)
            if ((x + y) % 2 == 0) line[x] = value;
    }
}

// Text is measured on one fixed 96-dpi device, the same for every surface.
const QPaintDevice* MetricsDevice() {
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // valid.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(kDotsPerMeter);
        image.setDotsPerMeterY(kDotsPerMeter);
        return image;
    }();
    return &device;
}

}  // namespace

DrawingSurface::DrawingSurface(QSize size) : m_foreground(WindowTextColour()), m_background(ButtonFaceColour()) {
    resize(size);
}

// The old drawing and clip are dropped, while colours, pen style and text position stay. A size
// without area leaves a null image and an empty clip, with which the drawing methods paint
// nothing.
void DrawingSurface::resize(QSize size) {
    if (size.width() <= 0 || size.height() <= 0) {
        m_image = QImage();
        m_clip = {};
        return;
    }
    m_image = QImage(size, QImage::Format_RGB32);
    // This density must match the one of MetricsDevice, or painted text would differ in size from
    // what printText and endLine measured.
    m_image.setDotsPerMeterX(kDotsPerMeter);
    m_image.setDotsPerMeterY(kDotsPerMeter);
    m_image.fill(ButtonFaceColour());
    m_clip = m_image.rect();
}

// A null area lifts the clip. One that lies wholly off the image gives an empty clip instead, and
// nothing is drawn until the clip changes.
void DrawingSurface::setClip(QRect area) { m_clip = area.isNull() ? m_image.rect() : area.intersected(m_image.rect()); }

void DrawingSurface::setForeground(std::optional<QColor> colour) { m_foreground = colour.value_or(WindowTextColour()); }

void DrawingSurface::setBackground(std::optional<QColor> colour) { m_background = colour.value_or(ButtonFaceColour()); }

void DrawingSurface::setPenStyle(PenStyle style) { m_penStyle = style; }

// For the hatch, `colour` is that of the lines and the current background shows between them.
// Pixels in `covered` are then left as they were, so the caller must paint them itself; a solid
// fill ignores `covered`.
void DrawingSurface::clearSurface(QColor colour, FillStyle fill, QRect covered) {
    m_textPos = QPoint(0, 0);
    if (m_image.isNull()) return;
    if (fill == FillStyle::Solid) {
        if (m_clip == m_image.rect())
            m_image.fill(Rgb(colour));
        else
            Fill(m_image, m_clip, m_clip.left(), m_clip.top(), m_clip.right() + 1, m_clip.bottom() + 1, Rgb(colour));
        return;
    }
    // The hatch repeats every kHatchStep rows: those rows are made once and
    // copied to the rows of the clip.
    const quint32 line = Rgb(colour);
    // The pattern rows span the whole image, not just the clip, so a column has the same index in
    // both.
    const int width = m_image.width();
    std::vector<quint32> pattern(static_cast<std::size_t>(kHatchStep) * static_cast<std::size_t>(width),
                                 Rgb(m_background));
    // Row 0 gets lines at x = 0, 8, 16 and row 1 at x = 1, 7, 9, 15. A negative x - y works too,
    // since -8 % 8 is 0.
    for (int y = 0; y < kHatchStep; ++y)
        for (int x = 0; x < width; ++x)
            if ((x + y) % kHatchStep == 0 || (x - y) % kHatchStep == 0)
                pattern[static_cast<std::size_t>(y * width + x)] = line;
    // Without this cut, the pieces left and right of `covered` could reach outside the clip.
    covered = covered.intersected(m_clip);
    const auto copy = [&](int y, int from, int to) {
        if (to > from)
            std::memcpy(reinterpret_cast<quint32*>(m_image.scanLine(y)) + from,
                        pattern.data() + static_cast<std::size_t>((y % kHatchStep) * width + from),
                        static_cast<std::size_t>(to - from) * sizeof(quint32));
    };
    const int left = m_clip.left();
    const int right = m_clip.right() + 1;
    for (int y = m_clip.top(); y <= m_clip.bottom(); ++y) {
        if (covered.isEmpty() || y < covered.top() || y > covered.bottom()) {
            copy(y, left, right);
        } else {
            copy(y, left, covered.left());
            copy(y, covered.right() + 1, right);
        }
    }
}

// The far corner is exclusive and the outline lies inside the box: (0, 0, 4, 3) has its edges on
// columns 0 and 3 and rows 0 and 2, leaving columns 1 and 2 of row 1 for the fill.
void DrawingSurface::drawBox(int x1, int y1, int x2, int y2, QColor outline, std::optional<QColor> fill) {
    if (m_image.isNull() || x2 <= x1 || y2 <= y1) return;
    // 64-bit, so neither x2 - 1 nor x1 + 1 can overflow.
    const std::int64_t left = x1, top = y1, right = x2, bottom = y2;
    // The fill stops short of the edges, so the gaps of a dotted outline keep what was drawn there
    // before.
    if (fill) Fill(m_image, m_clip, left + 1, top + 1, right - 1, bottom - 1, Rgb(*fill));
    const auto edge = m_penStyle == PenStyle::Dotted ? FillDotted : Fill;
    const quint32 value = Rgb(outline);
    edge(m_image, m_clip, left, top, right, top + 1, value);
    edge(m_image, m_clip, left, bottom - 1, right, bottom, value);
    edge(m_image, m_clip, left, top, left + 1, bottom, value);
    edge(m_image, m_clip, right - 1, top, right, bottom, value);
}

// Clear pixels are left untouched, so layers can be drawn over each other.
void DrawingSurface::drawScaledPixels(const Bitmap& bitmap, std::int64_t left, std::int64_t top, std::int64_t scale,
                                      QColor colour) {
    if (m_image.isNull() || scale < 1) return;
    const quint32 value = Rgb(colour);
    for (int y = 0; y < bitmap.height(); ++y) {
        const Span rows = Rows(top + y * scale, top + (y + 1) * scale, m_clip);
        if (rows.empty()) continue;
        const std::span<const std::uint8_t> pixels = bitmap.row(y);
        for (int x = 0; x < bitmap.width();) {
            if (pixels[static_cast<std::size_t>(x)] == 0) {
                ++x;
                continue;
            }
            const int runStart = x;
            while (x < bitmap.width() && pixels[static_cast<std::size_t>(x)] != 0) ++x;
            // A run of set pixels is filled as one span: with left 4 and scale 4, pixels 1 to 3
            // cover columns [8, 20). x already stands past the run, so skipping an empty span
            // still moves on.
            const Span columns = Columns(left + runStart * scale, left + x * scale, m_clip);
            if (columns.empty()) continue;
            for (int line = rows.begin; line < rows.end; ++line) {
                quint32* row = reinterpret_cast<quint32*>(m_image.scanLine(line));
                std::fill(row + columns.begin, row + columns.end, value);
            }
        }
    }
}

void DrawingSurface::drawScaledChecker(const Bitmap& bitmap, std::int64_t left, std::int64_t top, std::int64_t scale,
                                       QColor a, QColor b) {
    if (m_image.isNull() || scale < 1) return;
    const quint32 first = Rgb(a);
    const quint32 second = Rgb(b);
    // An odd scale gives uneven halves, 2 and 3 pixels for scale 5. At scale 1 the left half takes
    // the whole pixel and the right one is empty, so only `a` shows.
    const std::int64_t half = std::max<std::int64_t>(1, scale / 2);
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::int64_t cellTop = top + y * scale;
        const Span rows = Rows(cellTop, cellTop + scale, m_clip);
        if (rows.empty()) continue;
        for (int x = 0; x < bitmap.width(); ++x) {
            if (!bitmap.pixel(x, y)) continue;
            const std::int64_t cellLeft = left + x * scale;
            const Span leftHalf = Columns(cellLeft, cellLeft + half, m_clip);
            const Span rightHalf = Columns(cellLeft + half, cellLeft + scale, m_clip);
            for (int line = rows.begin; line < rows.end; ++line) {
                // The upper half of a cell runs `a`, `b` and the lower half `b`, `a`, which makes
                // a 2 x 2 checker in each set pixel.
                const bool upper = line - cellTop < half;
                quint32* row = reinterpret_cast<quint32*>(m_image.scanLine(line));
                std::fill(row + leftHalf.begin, row + std::max(leftHalf.begin, leftHalf.end), upper ? first : second);
                std::fill(row + rightHalf.begin, row + std::max(rightHalf.begin, rightHalf.end),
                          scale == 1 || !upper ? first : second);
            }
        }
    }
}

void DrawingSurface::setPixel(int x, int y, QColor colour) {
    // This test also covers a null image, whose clip contains no point.
    if (!m_clip.contains(x, y)) return;
    reinterpret_cast<quint32*>(m_image.scanLine(y))[x] = Rgb(colour);
}

void DrawingSurface::moveTo(int x, int y) { m_textPos = QPoint(x, y); }

// The text position is the top left corner of the text, not its baseline. It advances even when
// nothing is painted, so the text printed next lands in the same place either way.
void DrawingSurface::printText(const QString& text) {
    const QFont font = SurfaceFont();
    const QFontMetrics metrics(font, MetricsDevice());
    const int advance = metrics.horizontalAdvance(text);
    // Only text that reaches the surface is painted, so a far-off position
    // never overflows the painter's coordinates.
    const std::int64_t x = m_textPos.x(), y = m_textPos.y();
    const bool visible = x < m_image.width() && x + advance > 0 && y < m_image.height() && y + metrics.height() > 0;
    if (!m_image.isNull() && !text.isEmpty() && visible) {
        QPainter painter(&m_image);
        painter.setClipRect(m_clip);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        // The background box is painted each time, so after setBackground(std::nullopt) the text
        // stands on the button face colour, not on what was drawn below.
        painter.fillRect(QRect(m_textPos.x(), m_textPos.y(), advance, metrics.height()), m_background);
        painter.setPen(m_foreground);
        painter.drawText(QPoint(m_textPos.x(), m_textPos.y() + metrics.ascent()), text);
    }
    m_textPos.setX(static_cast<int>(std::min<std::int64_t>(x + advance, INT_MAX)));
}

// The next line starts at column 0, not at the column a moveTo chose. Negative leading is ignored,
// so lines never overlap.
void DrawingSurface::endLine() {
    const QFontMetrics metrics(SurfaceFont(), MetricsDevice());
    const std::int64_t y = static_cast<std::int64_t>(m_textPos.y()) + metrics.height() + std::max(0, metrics.leading());
    m_textPos = QPoint(0, static_cast<int>(std::min<std::int64_t>(y, INT_MAX)));
}

void DrawingSurface::drawPicture(const QImage& picture) {
    if (m_image.isNull() || picture.isNull()) return;
    // QImage shares its data until written to, so this copy is cheap and changing its ratio leaves
    // the caller's picture alone.
    QImage unscaled = picture;
    // Pixel for pixel, whatever density the picture was tagged with.
    if (unscaled.devicePixelRatio() != 1.0) unscaled.setDevicePixelRatio(1.0);
    QPainter painter(&m_image);
    painter.setClipRect(m_clip);
    // Transparent parts of the picture let the surface show through.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(0, 0), unscaled);
}

}  // namespace dw
