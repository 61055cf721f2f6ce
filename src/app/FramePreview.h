#pragma once
// The play preview: the frame the session plays, at 1:1 and x2 (as on the
// device), in a small window of its own beside the main one; it ticks the
// session on the window's clock while it plays.
#include <QTimer>
#include <QWidget>

#include "bitmap/Bitmap.h"

class QLabel;

namespace dw {

class Session;

class FramePreview : public QWidget {
public:
    FramePreview(QWidget* owner, Session& session);
    // Shows the frame and keeps ticking until the session stops playing.
    void showFrame(const Bitmap& frame);

private:
    void tick();

    Session& m_session;
    QLabel* m_actual = nullptr;
    QLabel* m_doubled = nullptr;
    QTimer m_timer;
};

}  // namespace dw
