/*
 * Turns a picture into a 1-bpp bitmap in a modal dialog that redraws as the choices change. The
 * controls hold the state, and settings() reads them anew for each drawing and for the final
 * conversion. prepareAndDraw() makes m_prepared from m_picture when size, fit, turn, flip or
 * background changes; updateMonoPreview() makes the bitmap from m_prepared when threshold, dither
 * or tone changes. chooseView() gives both boxes one common view. RunConvertDialog() waits for the
 * dialog to close and gathers the outcome, whose result exists only if confirm() got a bitmap that
 * is not empty.
 */
#include "ui/ConvertDialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <algorithm>
#include <cmath>

#include "import/BitmapPicture.h"
#include "import/QtPicture.h"
#include "picture/Conversion.h"
#include "ui/PreviewBox.h"

namespace dw {

namespace {

QLabel* MakeCaption(const QString& text, QWidget* parent) {
    auto* caption = new QLabel(text, parent);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    caption->setLineWidth(1);
    return caption;
}

QComboBox* MakeCombo(const QStringList& items, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    return combo;
}

// A caption with its control, whose letter after "&" moves to it.
QLabel* AddRow(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control) {
    auto* label = new QLabel(caption, control->parentWidget());
    label->setBuddy(control);
    grid->addWidget(label, row, column);
    grid->addWidget(control, row, column + 1);
    return label;
}

// Falls back to the primary screen, which may itself be null, so both callers test the result.
const QScreen* ScreenOf(const QWidget* widget) {
    return widget != nullptr && widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
}

// No larger than the work area, nor smaller than the dialog's contents.
QSize FitScreen(const QWidget* dialog, QSize size) {
    // The lower bound comes last and so wins: on a screen smaller than the minimum size hint the
    // dialog sticks out rather than squeeze its contents.
    if (const QScreen* screen = ScreenOf(dialog)) size = size.boundedTo(screen->availableGeometry().size());
    return size.expandedTo(dialog->minimumSizeHint());
}

// Where the dialog starts: centred in the work area, never off its top-left.
QPoint CentredPosition(const QWidget* owner, QSize size) {
    const QScreen* screen = ScreenOf(owner);
    if (screen == nullptr) return {};
    const QRect area = screen->availableGeometry();
    // An area from 0 that is 1920 wide and a dialog of 600 give (0 + 1920 - 600) / 2 = 660. A
    // dialog wider than that area would give a negative x, which the return raises to 0.
    const int x = (2 * area.left() + area.width() - size.width()) / 2;
    const int y = (2 * area.top() + area.height() - size.height()) / 2;
    return {std::max(0, x), std::max(0, y)};
}

// The room a preview asks for: the picture zoomed by the largest whole
// factor within kPreviewSpace, or at its own size.
QSize PreferredRoom(int w, int h) {
    // 84x48 gives min(256 / 84, 256 / 48) = 3 and so a room of 252x144. A side above 256 divides
    // to 0, which the outer max turns into factor 1; the inner ones avoid dividing by zero for an
    // empty picture.
    const int zoom = std::max(1, std::min(kPreviewSpace / std::max(1, w), kPreviewSpace / std::max(1, h)));
    return {w * zoom, h * zoom};
}

// The combos list the choices in the order of their enums, the turns in
// steps of 90 degrees.

}  // namespace

QString ConvertDialogTitle(const ConvertRequest& request) {
    const QString title = QStringLiteral("Convert to 1bpp bitmap");
    // The path is a byte string in the file system's encoding, so decodeName() makes text of it
    // before the folder part is dropped.
    if (!request.batch || request.path.empty()) return title;
    const QString name = QFileInfo(QFile::decodeName(QByteArray::fromStdString(request.path))).fileName();
    return name + QStringLiteral(" \u2013 ") + title;
}

ConvertDialog::ConvertDialog(QWidget* owner, const ConvertRequest& request)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_picture(request.picture) {
    ConversionSettings opening = request.settings;
    // A picture above 255 a side is never taken unscaled.
    if (!FitsBitmap(m_picture.width, m_picture.height) && opening.scale == ScaleFit::None)
        opening.scale = ScaleFit::Gamebuino;
    setWindowTitle(ConvertDialogTitle(request));
    setWindowIcon(owner != nullptr ? owner->windowIcon() : QGuiApplication::windowIcon());
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(true);

    // Installed first, because the create methods add their rows through layout() and would find
    // null without it.
    auto* layout = new QVBoxLayout(this);
    createThresholdRow(opening);
    createOptionControls(request);
    createPreviews();
    showSettings(opening);

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    if (request.batch) {
        m_applyToNext = new QCheckBox(QStringLiteral("&Apply to next images too"), this);
        buttons->addWidget(m_applyToNext);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Drawn while still hidden, so prepareAndDraw() leaves the window size alone. It gives the
    // boxes their preferred room, which adjustSize() needs to find a fitting size.
    prepareAndDraw();
    adjustSize();
    resize(FitScreen(this, size()));
    move(CentredPosition(owner, size()));
    // The boxes may have changed size since prepareAndDraw() chose a view, and their resized
    // signal is not connected yet.
    chooseView();

    // Connected last, so that filling the controls above did not redraw the previews for each
    // value. This first group affects the bitmap alone and reuses m_prepared; the next ones change
    // the prepared picture itself. m_scaleLarge is in no group, as neither preview depends on it.
    connect(m_trackbar, &QSlider::valueChanged, this, &ConvertDialog::updateMonoPreview);
    connect(m_dither, &QComboBox::currentIndexChanged, this, &ConvertDialog::updateMonoPreview);
    for (QSpinBox* level : {m_brightness, m_contrast})
        connect(level, &QSpinBox::valueChanged, this, &ConvertDialog::updateMonoPreview);
    connect(m_gamma, &QDoubleSpinBox::valueChanged, this, &ConvertDialog::updateMonoPreview);
    for (QComboBox* combo : {m_scale, m_fit, m_rotate, m_background})
        connect(combo, &QComboBox::currentIndexChanged, this, &ConvertDialog::prepareAndDraw);
    for (QSpinBox* side : {m_scaleWidth, m_scaleHeight})
        connect(side, &QSpinBox::valueChanged, this, &ConvertDialog::prepareAndDraw);
    for (QCheckBox* flip : {m_flipHorizontal, m_flipVertical})
        connect(flip, &QCheckBox::toggled, this, &ConvertDialog::prepareAndDraw);
    for (PreviewBox* box : {m_originalBox, m_monoBox})
        connect(box, &PreviewBox::resized, this, &ConvertDialog::chooseView);
    connect(m_ok, &QPushButton::clicked, this, &ConvertDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ConvertDialog::createThresholdRow(const ConversionSettings& opening) {
    auto* row = new QHBoxLayout;
    m_notMonoLabel = new QLabel(QStringLiteral("This is not a 1-bpp bitmap"), this);
    m_trackbar = new QSlider(Qt::Horizontal, this);
    m_trackbar->setTickPosition(QSlider::NoTicks);
    m_trackbar->setFocusPolicy(Qt::StrongFocus);
    m_trackbar->setRange(0, 255);
    m_trackbar->setValue(std::clamp(opening.threshold, 0, 255));
    m_thresholdNumber = new QSpinBox(this);
    m_thresholdNumber->setRange(0, 255);
    m_thresholdNumber->setValue(m_trackbar->value());
    m_thresholdNumber->setAccessibleName(QStringLiteral("Threshold"));
    // Tracking is on, so the "1 bpp" box follows the thumb while it is dragged.
    connect(m_trackbar, &QSlider::valueChanged, m_thresholdNumber, &QSpinBox::setValue);
    // The two controls drive each other. This ends by itself, since setValue() with the value
    // already held emits nothing, but it needs equal ranges: a value one of them had to clamp
    // would come back changed.
    connect(m_thresholdNumber, &QSpinBox::valueChanged, m_trackbar, &QSlider::setValue);
    m_resetLabel = new QLabel(QStringLiteral("please convert the image first :"), this);
    // A QLabel has no clicked signal, so eventFilter() watches its mouse events instead.
    m_resetLabel->installEventFilter(this);
    row->addWidget(m_notMonoLabel);
    row->addWidget(m_trackbar, 1);
    row->addWidget(m_thresholdNumber);
    row->addWidget(m_resetLabel);
    static_cast<QBoxLayout*>(layout())->addLayout(row);
}

// Makes a slider and number pair for one tone value, in the grid cells at column and column + 1.
// Returning the number is enough, because the connections carry the slider along. Both start at 0,
// which lies within the symmetric range, so they agree before a value is set.
QSpinBox* ConvertDialog::addLevel(QGridLayout* grid, int row, int column, const QString& caption) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    auto* number = new QSpinBox(this);
    slider->setRange(-kToneRange, kToneRange);
    number->setRange(-kToneRange, kToneRange);
    connect(slider, &QSlider::valueChanged, number, &QSpinBox::setValue);
    connect(number, &QSpinBox::valueChanged, slider, &QSlider::setValue);
    auto* pair = new QHBoxLayout;
    pair->addWidget(slider, 1);
    pair->addWidget(number);
    auto* label = new QLabel(caption, this);
    label->setBuddy(slider);
    grid->addWidget(label, row, column);
    grid->addLayout(pair, row, column + 1);
    return number;
}

void ConvertDialog::createOptionControls(const ConvertRequest& request) {
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // settings() casts the index straight to the enum and showSettings() casts it back, so an
    // entry added or moved here needs the same change in the enum. Scale, fit and background work
    // alike.
    m_dither = MakeCombo({QStringLiteral("None"), QStringLiteral("Floyd–Steinberg"), QStringLiteral("Atkinson"),
                          QStringLiteral("Bayer 4x4"), QStringLiteral("Bayer 8x8")},
                         this);
    AddRow(grid, 0, 0, QStringLiteral("&Dither:"), m_dither);
    // Disabling the first entry below keeps the user from choosing it but does not stop
    // setCurrentIndex(), which is why the constructor also replaces ScaleFit::None in the opening
    // settings.
    m_scale = MakeCombo({QStringLiteral("None"), QStringLiteral("Gamebuino 84x48"), QStringLiteral("Arduboy 128x64"),
                         QStringLiteral("Width x height")},
                        this);
    // "None" cannot hold a picture above 255 a side.
    if (!FitsBitmap(m_picture.width, m_picture.height))
        if (auto* model = qobject_cast<QStandardItemModel*>(m_scale->model())) model->item(0)->setEnabled(false);
    AddRow(grid, 0, 2, QStringLiteral("&Scale:"), m_scale);

    auto* size = new QWidget(this);
    auto* sides = new QHBoxLayout(size);
    sides->setContentsMargins(0, 0, 0, 0);
    m_scaleWidth = new QSpinBox(size);
    m_scaleHeight = new QSpinBox(size);
    for (QSpinBox* side : {m_scaleWidth, m_scaleHeight}) side->setRange(1, kLargestBitmapSide);
    sides->addWidget(m_scaleWidth);
    sides->addWidget(new QLabel(QStringLiteral("x"), size));
    sides->addWidget(m_scaleHeight);
    sides->addStretch(1);
    // AddRow() makes the container the label's buddy, but a plain QWidget takes no focus, so the
    // width field replaces it.
    AddRow(grid, 1, 0, QStringLiteral("Si&ze:"), size)->setBuddy(m_scaleWidth);
    m_fit = MakeCombo({QStringLiteral("Fit inside"), QStringLiteral("Fill and crop"), QStringLiteral("Stretch")}, this);
    AddRow(grid, 1, 2, QStringLiteral("&Fit:"), m_fit);

    m_rotate = MakeCombo({QStringLiteral("None"), QStringLiteral("90° clockwise"), QStringLiteral("180°"),
                          QStringLiteral("270° clockwise")},
                         this);
    AddRow(grid, 2, 0, QStringLiteral("&Rotate:"), m_rotate);
    auto* flips = new QWidget(this);
    auto* flipRow = new QHBoxLayout(flips);
    flipRow->setContentsMargins(0, 0, 0, 0);
    m_flipHorizontal = new QCheckBox(QStringLiteral("&horizontally"), flips);
    m_flipVertical = new QCheckBox(QStringLiteral("&vertically"), flips);
    flipRow->addWidget(m_flipHorizontal);
    flipRow->addWidget(m_flipVertical);
    flipRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Flip:"), this), 2, 2);
    grid->addWidget(flips, 2, 3);

    m_background = MakeCombo({QStringLiteral("Box colour"), QStringLiteral("White"), QStringLiteral("Black")}, this);
    AddRow(grid, 3, 0, QStringLiteral("&Transparent:"), m_background);
    m_scaleLarge = new QCheckBox(QStringLiteral("Scale &large pictures to fit"), this);
    // Comes from the request itself and not from its settings, so showSettings() and settings()
    // leave this box out.
    m_scaleLarge->setChecked(request.scaleLargePictures);
    grid->addWidget(m_scaleLarge, 3, 2, 1, 2);

    m_brightness = addLevel(grid, 4, 0, QStringLiteral("&Brightness:"));
    m_contrast = addLevel(grid, 4, 2, QStringLiteral("&Contrast:"));
    m_gamma = new QDoubleSpinBox(this);
    // The settings keep gamma in whole hundredths, the box shows the factor: 100 appears as 1.00.
    m_gamma->setRange(kSmallestGamma / 100.0, kLargestGamma / 100.0);
    m_gamma->setDecimals(2);
    m_gamma->setSingleStep(0.1);
    auto* gammaRow = new QHBoxLayout;
    gammaRow->addWidget(m_gamma);
    gammaRow->addStretch(1);
    auto* gammaLabel = new QLabel(QStringLiteral("&Gamma:"), this);
    gammaLabel->setBuddy(m_gamma);
    grid->addWidget(gammaLabel, 5, 0);
    grid->addLayout(gammaRow, 5, 1);
    static_cast<QBoxLayout*>(layout())->addLayout(grid);
}

void ConvertDialog::createPreviews() {
    auto* row = new QHBoxLayout;
    m_originalBox = new PreviewBox(this);
    m_monoBox = new PreviewBox(this);
    const std::pair<const char*, PreviewBox*> columns[] = {{"original", m_originalBox}, {"1 bpp", m_monoBox}};
    for (const auto& [caption, box] : columns) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->addWidget(MakeCaption(QString::fromLatin1(caption), this));
        column->addWidget(box, 1);
        row->addLayout(column, 1);
    }
    // This is the one row with a stretch in the dialog's layout, so added height goes to the
    // previews; the equal stretch of the columns shares the width evenly.
    static_cast<QBoxLayout*>(layout())->addLayout(row, 1);
}

void ConvertDialog::showSettings(const ConversionSettings& settings) {
    m_dither->setCurrentIndex(static_cast<int>(settings.dither));
    m_scale->setCurrentIndex(static_cast<int>(settings.scale));
    m_fit->setCurrentIndex(static_cast<int>(settings.fit));
    // When ScaleTarget() gives no size the fields start at 84 x 48, so they are filled if the user
    // turns to "Width x height" later.
    const PictureSize box = ScaleTarget(settings).value_or(PictureSize{84, 48});
    m_scaleWidth->setValue(box.width);
    m_scaleHeight->setValue(box.height);
    m_rotate->setCurrentIndex(settings.rotation / 90 % 4);  // 0, 90, 180, 270 degrees
    m_flipHorizontal->setChecked(settings.flipHorizontal);
    m_flipVertical->setChecked(settings.flipVertical);
    m_background->setCurrentIndex(static_cast<int>(settings.background));
    m_brightness->setValue(settings.brightness);
    m_contrast->setValue(settings.contrast);
    m_gamma->setValue(std::clamp(settings.gamma, kSmallestGamma, kLargestGamma) / 100.0);
}

ConversionSettings ConvertDialog::settings() const {
    ConversionSettings settings;
    settings.threshold = m_trackbar->value();
    settings.dither = static_cast<Dither>(m_dither->currentIndex());
    settings.scale = static_cast<ScaleFit>(m_scale->currentIndex());
    // The fields hold a size for the other scales too, but it has no say there, so the struct's
    // own defaults stay.
    if (settings.scale == ScaleFit::Custom) {
        settings.scaleWidth = m_scaleWidth->value();
        settings.scaleHeight = m_scaleHeight->value();
    }
    // An index of -1, a combo with nothing selected, counts as the first entry here and for the
    // rotation.
    settings.fit = static_cast<FitMode>(std::max(0, m_fit->currentIndex()));
    settings.rotation = 90 * std::clamp(m_rotate->currentIndex(), 0, 3);
    settings.flipHorizontal = m_flipHorizontal->isChecked();
    settings.flipVertical = m_flipVertical->isChecked();
    settings.background = static_cast<Background>(m_background->currentIndex());
    settings.brightness = m_brightness->value();
    settings.contrast = m_contrast->value();
    // Rounded, not cut off, because the product may fall just short: 1.15 * 100.0 is slightly
    // below 115 in a double, and a plain cast would store 114.
    settings.gamma = static_cast<int>(std::lround(m_gamma->value() * 100.0));
    return settings;
}

int ConvertDialog::zoom() const { return m_originalBox->view().zoom; }

void ConvertDialog::prepareAndDraw() {
    const ConversionSettings chosen = settings();
    m_scaleWidth->setEnabled(chosen.scale == ScaleFit::Custom);
    m_scaleHeight->setEnabled(chosen.scale == ScaleFit::Custom);
    m_fit->setEnabled(chosen.scale != ScaleFit::None);
    // Must precede the drawing, as the room, updateMonoPreview() and chooseView() all work from
    // the new m_prepared. Starting from m_picture again keeps the losses of earlier scalings from
    // adding up.
    m_prepared = PreparePicture(m_picture, chosen);
    const QSize room = PreferredRoom(m_prepared.width, m_prepared.height);
    m_originalBox->setPicture(m_prepared.isNull() ? QImage() : ImageFromPicture(m_prepared), room);
    updateMonoPreview();
    chooseView();
    // Skipped while hidden, when the constructor does the sizing. Expanding from the present size
    // means a smaller picture does not shrink the dialog. When growth resizes the boxes, their
    // signal brings chooseView() in again.
    if (isVisible()) {
        // Grown to show a larger result whole, within the screen.
        const QSize wanted = FitScreen(this, size().expandedTo(sizeHint()));
        if (wanted != size()) resize(wanted);
    }
}

void ConvertDialog::chooseView() {
    // The smaller box in each direction sets the room, since the common view must fit both. With
    // 300x200 and 299x200 the room is 299x200, and an 84x48 picture gets zoom min(3, 4) = 3.
    const QSize room = m_originalBox->contentsRect().size().boundedTo(m_monoBox->contentsRect().size());
    const PreviewView view = ChoosePreviewView(QSize(m_prepared.width, m_prepared.height), room);
    m_originalBox->setView(view);
    m_monoBox->setView(view);
}

// Skips PreparePicture(), so dragging the threshold repeats just the second half of the work. The
// size of m_prepared has not changed, so the view can stay.
void ConvertDialog::updateMonoPreview() {
    const QImage bitmap = BitmapPicture(TakePrepared(m_prepared, settings()).bitmap);
    m_monoBox->setPicture(bitmap, PreferredRoom(m_prepared.width, m_prepared.height));
}

// Setting the slider is enough: its signal updates the number and redraws the 1-bpp preview.
void ConvertDialog::resetThreshold() { m_trackbar->setValue(kDefaultThreshold); }

void ConvertDialog::confirm() {
    // Converts afresh from m_picture with the choices of this moment. m_result is filled before
    // accept() ends exec(), so the caller finds it there; after Cancel it stays empty.
    ConversionRecord record = Convert(m_picture, settings());
    if (record.bitmap.isEmpty()) return;  // nothing to take: the dialog stays
    m_result = std::move(record);
    accept();
}

bool ConvertDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_resetLabel) {
        // A fast second click arrives as a double-click event, so both types count. The type is
        // tested before the cast, as it tells that the event is a QMouseEvent.
        const bool click = event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick;
        if (click && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            resetThreshold();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The controls outlive exec(), so they can still be read once the dialog has closed. The settings
// and the large-picture choice are handed back after Cancel too, while applyToNext then is false.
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
