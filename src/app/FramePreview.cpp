/*
 * Turns a bitmap's frames into a row of clickable thumbnails and shows the frame being played in
 * two sizes. The session holds the current frame and the player's state; the widgets keep only
 * images made from it. Clicks and rate changes go to the session, and the pictures change when
 * refresh or showFrame is called. Once showFrame has started the timer, the preview passes the
 * clock to the session on each tick until the player stops.
 */
#include "app/FramePreview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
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

// The default scaling of QImage is unsmoothed, so at zoom 2 each pixel becomes a sharp 2 x 2
// block.
QPixmap PixmapOf(const Bitmap& frame, int zoom) {
    return QPixmap::fromImage(ImageOf(frame).scaled(frame.width() * zoom, frame.height() * zoom));
}

// Shorter than a frame at the fastest rate the row offers: 60 a second gives about 16.7 ms each.
constexpr int kTickMs = 10;
// The box a thumbnail fits in: small frames zoomed up by whole steps, large
// ones scaled down, so that the row stays low under the canvas.
constexpr QSize kThumbnailBox(64, 40);
constexpr int kGap = 6;  // around and between thumbnails

// Both sides must be at least 1, since they divide. A 16 x 16 frame gets min(4, 2) = 2 and becomes
// 32 x 32; a 128 x 64 one gets 0 and is scaled down to 64 x 32.
QSize ThumbnailSize(int width, int height) {
    const int zoom = std::min(kThumbnailBox.width() / width, kThumbnailBox.height() / height);
    if (zoom >= 1) return {width * zoom, height * zoom};
    // A very flat frame would lose a side to rounding: 1000 x 10 scales to 64 x 0, which becomes
    // 64 x 1.
    return QSize(width, height).scaled(kThumbnailBox, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}  // namespace

FrameStrip::FrameStrip(QWidget* parent, Session& session) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("FrameStrip"));
}

void FrameStrip::showFrames(const std::vector<Frame>& frames, std::size_t current) {
    m_thumbnails.clear();
    m_current = current;
    // The first frame sets the size for the whole strip and the others are stretched to it, so
    // place and frameAt can count in equal steps.
    m_thumbnailSize =
        frames.empty() ? QSize() : ThumbnailSize(frames.front().image.width(), frames.front().image.height());
    for (const Frame& frame : frames)
        m_thumbnails.push_back(
            ImageOf(frame.image).scaled(m_thumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The scroll area does not resize the strip, so the strip must take its new width itself for
    // the scroll range to follow.
    resize(sizeHint());
    updateGeometry();
    update();
}

QSize FrameStrip::sizeHint() const {
    const auto count = static_cast<int>(m_thumbnails.size());
    return {kGap + count * (m_thumbnailSize.width() + kGap), m_thumbnailSize.height() + 2 * kGap};
}

QRect FrameStrip::place(std::size_t frame) const {
    return {kGap + static_cast<int>(frame) * (m_thumbnailSize.width() + kGap), kGap, m_thumbnailSize.width(),
            m_thumbnailSize.height()};
}

// The gap to the right of a thumbnail counts as part of it, and the height is ignored. With
// thumbnails 32 wide the step is 38, so x from 6 to 43 is frame 0 and 44 begins frame 1.
std::size_t FrameStrip::frameAt(int x) const {
    // Left of the first thumbnail the division would round towards zero and wrongly give frame 0.
    if (m_thumbnails.empty() || x < kGap) return m_thumbnails.size();
    const auto at = static_cast<std::size_t>((x - kGap) / (m_thumbnailSize.width() + kGap));
    return at < m_thumbnails.size() ? at : m_thumbnails.size();
}

void FrameStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (std::size_t f = 0; f < m_thumbnails.size(); ++f) {
        const QRect at = place(f);
        painter.drawImage(at, m_thumbnails[f]);
        // The current frame in red, the others in grey.
        painter.setPen(QPen(f == m_current ? QColor(220, 0, 0) : QColor(150, 150, 150), f == m_current ? 2 : 1));
        // Drawn outside the picture but within the gap, so a frame's line covers neither its own
        // pixels nor its neighbour's.
        painter.drawRect(at.adjusted(-2, -2, 1, 1));
    }
}

void FrameStrip::mousePressEvent(QMouseEvent* event) {
    const std::size_t frame = frameAt(event->position().toPoint().x());
    // The red mark does not move here; it follows when showFrames is next called with the new
    // current frame.
    if (frame < m_thumbnails.size()) m_session.chooseFrame(frame);
}

FrameRow::FrameRow(QWidget* parent, Session& session) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("FrameRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_strip = new FrameStrip(this, session);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("FrameStripScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(m_strip);
    m_scroll->setFocusPolicy(Qt::NoFocus);  // Page Up and Page Down choose from anywhere
    // As high as a thumbnail row and its scroll bar, never higher.
    const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_scroll->setFixedHeight(std::max(kThumbnailBox.height() + 2 * kGap + bar, m_scroll->minimumSizeHint().height()));
    m_scroll->setMinimumWidth(kThumbnailBox.width() + 2 * kGap);
    row->addWidget(m_scroll, 1);
    // The rate: one for all, or for the frames without a delay of their own.
    auto* rate = new QVBoxLayout;
    m_rate = new QSpinBox(this);
    m_rate->setObjectName(QStringLiteral("FramesPerSecond"));
    m_rate->setRange(1, 60);
    m_rate->setValue(session.state().player.framesPerSecond);
    m_rate->setSuffix(QStringLiteral(" fps"));
    m_rate->setToolTip(QStringLiteral("Frames a second when playing (Space)"));
    m_ownDelays = new QCheckBox(QStringLiteral("own delays"), this);
    m_ownDelays->setObjectName(QStringLiteral("OwnDelays"));
    m_ownDelays->setToolTip(QStringLiteral("Each frame's own delay where it has one"));
    m_ownDelays->setChecked(session.state().player.ownDelays);
    rate->addWidget(m_rate);
    rate->addWidget(m_ownDelays);
    row->addLayout(rate);
    // Either control sends both values, so the session gets the pair as it stands. Connected after
    // the starting values are set, so that building the row sends nothing back.
    const auto rateChanged = [this] { m_session.setPlaybackRate(m_rate->value(), m_ownDelays->isChecked()); };
    connect(m_rate, &QSpinBox::valueChanged, this, rateChanged);
    connect(m_ownDelays, &QCheckBox::toggled, this, rateChanged);
    setVisible(false);
}

void FrameRow::refresh() {
    // The test for one bitmap comes first, so the front slot is read only when it holds.
    const bool several = m_session.showsOneBitmap() && m_session.state().imageSlots.front().frames().size() > 1;
    setVisible(m_session.state().frameStripShown && several);
    // Also false while the window itself is hidden, and then no thumbnails are made.
    if (!isVisible()) return;
    const std::size_t current = m_session.currentFrame();
    m_strip->showFrames(m_session.state().imageSlots.front().frames(), current);
    // Must follow showFrames, which sets the thumbnail size and strip width used here. The margin
    // of one thumbnail's width around the centre also brings part of each neighbour into view.
    m_scroll->ensureVisible(m_strip->place(current).center().x(), 0, m_strip->place(current).width(), 0);
}

FramePreview::FramePreview(QWidget* parent, Session& session) : QScrollArea(parent), m_session(session) {
    setObjectName(QStringLiteral("FramePreview"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    auto* inside = new QWidget(this);
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    m_actual = new QLabel(inside);
    m_doubled = new QLabel(inside);
    m_actual->setObjectName(QStringLiteral("PreviewActual"));
    m_doubled->setObjectName(QStringLiteral("PreviewDoubled"));
    column->addWidget(m_actual, 0, Qt::AlignLeft);
    column->addWidget(m_doubled, 0, Qt::AlignLeft);
    column->addStretch();
    setWidget(inside);
    setVisible(false);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void FramePreview::showFrame(const Bitmap& frame) {
    m_actual->setPixmap(PixmapOf(frame, 1));
    m_doubled->setPixmap(PixmapOf(frame, 2));
    setVisible(true);
    // Starting a running timer would begin its interval again, so frequent frames could hold back
    // the tick.
    if (!m_timer.isActive()) m_timer.start();
}

// Stopping is noticed here rather than announced, so the preview hides at the first tick after
// play ends.
void FramePreview::tick() {
    if (!m_session.state().player.playing()) {
        m_timer.stop();
        setVisible(false);
        return;
    }
    m_session.playbackTick(ClockMs());
}

}  // namespace dw
