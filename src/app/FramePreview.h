#pragma once
// The frames in the main window: the strip under the canvas (a thumbnail
// each, the current one marked, a click chooses one; the rate of play
// beside it) and the play preview beside the canvas, the frame the session
// plays at 1:1 and x2 (as on the device). The preview ticks the session on
// the window's clock while it plays.
#include <QScrollArea>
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
    // Where the thumbnail of that frame stands.
    QRect place(std::size_t frame) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The frame at x, or the count when none.
    std::size_t frameAt(int x) const;

    Session& m_session;
    std::vector<QImage> m_thumbnails;
    QSize m_thumbnailSize;
    std::size_t m_current = 0;
};

// The row under the canvas: the strip, scrolling sideways when the frames
// need more room, and the rate of play.
class FrameRow : public QWidget {
public:
    FrameRow(QWidget* parent, Session& session);
    // Shown while the switch is on and the entry shown has several frames.
    void refresh();

private:
    Session& m_session;
    FrameStrip* m_strip = nullptr;
    QScrollArea* m_scroll = nullptr;
    QSpinBox* m_rate = nullptr;        // frames a second, for frames without a delay or all of them
    QCheckBox* m_ownDelays = nullptr;  // each frame's own delay where it has one
};

// Beside the canvas while the session plays; it scrolls rather than widen
// the window for a large frame.
class FramePreview : public QScrollArea {
public:
    FramePreview(QWidget* parent, Session& session);
    // Shows the frame played and keeps ticking until the session stops playing.
    void showFrame(const Bitmap& frame);

private:
    void tick();

    Session& m_session;
    QLabel* m_actual = nullptr;
    QLabel* m_doubled = nullptr;
    QTimer m_timer;
};

}  // namespace dw
