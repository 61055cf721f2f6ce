#include "app/FramePreview.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "app/ActionTable.h"
#include "session/Session.h"

namespace dw {

namespace {

// Black pixels black on white, as the canvas shows the picture.
QPixmap PixmapOf(const Bitmap& frame, int zoom) {
    QImage image(frame.width(), frame.height(), QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) image.setPixel(x, y, frame.pixel(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
    return QPixmap::fromImage(image.scaled(frame.width() * zoom, frame.height() * zoom));
}

constexpr int kTickMs = 10;

}  // namespace

FramePreview::FramePreview(QWidget* owner, Session& session) : QWidget(owner, Qt::Tool), m_session(session) {
    setObjectName(QStringLiteral("FramePreview"));
    setWindowTitle(QStringLiteral("Play"));
    auto* row = new QHBoxLayout(this);
    m_actual = new QLabel(this);
    m_doubled = new QLabel(this);
    m_actual->setObjectName(QStringLiteral("PreviewActual"));
    m_doubled->setObjectName(QStringLiteral("PreviewDoubled"));
    row->addWidget(m_actual, 0, Qt::AlignTop);
    row->addWidget(m_doubled, 0, Qt::AlignTop);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void FramePreview::showFrame(const Bitmap& frame) {
    m_actual->setPixmap(PixmapOf(frame, 1));
    m_doubled->setPixmap(PixmapOf(frame, 2));
    if (!isVisible()) {
        // Beside the main window, to its right.
        const QWidget* owner = parentWidget();
        move(owner->frameGeometry().topRight() + QPoint(8, 0));
        show();
    }
    if (!m_timer.isActive()) m_timer.start();
}

void FramePreview::tick() {
    if (!m_session.state().player.playing()) {
        m_timer.stop();
        return;
    }
    m_session.playbackTick(ClockMs());
}

}  // namespace dw
