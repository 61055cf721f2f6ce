#pragma once
// A graphic control: a framed widget that shows its DrawingSurface. Drawing
// goes to the surface; showSurface() repaints the widget once.
#include <QFrame>

#include "canvas/DrawingSurface.h"

namespace dw {

class SurfaceView : public QFrame {
    Q_OBJECT
public:
    // `outerSize` includes the one-pixel frame on each side, so the surface is
    // two pixels narrower and lower.
    SurfaceView(QSize outerSize, QWidget* parent = nullptr);

    DrawingSurface& surface() { return m_surface; }
    const DrawingSurface& surface() const { return m_surface; }
    void showSurface();
    // Repaints only this area of the surface.
    void showSurfaceArea(QRect area);
    // Grows or shrinks to `outerSize`, the surface with it (blank until drawn).
    void setOuterSize(QSize outerSize);

signals:
    // A double click reports clicked() for its first click, then doubleClicked().
    void clicked();
    void doubleClicked();
    // Every button's press, move and release at a pixel of the surface
    // (counted from its top-left corner, outside it too while a button is
    // held), and the pointer leaving the view.
    void pointerPressed(QPoint surfacePixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void pointerMoved(QPoint surfacePixel, Qt::KeyboardModifiers modifiers);
    void pointerReleased(QPoint surfacePixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPoint surfacePixelOf(const QMouseEvent* event) const;

    DrawingSurface m_surface;
    // The release that ends a double click is not a further click.
    bool m_releaseEndsDoubleClick = false;
};

}  // namespace dw
