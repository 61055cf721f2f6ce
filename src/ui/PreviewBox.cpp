/*
 * Draws a framed part of a picture at a whole-number zoom, keeping the scaled image in m_shown so
 * that painting need not scale again. setPicture() and a changed view rebuild it through
 * makeShown(). A resize just emits a signal, leaving the owner to choose a new view.
 */
#include "ui/PreviewBox.h"

#include <QPainter>
#include <algorithm>

#include "canvas/DrawingSurface.h"

namespace dw {

namespace {
constexpr int kFrameWidth = 1;
// Small enough for any screen; the dialog opens larger when there is room.
constexpr QSize kSmallestRoom(48, 48);
}  // namespace

PreviewView ChoosePreviewView(QSize picture, QSize room) {
    // Sides and zoom are held at 1 or more to avoid dividing by zero. A 400x100 picture in 256x256
    // gets min(0, 2), raised to 1, and the part 256x100 from x = (400 - 256) / 2 = 72.
    const int w = std::max(1, picture.width());
    const int h = std::max(1, picture.height());
    const int zoom = std::max(1, std::min(room.width() / w, room.height() / h));
    const QSize part(std::min(w, std::max(1, room.width() / zoom)), std::min(h, std::max(1, room.height() / zoom)));
    return {zoom, QRect(QPoint((w - part.width()) / 2, (h - part.height()) / 2), part)};
}

PreviewBox::PreviewBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kFrameWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);
}

void PreviewBox::setPicture(const QImage& picture, QSize preferred) {
    m_picture = picture;
    // Spares the layout a new measurement when the wanted room is unchanged.
    if (preferred != m_preferred) {
        m_preferred = preferred;
        updateGeometry();
    }
    makeShown();
}

void PreviewBox::setView(const PreviewView& view) {
    if (view == m_view) return;
    m_view = view;
    makeShown();
}

void PreviewBox::makeShown() {
    // The view may still belong to a picture of another size, so its area is cut to this one. If
    // nothing is left, m_shown is null and just the background is painted.
    const QRect area = m_view.area.intersected(m_picture.rect());
    m_shown = area.isEmpty() ? QImage()
                             : m_picture.copy(area).scaled(area.size() * m_view.zoom, Qt::IgnoreAspectRatio,
                                                           Qt::FastTransformation);
    update();
}

QSize PreviewBox::sizeHint() const {
    const int frame = 2 * frameWidth();
    return m_preferred.expandedTo(kSmallestRoom) + QSize(frame, frame);
}

QSize PreviewBox::minimumSizeHint() const {
    const int frame = 2 * frameWidth();
    return kSmallestRoom + QSize(frame, frame);
}

void PreviewBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(inside, ButtonFaceColour());
    if (m_shown.isNull()) return;
    const QPoint corner(inside.left() + (inside.width() - m_shown.width()) / 2,
                        inside.top() + (inside.height() - m_shown.height()) / 2);
    painter.setClipRect(inside);
    painter.drawImage(corner, m_shown);
}

void PreviewBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    emit resized();
}

}  // namespace dw
