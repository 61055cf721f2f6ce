#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ConvertFixtures.h"
#include "import/QtPicture.h"
#include "picture/Conversion.h"
#include "ui/ConvertDialog.h"
#include "ui/SurfaceView.h"

using namespace dw::test;
using dw::ConvertDialog;

namespace {

// Acts on the dialog once its modal loop runs. A dialog that never ends, or
// one that should not have been shown, is closed by the watchdog, so a fault
// fails the test instead of hanging it.
class DialogDriver {
public:
    explicit DialogDriver(std::function<void(ConvertDialog&)> act) {
        m_step.setSingleShot(true);
        QObject::connect(&m_step, &QTimer::timeout, [this, act] {
            if (auto* dialog = qobject_cast<ConvertDialog*>(QApplication::activeModalWidget())) {
                m_acted = true;
                act(*dialog);
            }
        });
        m_step.start(0);
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_timedOut = true;
                modal->close();
            }
        });
        m_watchdog.start(5000);
    }
    bool acted() const { return m_acted; }
    bool timedOut() const { return m_timedOut; }

private:
    QTimer m_step;
    QTimer m_watchdog;
    bool m_acted = false;
    bool m_timedOut = false;
};

dw::ConvertRequest Request(const QImage& picture, bool batch = false, int threshold = 128) {
    dw::ConvertRequest request;
    request.picture = dw::PictureFromImage(picture);
    request.batch = batch;
    request.settings.threshold = threshold;
    return request;
}

QImage Gradient(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 17) % 256, (y * 29) % 256, (x * y) % 256));
    return image;
}

// What the "1 bpp" box shows, one pixel of each zoomed block, as a record:
// nullopt when a block holds anything but one pure black or white colour.
std::optional<dw::Bitmap> ShownBitmap(const ConvertDialog& dialog) {
    const QImage& shown = dialog.monoBox()->surface().image();
    const int zoom = dialog.zoom();
    const int w = shown.width() / zoom;
    const int h = shown.height() / zoom;
    QImage bitmap(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb first = shown.pixel(x * zoom, y * zoom);
            for (int dy = 0; dy < zoom; ++dy)
                for (int dx = 0; dx < zoom; ++dx)
                    if (shown.pixel(x * zoom + dx, y * zoom + dy) != first) return std::nullopt;
            bitmap.setPixel(x, y, first);
        }
    const dw::ConversionRecord record = dw::TakePrepared(dw::PictureFromImage(bitmap), {});
    if (!record.alreadyMono) return std::nullopt;
    return record.bitmap;
}

}  // namespace

Q_DECLARE_METATYPE(dw::ConversionSettings)

class ConvertDialogTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheRequest_data();
    void opensWithTheRequest();
    void applyToNext_data();
    void applyToNext();
    void endings_data();
    void endings();
    void previewEqualsOk_data();
    void previewEqualsOk();
    void previewFollowsTrackbar_data();
    void previewFollowsTrackbar();
    void resetLabel_data();
    void resetLabel();
    void largePictureNeedsAScale();
    void geometry_data();
    void geometry();
    void window();
};

void ConvertDialogTest::opensWithTheRequest_data() {
    QTest::addColumn<bool>("batch");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QByteArray>("record");  // OK pressed without moving the trackbar
    QTest::newRow("single picture at 128") << false << 128 << kStepsAt128;
    QTest::newRow("batch at 128") << true << 128 << kStepsAt128;
    QTest::newRow("batch at a remembered 90") << true << 90 << kStepsAt90;
}

void ConvertDialogTest::opensWithTheRequest() {
    QFETCH(bool, batch);
    QFETCH(int, threshold);
    QFETCH(QByteArray, record);
    int position = -1;
    QString number;
    bool hadCheckBox = false;
    DialogDriver driver([&](ConvertDialog& dialog) {
        position = dialog.trackbar()->value();
        number = dialog.thresholdNumber()->text();
        hadCheckBox = dialog.applyToNext() != nullptr;
        dialog.okButton()->click();
    });
    const dw::ConvertOutcome outcome = dw::RunConvertDialog(nullptr, Request(GreySteps(), batch, threshold));
    QVERIFY(driver.acted());
    QVERIFY(!driver.timedOut());
    QCOMPARE(position, threshold);
    QCOMPARE(number, QString::number(threshold));
    QCOMPARE(hadCheckBox, batch);
    QCOMPARE(Bytes(BitmapOf(outcome.result)), record);
    QCOMPARE(outcome.settings.threshold, threshold);
    QVERIFY(!outcome.applyToNext);
}

void ConvertDialogTest::applyToNext_data() {
    QTest::addColumn<bool>("tick");
    QTest::newRow("ticked") << true;
    QTest::newRow("not ticked") << false;
}

void ConvertDialogTest::applyToNext() {
    QFETCH(bool, tick);
    DialogDriver driver([&](ConvertDialog& dialog) {
        dialog.trackbar()->setValue(90);
        dialog.ditherCombo()->setCurrentIndex(2);
        dialog.applyToNext()->setChecked(tick);
        dialog.okButton()->click();
    });
    const dw::ConvertOutcome outcome = dw::RunConvertDialog(nullptr, Request(GreySteps(), true));
    QVERIFY(driver.acted());
    QCOMPARE(outcome.applyToNext, tick);
    QCOMPARE(outcome.settings.threshold, 90);
    QCOMPARE(outcome.settings.dither, dw::Dither::Atkinson);
}

void ConvertDialogTest::endings_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
}

// Ticked at 90 first: a cancelled dialog gives nothing to remember.
void ConvertDialogTest::endings() {
    QFETCH(int, way);
    DialogDriver driver([&](ConvertDialog& dialog) {
        dialog.trackbar()->setValue(90);
        dialog.applyToNext()->setChecked(true);
        if (way == 0) dialog.cancelButton()->click();
        if (way == 1) QTest::keyClick(&dialog, Qt::Key_Escape);
        if (way == 2) dialog.close();
    });
    const dw::ConvertOutcome outcome = dw::RunConvertDialog(nullptr, Request(GreySteps(), true));
    QVERIFY(driver.acted());
    QVERIFY(!driver.timedOut());
    QCOMPARE(Bytes(BitmapOf(outcome.result)), QByteArray("none"));
    QVERIFY(!outcome.applyToNext);
}

// What the "1 bpp" box shows is what OK gives, and OK gives the one
// conversion function's bitmap.
void ConvertDialogTest::previewEqualsOk_data() {
    QTest::addColumn<dw::ConversionSettings>("settings");
    QTest::addColumn<QImage>("picture");
    const struct {
        const char* name;
        dw::Dither dither;
    } methods[] = {{"none", dw::Dither::None},
                   {"Floyd-Steinberg", dw::Dither::FloydSteinberg},
                   {"Atkinson", dw::Dither::Atkinson},
                   {"Bayer 4x4", dw::Dither::Bayer4},
                   {"Bayer 8x8", dw::Dither::Bayer8}};
    for (const auto& m : methods) {
        for (const int threshold : {90, 128, 200}) {
            dw::ConversionSettings settings;
            settings.dither = m.dither;
            settings.threshold = threshold;
            QTest::addRow("%s at %d", m.name, threshold) << settings << Gradient(37, 23);
        }
        dw::ConversionSettings turned;
        turned.dither = m.dither;
        turned.rotation = 90;
        turned.flipHorizontal = true;
        turned.scale = dw::ScaleFit::Gamebuino;
        turned.background = dw::Background::Black;
        QImage translucent = Gradient(300, 120);
        translucent.setPixel(5, 5, qRgba(0, 0, 0, 0));
        QTest::addRow("%s, turned, flipped and scaled", m.name) << turned << translucent;
    }
}

void ConvertDialogTest::previewEqualsOk() {
    QFETCH(dw::ConversionSettings, settings);
    QFETCH(QImage, picture);
    dw::ConvertRequest request = Request(picture);
    request.settings = settings;
    std::optional<dw::Bitmap> shown;
    DialogDriver driver([&](ConvertDialog& dialog) {
        QVERIFY(dialog.settings() == settings);
        shown = ShownBitmap(dialog);
        dialog.okButton()->click();
    });
    const dw::ConvertOutcome outcome = dw::RunConvertDialog(nullptr, request);
    QVERIFY(driver.acted());
    QVERIFY(shown.has_value());
    QCOMPARE(Bytes(BitmapOf(outcome.result)), Bytes(shown));
    QCOMPARE(Bytes(BitmapOf(outcome.result)), Bytes(dw::Convert(dw::PictureFromImage(picture), settings).bitmap));
    QVERIFY(outcome.settings == settings);
}

void ConvertDialogTest::previewFollowsTrackbar_data() {
    QTest::addColumn<bool>("dragging");
    QTest::newRow("value set") << false;
    QTest::newRow("thumb dragged") << true;
}

void ConvertDialogTest::previewFollowsTrackbar() {
    QFETCH(bool, dragging);
    ConvertDialog dialog(nullptr, Request(GreySteps()));
    QCOMPARE(Bytes(ShownBitmap(dialog)), kStepsAt128);
    for (const auto& [position, record] : {std::pair{200, kStepsAt200}, std::pair{90, kStepsAt90}}) {
        if (dragging) {
            dialog.trackbar()->setSliderDown(true);
            dialog.trackbar()->setSliderPosition(position);
        } else {
            dialog.trackbar()->setValue(position);
        }
        QCOMPARE(Bytes(ShownBitmap(dialog)), record);
        QCOMPARE(dialog.thresholdNumber()->text(), QString::number(position));
    }
    // The "original" box is never thresholded: four greys, 64 times enlarged.
    const QImage& original = dialog.originalBox()->surface().image();
    QCOMPARE(dialog.zoom(), 64);
    QCOMPARE(original.size(), QSize(256, 64));
    for (int x = 0; x < 4; ++x) QCOMPARE(original.pixel(x * 64 + 63, 63), GreySteps().pixel(x, 0));
}

void ConvertDialogTest::resetLabel_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("click") << false;
    QTest::newRow("double click") << true;
}

void ConvertDialogTest::resetLabel() {
    QFETCH(bool, doubleClick);
    ConvertDialog dialog(nullptr, Request(GreySteps()));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.trackbar()->setValue(200);
    QCOMPARE(Bytes(ShownBitmap(dialog)), kStepsAt200);
    if (doubleClick)
        QTest::mouseDClick(dialog.resetLabel(), Qt::LeftButton);
    else
        QTest::mouseClick(dialog.resetLabel(), Qt::LeftButton);
    QCOMPARE(dialog.trackbar()->value(), 128);
    QCOMPARE(dialog.thresholdNumber()->text(), QString("128"));
    QCOMPARE(Bytes(ShownBitmap(dialog)), kStepsAt128);
}

// A picture above 255 a side cannot be taken unscaled.
void ConvertDialogTest::largePictureNeedsAScale() {
    dw::ConvertRequest request = Request(Gradient(400, 300));
    request.settings.scale = dw::ScaleFit::Arduboy;
    ConvertDialog dialog(nullptr, request);
    auto* model = qobject_cast<QStandardItemModel*>(dialog.scaleCombo()->model());
    QVERIFY(model != nullptr);
    QVERIFY(!model->item(0)->isEnabled());
    QCOMPARE(dialog.scaleCombo()->currentIndex(), 2);
    QCOMPARE(dialog.zoom(), 3);  // 85x64 into 256
    QCOMPARE(dialog.monoBox()->surface().surfaceSize(), QSize(255, 192));
    // Width and height of one's own.
    dialog.scaleCombo()->setCurrentIndex(3);
    QVERIFY(dialog.scaleWidth()->isEnabled());
    dialog.scaleWidth()->setValue(40);
    dialog.scaleHeight()->setValue(40);
    QCOMPARE(dialog.originalBox()->surface().surfaceSize(), QSize(240, 180));  // 40x30, six times
}

void ConvertDialogTest::geometry_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("zoom");
    // The previews take at most 256 screen pixels a side; the options sit
    // in four rows of 26 pixels above them.
    QTest::newRow("1x1") << 1 << 1 << 256;
    QTest::newRow("10x10") << 10 << 10 << 25;
    QTest::newRow("16x16") << 16 << 16 << 16;
    QTest::newRow("200x3") << 200 << 3 << 1;
    QTest::newRow("128x64") << 128 << 64 << 2;
    QTest::newRow("255x255") << 255 << 255 << 1;
}

void ConvertDialogTest::geometry() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, zoom);
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(QColor(100, 100, 100));
    ConvertDialog dialog(nullptr, Request(picture, true));
    QCOMPARE(dialog.zoom(), zoom);
    const int sw = w * zoom;  // screen pixels
    const int sh = h * zoom;

    // Each box shows the picture at the zoom inside its one-pixel frame; the
    // "1 bpp" box stands right of the original, both on one row.
    const QRect original = dialog.originalBox()->geometry();
    const QRect mono = dialog.monoBox()->geometry();
    QCOMPARE(original.size(), QSize(sw + 2, sh + 2));
    QCOMPARE(mono.size(), QSize(sw + 2, sh + 2));
    QCOMPARE(dialog.originalBox()->surface().surfaceSize(), QSize(sw, sh));
    QCOMPARE(dialog.monoBox()->surface().surfaceSize(), QSize(sw, sh));
    QCOMPARE(mono.top(), original.top());
    QVERIFY(mono.left() > original.right());
    // Each caption sits on its box, as wide as it.
    const auto captions = dialog.findChildren<QLabel*>();
    int captionsFound = 0;
    for (QLabel* caption : captions) {
        const QRect box = caption->text() == "original" ? original : caption->text() == "1 bpp" ? mono : QRect();
        if (box.isNull()) continue;
        ++captionsFound;
        QCOMPARE(caption->geometry().bottom() + 1, box.top());
        QCOMPARE(caption->geometry().left(), box.left());
        QCOMPARE(caption->geometry().width(), box.width());
    }
    QCOMPARE(captionsFound, 2);
    // OK, Cancel and "Apply to next images too" in a row below the boxes, in
    // that order, none over another.
    const QRect ok = dialog.okButton()->geometry();
    const QRect cancel = dialog.cancelButton()->geometry();
    const QRect next = dialog.applyToNext()->geometry();
    for (const QRect& below : {ok, cancel, next}) QVERIFY(below.top() > original.bottom());
    QVERIFY(ok.right() < cancel.left());
    QVERIFY(cancel.right() < next.left());
    QVERIFY(qAbs(ok.center().y() - next.center().y()) <= 2);

    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const QRect client = dialog.rect();
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(client.contains(child->geometry()), child->metaObject()->className());
    // The option rows lie between the trackbar and the captions.
    for (QWidget* option :
         {static_cast<QWidget*>(dialog.ditherCombo()), static_cast<QWidget*>(dialog.backgroundCombo()),
          static_cast<QWidget*>(dialog.flipVertical())})
        QVERIFY(option->geometry().top() > dialog.trackbar()->geometry().bottom() &&
                option->geometry().bottom() < original.top() - 16);
}

void ConvertDialogTest::window() {
    QWidget owner;
    QPixmap iconPixels(16, 16);
    iconPixels.fill(Qt::red);
    owner.setWindowIcon(QIcon(iconPixels));
    ConvertDialog dialog(&owner, Request(GreySteps()));
    QCOMPARE(dialog.windowTitle(), QString("Convert to 1bpp bitmap"));
    QCOMPARE(dialog.windowIcon().cacheKey(), owner.windowIcon().cacheKey());
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(dialog.windowModality() != Qt::NonModal);
    QVERIFY(dialog.applyToNext() == nullptr);
    QCOMPARE(dialog.trackbar()->minimum(), 0);
    QCOMPARE(dialog.trackbar()->maximum(), 255);
    QCOMPARE(dialog.trackbar()->tickPosition(), QSlider::NoTicks);
    QVERIFY(dialog.trackbar()->hasTracking());
    // Whatever the desktop font, the top row's texts are not cut off.
    int topRow = 0;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() != "This is not a 1-bpp bitmap" && label->text() != "please convert the image first :")
            continue;
        ++topRow;
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->text()));
    }
    QCOMPARE(topRow, 2);
}

QTEST_MAIN(ConvertDialogTest)
#include "ConvertDialogTest.moc"
