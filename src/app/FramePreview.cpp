#include "app/FramePreview.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/ActionTable.h"
#include "session/Session.h"

namespace dw {

namespace {

// Black pixels black on white, as the canvas shows the picture.
QImage ImageOf(const Bitmap& frame) {
    QImage image(frame.width(), frame.height(), QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) image.setPixel(x, y, frame.pixel(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
    return image;
}

QPixmap PixmapOf(const Bitmap& frame, int zoom) {
    return QPixmap::fromImage(ImageOf(frame).scaled(frame.width() * zoom, frame.height() * zoom));
}

constexpr int kTickMs = 10;
constexpr int kThumbnailRoom = 48;  // the largest side a thumbnail is zoomed up to
constexpr int kGap = 6;             // around and between thumbnails

}  // namespace

FrameStrip::FrameStrip(QWidget* parent, Session& session) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("FrameStrip"));
}

void FrameStrip::showFrames(const std::vector<Frame>& frames, std::size_t current) {
    m_frames.clear();
    for (const Frame& frame : frames) m_frames.push_back(frame.image);
    m_current = current;
    const int side = m_frames.empty() ? 1 : std::max(m_frames.front().width(), m_frames.front().height());
    m_zoom = std::max(1, kThumbnailRoom / std::max(side, 1));
    updateGeometry();
    update();
}

QSize FrameStrip::sizeHint() const {
    if (m_frames.empty()) return {kGap * 2, kGap * 2};
    const int w = m_frames.front().width() * m_zoom;
    const int h = m_frames.front().height() * m_zoom;
    return {kGap + static_cast<int>(m_frames.size()) * (w + kGap), h + 2 * kGap};
}

std::size_t FrameStrip::frameAt(int x) const {
    if (m_frames.empty() || x < kGap) return m_frames.size();
    const int step = m_frames.front().width() * m_zoom + kGap;
    const auto at = static_cast<std::size_t>((x - kGap) / step);
    return at < m_frames.size() ? at : m_frames.size();
}

void FrameStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (std::size_t f = 0; f < m_frames.size(); ++f) {
        const Bitmap& frame = m_frames[f];
        const QRect place(kGap + static_cast<int>(f) * (frame.width() * m_zoom + kGap), kGap, frame.width() * m_zoom,
                          frame.height() * m_zoom);
        painter.drawImage(place, ImageOf(frame));
        // The current frame in red, the others in grey.
        painter.setPen(QPen(f == m_current ? QColor(220, 0, 0) : QColor(150, 150, 150), f == m_current ? 2 : 1));
        painter.drawRect(place.adjusted(-2, -2, 1, 1));
    }
}

void FrameStrip::mousePressEvent(QMouseEvent* event) {
    const std::size_t frame = frameAt(event->position().toPoint().x());
    if (frame < m_frames.size()) m_session.chooseFrame(frame);
}

FramePreview::FramePreview(QWidget* owner, Session& session) : QWidget(owner, Qt::Tool), m_session(session) {
    setObjectName(QStringLiteral("FramePreview"));
    setWindowTitle(QStringLiteral("Frames"));
    auto* column = new QVBoxLayout(this);
    m_strip = new FrameStrip(this, session);
    column->addWidget(m_strip);
    auto* row = new QHBoxLayout;
    m_actual = new QLabel(this);
    m_doubled = new QLabel(this);
    m_actual->setObjectName(QStringLiteral("PreviewActual"));
    m_doubled->setObjectName(QStringLiteral("PreviewDoubled"));
    row->addWidget(m_actual, 0, Qt::AlignTop);
    row->addWidget(m_doubled, 0, Qt::AlignTop);
    row->addStretch();
    column->addLayout(row);
    // The rate: one for all, or for the frames without a delay of their own.
    auto* rate = new QHBoxLayout;
    m_rate = new QSpinBox(this);
    m_rate->setObjectName(QStringLiteral("FramesPerSecond"));
    m_rate->setRange(1, 60);
    m_rate->setValue(session.state().player.framesPerSecond);
    m_rate->setSuffix(QStringLiteral(" fps"));
    m_ownDelays = new QCheckBox(QStringLiteral("Each frame's own delay"), this);
    m_ownDelays->setObjectName(QStringLiteral("OwnDelays"));
    m_ownDelays->setChecked(session.state().player.ownDelays);
    rate->addWidget(m_rate);
    rate->addWidget(m_ownDelays);
    rate->addStretch();
    column->addLayout(rate);
    const auto rateChanged = [this] { m_session.setPlaybackRate(m_rate->value(), m_ownDelays->isChecked()); };
    connect(m_rate, &QSpinBox::valueChanged, this, rateChanged);
    connect(m_ownDelays, &QCheckBox::toggled, this, rateChanged);
    column->addStretch();
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void FramePreview::refresh() {
    if (!isVisible()) return;
    if (!m_session.showsOneBitmap()) {
        m_strip->showFrames({}, 0);
        return;
    }
    m_strip->showFrames(m_session.state().imageSlots.front().frames(), m_session.currentFrame());
    adjustSize();
}

void FramePreview::open() {
    if (!isVisible()) {
        // Beside the main window, to its right.
        move(parentWidget()->frameGeometry().topRight() + QPoint(8, 0));
        show();
    }
    refresh();
}

void FramePreview::showFrame(const Bitmap& frame) {
    m_actual->setPixmap(PixmapOf(frame, 1));
    m_doubled->setPixmap(PixmapOf(frame, 2));
    open();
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
