#include "canvas/DrawingSurface.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdint>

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
    // 64-bit, so neither x2 - 1 nor x1 + 1 can overflow.
    const std::int64_t left = x1, top = y1, right = x2, bottom = y2;
    if (fill) Fill(m_image, left + 1, top + 1, right - 1, bottom - 1, Rgb(*fill));
    const auto edge = m_penStyle == PenStyle::Dotted ? FillDotted : Fill;
    const quint32 value = Rgb(outline);
    edge(m_image, left, top, right, top + 1, value);
    edge(m_image, left, bottom - 1, right, bottom, value);
    edge(m_image, left, top, left + 1, bottom, value);
    edge(m_image, right - 1, top, right, bottom, value);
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
