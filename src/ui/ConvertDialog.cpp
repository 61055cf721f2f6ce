#include "ui/ConvertDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

#include "import/MonoConversion.h"
#include "ui/SurfaceView.h"

namespace dw {

namespace {

constexpr int kDefaultThreshold = 128;
// The size the dialog is centred with, before it is fitted to the picture.
constexpr QSize kInitialClientSize(400, 272);
// The client area keeps the top row's controls (they end at x = 396) and
// holds the buttons and the check box (they end at y = h + 75) with a margin.
constexpr int kMinimumClientWidth = 400;
constexpr int kRightMargin = 2;
constexpr int kClientHeightBelowPicture = 80;

const QString kNotMonoText = QStringLiteral("This is not a 1-bpp bitmap");
const QString kResetText = QStringLiteral("please convert the image first :");
constexpr int kNotMonoWidth = 124;
constexpr int kResetWidth = 160;

// The controls have fixed pixel sizes, so a large desktop font is shrunk
// until the top row's texts fit their labels.
QFont FittingFont(QFont font) {
    constexpr double kSmallestPoints = 6.0;
    const auto fits = [](const QFont& f) {
        const QFontMetrics metrics(f);
        return metrics.horizontalAdvance(kNotMonoText) <= kNotMonoWidth &&
               metrics.horizontalAdvance(kResetText) <= kResetWidth;
    };
    while (!fits(font)) {
        if (font.pixelSize() > 0) {
            if (font.pixelSize() <= 8) break;
            font.setPixelSize(font.pixelSize() - 1);
        } else {
            if (font.pointSizeF() <= kSmallestPoints) break;
            font.setPointSizeF(font.pointSizeF() - 0.5);
        }
    }
    return font;
}

// The left edge of the "1 bpp" column, and the top edge of the button row.
int MonoColumnX(int w) { return w + 8; }
int ButtonRowY(int h) { return h + 54; }

QLabel* MakeCaption(const QString& text, QWidget* parent) {
    auto* caption = new QLabel(text, parent);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    caption->setLineWidth(1);
    return caption;
}

SurfaceView* MakeBox(int w, int h, QWidget* parent) {
    // One pixel of frame on each side leaves a drawing area of w x h.
    auto* box = new SurfaceView(QSize(w + 2, h + 2), parent);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// Where the dialog starts: centred in the work area, never off its top-left.
QPoint CentredPosition(const QWidget* owner, QSize size) {
    const QScreen* screen =
        owner != nullptr && owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect area = screen->availableGeometry();
    const int x = (2 * area.left() + area.width() - size.width()) / 2;
    const int y = (2 * area.top() + area.height() - size.height()) / 2;
    return {std::max(0, x), std::max(0, y)};
}

}  // namespace

ConvertDialog::ConvertDialog(QWidget* owner, const ConvertRequest& request)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_batch(request.batch),
      m_fromClipboard(request.fromClipboard),
      m_batchThreshold(request.batchThreshold) {
    setWindowTitle(QStringLiteral("Convert to 1bpp bitmap"));
    setWindowIcon(owner != nullptr ? owner->windowIcon() : QGuiApplication::windowIcon());
    setWindowModality(Qt::ApplicationModal);
    setFont(FittingFont(font()));

    m_notMonoLabel = new QLabel(kNotMonoText, this);
    m_notMonoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_notMonoLabel->setGeometry(4, 8, kNotMonoWidth, 21);

    m_trackbar = new QSlider(Qt::Horizontal, this);
    m_trackbar->setGeometry(134, 6, 96, 20);
    m_trackbar->setTickPosition(QSlider::NoTicks);
    m_trackbar->setFocusPolicy(Qt::StrongFocus);
    m_trackbar->setRange(0, 255);
    m_trackbar->setValue(m_batch && m_batchThreshold >= 0 ? m_batchThreshold : kDefaultThreshold);

    m_resetLabel = new QLabel(kResetText, this);
    m_resetLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_resetLabel->setGeometry(236, 8, kResetWidth, 20);
    m_resetLabel->installEventFilter(this);

    const int w = request.picture.width();
    const int h = request.picture.height();
    m_originalCaption = MakeCaption(QStringLiteral("original"), this);
    m_originalBox = MakeBox(w, h, this);
    m_monoCaption = MakeCaption(QStringLiteral("1 bpp"), this);
    m_monoBox = MakeBox(w, h, this);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    if (m_batch) m_applyToNext = new QCheckBox(QStringLiteral("Apply to next images too"), this);

    move(CentredPosition(owner, kInitialClientSize));
    fitDialogToPicture(w, h);
    drawOriginalPreview(request.picture);

    // Tracking is on, so the "1 bpp" box follows the thumb while it is dragged.
    connect(m_trackbar, &QSlider::valueChanged, this, &ConvertDialog::updateMonoPreview);
    connect(m_ok, &QPushButton::clicked, this, &ConvertDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ConvertDialog::fitDialogToPicture(int w, int h) {
    m_originalCaption->setGeometry(4, 34, w + 2, 16);
    m_monoCaption->setGeometry(MonoColumnX(w), 34, w + 2, 16);
    m_originalBox->move(4, 50);
    m_monoBox->move(MonoColumnX(w), 50);
    m_ok->setGeometry(10, ButtonRowY(h), 40, 21);
    m_cancel->setGeometry(60, ButtonRowY(h), 60, 21);
    if (m_applyToNext != nullptr) m_applyToNext->setGeometry(180, h + 56, 210, 18);
    const int monoRight = MonoColumnX(w) + w + 2;
    setFixedSize(std::max(kMinimumClientWidth, monoRight + kRightMargin), h + kClientHeightBelowPicture);
}

void ConvertDialog::drawOriginalPreview(const QImage& picture) {
    m_originalBox->surface() = ComposeOriginal(picture);
    m_originalBox->showSurface();
    updateMonoPreview(m_trackbar->value());
}

void ConvertDialog::updateMonoPreview(int threshold) {
    DrawingSurface& box = m_monoBox->surface();
    box.clearSurface(ButtonFaceColour(), FillStyle::Solid);
    box.drawBitmapAt(MonoPreview(m_originalBox->surface(), threshold), 0, 0);
    m_monoBox->showSurface();
}

bool ConvertDialog::takeWithoutWaiting() {
    m_result = TakeMonoBitmap(m_originalBox->surface());
    if (m_result) return true;
    // The trackbar already stands at the remembered threshold.
    if (m_batch && m_batchThreshold >= 0 && !m_fromClipboard) {
        m_result = TakeMonoBitmap(m_monoBox->surface());
        return true;
    }
    return false;
}

void ConvertDialog::resetThreshold() {
    {
        const QSignalBlocker blocker(m_trackbar);
        m_trackbar->setValue(kDefaultThreshold);
    }
    updateMonoPreview(kDefaultThreshold);
}

void ConvertDialog::confirm() {
    if (m_applyToNext != nullptr && m_applyToNext->isChecked()) m_batchThreshold = m_trackbar->value();
    m_result = TakeMonoBitmap(m_monoBox->surface());
    accept();
}

bool ConvertDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_resetLabel) {
        const bool click = event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick;
        if (click && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            resetThreshold();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

ConvertOutcome RunConvertDialog(QWidget* owner, const ConvertRequest& request) {
    ConvertDialog dialog(owner, request);
    ConvertOutcome outcome;
    if (!dialog.takeWithoutWaiting()) {
        outcome.shown = true;
        dialog.exec();
    }
    outcome.result = dialog.result();
    outcome.batchThreshold = dialog.batchThreshold();
    return outcome;
}

}  // namespace dw
