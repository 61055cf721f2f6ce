#include "canvas/DrawingSurface.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace dw {

namespace {

// 96 dots per inch, so the 8-point font has the same pixel size on every
// desktop and under the offscreen platform.
constexpr int kDotsPerMeter = 3780;
// The spacing of the diagonal cross-hatch.
constexpr int kHatchStep = 8;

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

Span Clip(std::int64_t begin, std::int64_t end, int limit) {
    const std::int64_t b = std::clamp<std::int64_t>(begin, 0, limit);
    const std::int64_t e = std::clamp<std::int64_t>(end, 0, limit);
    return {static_cast<int>(b), static_cast<int>(e)};
}

// Solid rectangle [x1, x2) x [y1, y2), clipped.
void Fill(QImage& image, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, quint32 value) {
    const Span xs = Clip(x1, x2, image.width());
    const Span ys = Clip(y1, y2, image.height());
    if (xs.empty() || ys.empty()) return;
    for (int y = ys.begin; y < ys.end; ++y) {
        quint32* line = reinterpret_cast<quint32*>(image.scanLine(y));
        std::fill(line + xs.begin, line + xs.end, value);
    }
}

// Dotted edges light every other pixel, counted from the surface origin, so
// two dotted lines on the same row or column share their dots.
void FillDotted(QImage& image, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, quint32 value) {
    const Span xs = Clip(x1, x2, image.width());
    const Span ys = Clip(y1, y2, image.height());
    if (xs.empty() || ys.empty()) return;
    for (int y = ys.begin; y < ys.end; ++y) {
        quint32* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = xs.begin; x < xs.end; ++x)
            if ((x + y) % 2 == 0) line[x] = value;
    }
}

// Text is measured on one fixed 96-dpi device, the same for every surface.
const QPaintDevice* MetricsDevice() {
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

void DrawingSurface::resize(QSize size) {
    if (size.width() <= 0 || size.height() <= 0) {
        m_image = QImage();
        return;
    }
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.setDotsPerMeterX(kDotsPerMeter);
    m_image.setDotsPerMeterY(kDotsPerMeter);
    m_image.fill(ButtonFaceColour());
}

void DrawingSurface::setForeground(std::optional<QColor> colour) { m_foreground = colour.value_or(WindowTextColour()); }

void DrawingSurface::setBackground(std::optional<QColor> colour) { m_background = colour.value_or(ButtonFaceColour()); }

void DrawingSurface::setPenWidth(int pixels) { m_penWidth = std::max(1, pixels); }

void DrawingSurface::setPenStyle(PenStyle style) { m_penStyle = style; }

void DrawingSurface::clearSurface(QColor colour, FillStyle fill) {
    m_textPos = QPoint(0, 0);
    if (m_image.isNull()) return;
    if (fill == FillStyle::Solid) {
        m_image.fill(Rgb(colour));
        return;
    }
    const quint32 line = Rgb(colour);
    m_image.fill(Rgb(m_background));
    for (int y = 0; y < m_image.height(); ++y) {
        quint32* row = reinterpret_cast<quint32*>(m_image.scanLine(y));
        for (int x = 0; x < m_image.width(); ++x)
            if ((x + y) % kHatchStep == 0 || (x - y) % kHatchStep == 0) row[x] = line;
    }
}

void DrawingSurface::drawBox(int x1, int y1, int x2, int y2, QColor outline, std::optional<QColor> fill) {
    if (m_image.isNull() || x2 <= x1 || y2 <= y1) return;
    // 64-bit, so neither x2 - 1 nor the pen's inner edge can overflow.
    const std::int64_t left = x1, top = y1, right = x2, bottom = y2;
    const std::int64_t pen = m_penWidth;
    if (fill) Fill(m_image, left + pen, top + pen, right - pen, bottom - pen, Rgb(*fill));
    const auto edge = m_penStyle == PenStyle::Dotted ? FillDotted : Fill;
    const quint32 value = Rgb(outline);
    // A wider pen grows inwards, so the box never reaches past its corners.
    edge(m_image, left, top, right, std::min(top + pen, bottom), value);
    edge(m_image, left, std::max(bottom - pen, top), right, bottom, value);
    edge(m_image, left, top, std::min(left + pen, right), bottom, value);
    edge(m_image, std::max(right - pen, left), top, right, bottom, value);
}

void DrawingSurface::setPixel(int x, int y, QColor colour) {
    if (!m_image.rect().contains(x, y)) return;
    reinterpret_cast<quint32*>(m_image.scanLine(y))[x] = Rgb(colour);
}

void DrawingSurface::moveTo(int x, int y) { m_textPos = QPoint(x, y); }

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
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.fillRect(QRect(m_textPos.x(), m_textPos.y(), advance, metrics.height()), m_background);
        painter.setPen(m_foreground);
        painter.drawText(QPoint(m_textPos.x(), m_textPos.y() + metrics.ascent()), text);
    }
    m_textPos.setX(static_cast<int>(std::min<std::int64_t>(x + advance, INT_MAX)));
}

void DrawingSurface::endLine() {
    const QFontMetrics metrics(SurfaceFont(), MetricsDevice());
    const std::int64_t y = static_cast<std::int64_t>(m_textPos.y()) + metrics.height() + std::max(0, metrics.leading());
    m_textPos = QPoint(0, static_cast<int>(std::min<std::int64_t>(y, INT_MAX)));
}

PixelBlock DrawingSurface::readSurfacePixels() const {
    PixelBlock block;
    if (m_image.isNull()) return block;
    block.width = m_image.width();
    block.height = m_image.height();
    block.pixels.reserve(static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height));
    for (int y = 0; y < block.height; ++y) {
        const quint32* line = reinterpret_cast<const quint32*>(m_image.constScanLine(y));
        for (int x = 0; x < block.width; ++x) block.pixels.push_back(line[x] & 0xFFFFFFu);
    }
    return block;
}

void DrawingSurface::writeSurfacePixels(const PixelBlock& block) {
    if (m_image.isNull() || block.width <= 0 || block.height <= 0) return;
    // A block of another size writes where the two overlap; pixels the block
    // lacks leave the surface as it is.
    const int width = std::min(block.width, m_image.width());
    const int height = std::min(block.height, m_image.height());
    const std::size_t stride = static_cast<std::size_t>(block.width);
    for (int y = 0; y < height; ++y) {
        quint32* line = reinterpret_cast<quint32*>(m_image.scanLine(y));
        const std::size_t start = static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = start + static_cast<std::size_t>(x);
            if (at >= block.pixels.size()) return;
            line[x] = 0xFF000000u | (block.pixels[at] & 0xFFFFFFu);
        }
    }
}

void DrawingSurface::copySurfaceRect(const DrawingSurface& source, int x1, int y1, int x2, int y2, int tx, int ty) {
    // A shallow copy: when the source is this surface, writing detaches and the
    // copy keeps the pixels as they were before.
    const QImage from = source.m_image;
    if (m_image.isNull() || from.isNull()) return;
    // Cut the rectangle to the source, move the target by the same amount,
    // then cut it to the target.
    std::int64_t sx1 = x1, sy1 = y1, sx2 = static_cast<std::int64_t>(x2) + 1, sy2 = static_cast<std::int64_t>(y2) + 1;
    std::int64_t dx = tx, dy = ty;
    if (sx1 < 0) {
        dx -= sx1;
        sx1 = 0;
    }
    if (sy1 < 0) {
        dy -= sy1;
        sy1 = 0;
    }
    sx2 = std::min<std::int64_t>(sx2, from.width());
    sy2 = std::min<std::int64_t>(sy2, from.height());
    if (dx < 0) {
        sx1 -= dx;
        dx = 0;
    }
    if (dy < 0) {
        sy1 -= dy;
        dy = 0;
    }
    sx2 = std::min<std::int64_t>(sx2, sx1 + (m_image.width() - dx));
    sy2 = std::min<std::int64_t>(sy2, sy1 + (m_image.height() - dy));
    if (sx2 <= sx1 || sy2 <= sy1) return;
    const std::size_t bytes = static_cast<std::size_t>(sx2 - sx1) * sizeof(quint32);
    for (std::int64_t y = sy1; y < sy2; ++y) {
        const quint32* in = reinterpret_cast<const quint32*>(from.constScanLine(static_cast<int>(y))) + sx1;
        quint32* out = reinterpret_cast<quint32*>(m_image.scanLine(static_cast<int>(dy + y - sy1))) + dx;
        std::memcpy(out, in, bytes);
    }
}

void DrawingSurface::drawBitmapAt(const DrawingSurface& bitmap, int x, int y) {
    const QSize size = bitmap.surfaceSize();
    copySurfaceRect(bitmap, 0, 0, size.width() - 1, size.height() - 1, x, y);
}

void DrawingSurface::drawPicture(const QImage& picture) {
    if (m_image.isNull() || picture.isNull()) return;
    QImage unscaled = picture;
    // Pixel for pixel, whatever density the picture was tagged with.
    if (unscaled.devicePixelRatio() != 1.0) unscaled.setDevicePixelRatio(1.0);
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(0, 0), unscaled);
}

}  // namespace dw
