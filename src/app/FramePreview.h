#pragma once
// The frames window beside the main one: the strip of the entry's frames
// (a thumbnail each, the current one marked; a click chooses one) and the
// play preview, the frame the session plays at 1:1 and x2 (as on the
// device). It ticks the session on the window's clock while it plays.
#include <QTimer>
#include <QWidget>
#include <vector>

#include "bitmap/PictureEntry.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace dw {

class Session;

// The thumbnails, left to right; a click chooses that frame.
class FrameStrip : public QWidget {
public:
    FrameStrip(QWidget* parent, Session& session);
    void showFrames(const std::vector<Frame>& frames, std::size_t current);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The frame at x, or the count when none.
    std::size_t frameAt(int x) const;

    Session& m_session;
    std::vector<Bitmap> m_frames;
    std::size_t m_current = 0;
    int m_zoom = 1;
};

class FramePreview : public QWidget {
public:
    FramePreview(QWidget* owner, Session& session);
    // The strip anew, when the window is open.
    void refresh();
    // Opens the window beside its owner.
    void open();
    // Shows the frame played and keeps ticking until the session stops playing.
    void showFrame(const Bitmap& frame);

private:
    void tick();

    Session& m_session;
    FrameStrip* m_strip = nullptr;
    QSpinBox* m_rate = nullptr;        // frames a second, for frames without a delay or all of them
    QCheckBox* m_ownDelays = nullptr;  // each frame's own delay where it has one
    QLabel* m_actual = nullptr;
    QLabel* m_doubled = nullptr;
    QTimer m_timer;
};

}  // namespace dw
