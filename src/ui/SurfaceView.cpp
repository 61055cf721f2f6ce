/*
 * Shows an off-screen image inside a sunken frame and turns Qt's mouse events into signals counted
 * in image pixels. The surface is kept at the widget's size less the frame, so painting is one
 * unscaled copy at the corner of the contents, and mouse positions are shifted back by that same
 * corner. Clicks come from the left button alone; a flag set by the double click and cleared by
 * the next release ties the two handlers together.
 */
#include "ui/SurfaceView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace dw {

namespace {
constexpr int kFrameWidth = 1;

QSize InnerSize(QSize outer) {
    // The floor at 0 keeps an outer size smaller than the frame from giving a negative size: a
    // width of 1 gives 0, not -1.
    return {std::max(0, outer.width() - 2 * kFrameWidth), std::max(0, outer.height() - 2 * kFrameWidth)};
}
}  // namespace

SurfaceView::SurfaceView(QSize outerSize, QWidget* parent) : QFrame(parent), m_surface(InnerSize(outerSize)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kFrameWidth);
    setFixedSize(outerSize);
    // The surface covers the whole inside, so nothing below it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceView::showSurface() { update(); }

// Surface pixel (0, 0) lies at widget pixel (1, 1), inside the frame, and update() counts in
// widget pixels.
void SurfaceView::showSurfaceArea(QRect area) { update(area.translated(contentsRect().topLeft())); }

void SurfaceView::setOuterSize(QSize outerSize) {
    if (outerSize == size()) return;
    setFixedSize(outerSize);
    m_surface.resize(InnerSize(outerSize));
}

void SurfaceView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), m_surface.image());
}

QPoint SurfaceView::surfacePixelOf(const QMouseEvent* event) const {
    return event->position().toPoint() - contentsRect().topLeft();
}

void SurfaceView::mousePressEvent(QMouseEvent* event) {
    emit pointerPressed(surfacePixelOf(event), event->button(), event->modifiers());
    event->accept();
}

void SurfaceView::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(surfacePixelOf(event), event->modifiers());
    event->accept();
}

void SurfaceView::leaveEvent(QEvent* event) {
    emit pointerLeft();
    QFrame::leaveEvent(event);
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event) {
    emit pointerReleased(surfacePixelOf(event), event->button(), event->modifiers());
    // Qt sends press, release, double click, release: the first release emits clicked(), the last
    // finds the flag set and emits none.
    const bool endsDoubleClick = std::exchange(m_releaseEndsDoubleClick, false);
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A release outside the widget takes the click back.
    if (!endsDoubleClick && rect().contains(event->position().toPoint())) emit clicked();
}

void SurfaceView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    m_releaseEndsDoubleClick = true;
    emit doubleClicked();
}

}  // namespace dw
