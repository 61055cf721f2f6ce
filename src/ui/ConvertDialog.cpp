#include "ui/ConvertDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <algorithm>

#include "import/BitmapPicture.h"
#include "import/QtPicture.h"
#include "picture/Conversion.h"
#include "picture/PictureGeometry.h"
#include "ui/SurfaceView.h"

namespace dw {

namespace {

// The size the dialog is centred with, before it is fitted to the picture.
constexpr QSize kInitialClientSize(424, 376);
// The client area keeps the top rows' controls (they end at x = 422) and
// holds the buttons and the check box (they end at y = h + 75 below the
// options) with a margin.
constexpr int kMinimumClientWidth = 424;
constexpr int kRightMargin = 2;
constexpr int kClientHeightBelowPicture = 80;
// Four rows of choices between the trackbar and the previews.
constexpr int kOptionRowsTop = 32;
constexpr int kOptionRowHeight = 26;
constexpr int kOptionsHeight = 4 * kOptionRowHeight;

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

// The left edge of the "1 bpp" column, the top of the captions, and the top
// edge of the button row, for previews of w x h screen pixels.
int MonoColumnX(int w) { return w + 8; }
int CaptionY() { return 34 + kOptionsHeight; }
int BoxY() { return 50 + kOptionsHeight; }
int ButtonRowY(int h) { return h + 54 + kOptionsHeight; }
int OptionRowY(int row) { return kOptionRowsTop + row * kOptionRowHeight; }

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

QLabel* MakeLabel(const QString& text, QRect geometry, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

QComboBox* MakeCombo(const QStringList& items, QRect geometry, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    combo->setGeometry(geometry);
    return combo;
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

// The combos list the choices in the order of their enums, the turns in
// steps of 90 degrees.

}  // namespace

ConvertDialog::ConvertDialog(QWidget* owner, const ConvertRequest& request)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_picture(request.picture) {
    ConversionSettings opening = request.settings;
    // A picture above 255 a side is never taken unscaled.
    if (!FitsBitmap(m_picture.width, m_picture.height) && opening.scale == ScaleFit::None)
        opening.scale = ScaleFit::Gamebuino;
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
    m_trackbar->setValue(std::clamp(opening.threshold, 0, 255));

    m_thresholdNumber = new QLabel(QString::number(m_trackbar->value()), this);
    m_thresholdNumber->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_thresholdNumber->setGeometry(232, 8, 24, 20);

    m_resetLabel = new QLabel(kResetText, this);
    m_resetLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_resetLabel->setGeometry(262, 8, kResetWidth, 20);
    m_resetLabel->installEventFilter(this);

    createOptionControls(request);
    showSettings(opening);

    m_originalCaption = MakeCaption(QStringLiteral("original"), this);
    m_monoCaption = MakeCaption(QStringLiteral("1 bpp"), this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    if (request.batch) m_applyToNext = new QCheckBox(QStringLiteral("Apply to next images too"), this);

    move(CentredPosition(owner, kInitialClientSize));
    prepareAndDraw();

    // Tracking is on, so the "1 bpp" box follows the thumb while it is dragged.
    connect(m_trackbar, &QSlider::valueChanged, this, &ConvertDialog::updateMonoPreview);
    connect(m_dither, &QComboBox::currentIndexChanged, this, [this] { updateMonoPreview(m_trackbar->value()); });
    for (QComboBox* combo : {m_scale, m_rotate, m_background})
        connect(combo, &QComboBox::currentIndexChanged, this, &ConvertDialog::prepareAndDraw);
    for (QSpinBox* side : {m_scaleWidth, m_scaleHeight})
        connect(side, &QSpinBox::valueChanged, this, &ConvertDialog::prepareAndDraw);
    for (QCheckBox* flip : {m_flipHorizontal, m_flipVertical})
        connect(flip, &QCheckBox::toggled, this, &ConvertDialog::prepareAndDraw);
    connect(m_ok, &QPushButton::clicked, this, &ConvertDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ConvertDialog::createOptionControls(const ConvertRequest& request) {
    const int row0 = OptionRowY(0), row1 = OptionRowY(1), row2 = OptionRowY(2), row3 = OptionRowY(3);
    MakeLabel(QStringLiteral("Dither:"), {4, row0 + 3, 44, 18}, this);
    m_dither = MakeCombo({QStringLiteral("None"), QStringLiteral("Floyd–Steinberg"), QStringLiteral("Atkinson"),
                          QStringLiteral("Bayer 4x4"), QStringLiteral("Bayer 8x8")},
                         {50, row0, 130, 22}, this);
    MakeLabel(QStringLiteral("Scale:"), {190, row0 + 3, 40, 18}, this);
    m_scale = MakeCombo({QStringLiteral("None"), QStringLiteral("Fit Gamebuino 84x48"),
                         QStringLiteral("Fit Arduboy 128x64"), QStringLiteral("Width x height")},
                        {232, row0, 150, 22}, this);
    // "None" cannot hold a picture above 255 a side.
    if (!FitsBitmap(m_picture.width, m_picture.height))
        if (auto* model = qobject_cast<QStandardItemModel*>(m_scale->model())) model->item(0)->setEnabled(false);

    MakeLabel(QStringLiteral("Size:"), {4, row1 + 3, 44, 18}, this);
    m_scaleWidth = new QSpinBox(this);
    m_scaleWidth->setGeometry(50, row1, 56, 22);
    MakeLabel(QStringLiteral("x"), {110, row1 + 3, 8, 18}, this);
    m_scaleHeight = new QSpinBox(this);
    m_scaleHeight->setGeometry(120, row1, 56, 22);
    for (QSpinBox* side : {m_scaleWidth, m_scaleHeight}) side->setRange(1, kLargestBitmapSide);
    MakeLabel(QStringLiteral("Rotate:"), {190, row1 + 3, 40, 18}, this);
    m_rotate = MakeCombo({QStringLiteral("None"), QStringLiteral("90° clockwise"), QStringLiteral("180°"),
                          QStringLiteral("270° clockwise")},
                         {232, row1, 120, 22}, this);

    MakeLabel(QStringLiteral("Flip:"), {4, row2 + 3, 44, 18}, this);
    m_flipHorizontal = new QCheckBox(QStringLiteral("horizontally"), this);
    m_flipHorizontal->setGeometry(50, row2, 110, 22);
    m_flipVertical = new QCheckBox(QStringLiteral("vertically"), this);
    m_flipVertical->setGeometry(190, row2, 110, 22);

    MakeLabel(QStringLiteral("Transparent:"), {4, row3 + 3, 70, 18}, this);
    m_background = MakeCombo({QStringLiteral("Box colour"), QStringLiteral("White"), QStringLiteral("Black")},
                             {76, row3, 104, 22}, this);
    m_scaleLarge = new QCheckBox(QStringLiteral("Scale large pictures to fit"), this);
    m_scaleLarge->setGeometry(190, row3, 232, 22);
    m_scaleLarge->setChecked(request.scaleLargePictures);
}

void ConvertDialog::showSettings(const ConversionSettings& settings) {
    m_dither->setCurrentIndex(static_cast<int>(settings.dither));
    m_scale->setCurrentIndex(static_cast<int>(settings.scale));
    const PictureSize box = ScaleTarget(settings).value_or(PictureSize{84, 48});
    m_scaleWidth->setValue(box.width);
    m_scaleHeight->setValue(box.height);
    m_rotate->setCurrentIndex(settings.rotation / 90 % 4);  // 0, 90, 180, 270 degrees
    m_flipHorizontal->setChecked(settings.flipHorizontal);
    m_flipVertical->setChecked(settings.flipVertical);
    m_background->setCurrentIndex(static_cast<int>(settings.background));
}

ConversionSettings ConvertDialog::settings() const {
    ConversionSettings settings;
    settings.threshold = m_trackbar->value();
    settings.dither = static_cast<Dither>(m_dither->currentIndex());
    settings.scale = static_cast<ScaleFit>(m_scale->currentIndex());
    if (settings.scale == ScaleFit::Custom) {
        settings.scaleWidth = m_scaleWidth->value();
        settings.scaleHeight = m_scaleHeight->value();
    }
    settings.rotation = 90 * std::clamp(m_rotate->currentIndex(), 0, 3);
    settings.flipHorizontal = m_flipHorizontal->isChecked();
    settings.flipVertical = m_flipVertical->isChecked();
    settings.background = static_cast<Background>(m_background->currentIndex());
    return settings;
}

void ConvertDialog::prepareAndDraw() {
    const ConversionSettings chosen = settings();
    m_scaleWidth->setEnabled(chosen.scale == ScaleFit::Custom);
    m_scaleHeight->setEnabled(chosen.scale == ScaleFit::Custom);
    m_prepared = PreparePicture(m_picture, chosen);
    const int w = std::max(1, m_prepared.width);
    const int h = std::max(1, m_prepared.height);
    m_zoom = std::max(1, std::min(kPreviewSpace / w, kPreviewSpace / h));
    fitDialogToPicture(w * m_zoom, h * m_zoom);
    if (!m_prepared.isNull())
        m_originalBox->surface().drawPicture(ImageFromPicture(ScalePicture(m_prepared, w * m_zoom, h * m_zoom)));
    m_originalBox->showSurface();
    updateMonoPreview(m_trackbar->value());
}

void ConvertDialog::fitDialogToPicture(int w, int h) {
    // The boxes are made anew: a drawing area takes its size when it is made.
    delete m_originalBox;
    delete m_monoBox;
    m_originalBox = MakeBox(w, h, this);
    m_monoBox = MakeBox(w, h, this);
    m_originalBox->show();
    m_monoBox->show();
    m_originalCaption->setGeometry(4, CaptionY(), w + 2, 16);
    m_monoCaption->setGeometry(MonoColumnX(w), CaptionY(), w + 2, 16);
    m_originalBox->move(4, BoxY());
    m_monoBox->move(MonoColumnX(w), BoxY());
    m_ok->setGeometry(10, ButtonRowY(h), 40, 21);
    m_cancel->setGeometry(60, ButtonRowY(h), 60, 21);
    if (m_applyToNext != nullptr) m_applyToNext->setGeometry(180, ButtonRowY(h) + 2, 210, 18);
    const int monoRight = MonoColumnX(w) + w + 2;
    setFixedSize(std::max(kMinimumClientWidth, monoRight + kRightMargin),
                 h + kClientHeightBelowPicture + kOptionsHeight);
}

void ConvertDialog::updateMonoPreview(int threshold) {
    m_thresholdNumber->setText(QString::number(threshold));
    ConversionSettings chosen = settings();
    chosen.threshold = threshold;
    DrawingSurface& box = m_monoBox->surface();
    box.clearSurface(ButtonFaceColour(), FillStyle::Solid);
    const QImage bitmap = BitmapPicture(TakePrepared(m_prepared, chosen).bitmap, m_zoom);
    if (!bitmap.isNull()) box.drawPicture(bitmap);
    m_monoBox->showSurface();
}

void ConvertDialog::resetThreshold() {
    {
        const QSignalBlocker blocker(m_trackbar);
        m_trackbar->setValue(kDefaultThreshold);
    }
    updateMonoPreview(kDefaultThreshold);
}

void ConvertDialog::confirm() {
    ConversionRecord record = Convert(m_picture, settings());
    if (record.bitmap.isEmpty()) return;  // nothing to take: the dialog stays
    m_result = std::move(record);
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
    dialog.exec();
    ConvertOutcome outcome;
    outcome.result = dialog.result();
    outcome.settings = dialog.settings();
    outcome.applyToNext = outcome.result && dialog.applyToNext() != nullptr && dialog.applyToNext()->isChecked();
    outcome.scaleLargePictures = dialog.scaleLargePictures()->isChecked();
    return outcome;
}

}  // namespace dw
