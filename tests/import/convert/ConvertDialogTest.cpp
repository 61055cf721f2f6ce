#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ConvertFixtures.h"
#include "import/MonoConversion.h"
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

dw::ConvertRequest Request(const QImage& picture, bool batch = false, int batchThreshold = -1,
                           bool fromClipboard = false) {
    return {picture, batch, batchThreshold, fromClipboard};
}

QImage Gradient(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 17) % 256, (y * 29) % 256, (x * y) % 256));
    return image;
}

}  // namespace

class ConvertDialogTest : public QObject {
    Q_OBJECT
private slots:
    void whenShown_data();
    void whenShown();
    void rememberedThreshold_data();
    void rememberedThreshold();
    void endings_data();
    void endings();
    void sameBitmapAsWithoutDialog_data();
    void sameBitmapAsWithoutDialog();
    void previewFollowsTrackbar_data();
    void previewFollowsTrackbar();
    void resetLabel_data();
    void resetLabel();
    void geometry_data();
    void geometry();
    void window();
};

void ConvertDialogTest::whenShown_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<int>("batchThreshold");
    QTest::addColumn<bool>("fromClipboard");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("startsAt");
    QTest::addColumn<bool>("checkBox");
    QTest::addColumn<QByteArray>("record");  // OK pressed without moving the trackbar

    const QImage clear = Picture(3, 1, {kClear, kBlack, kWhite});  // the face is grey 240
    QTest::newRow("black and white") << BlackAndWhite() << false << -1 << false << false << 0 << false
                                     << kBlackAndWhite;
    QTest::newRow("black and white in a batch at 90")
        << BlackAndWhite() << true << 90 << false << false << 0 << false << kBlackAndWhite;
    QTest::newRow("greys") << GreySteps() << false << -1 << false << true << 128 << false << kStepsAt128;
    QTest::newRow("greys, threshold outside a batch")
        << GreySteps() << false << 90 << false << true << 128 << false << kStepsAt128;
    QTest::newRow("greys in a batch") << GreySteps() << true << -1 << false << true << 128 << true << kStepsAt128;
    QTest::newRow("greys in a batch at 90") << GreySteps() << true << 90 << false << false << 0 << false << kStepsAt90;
    QTest::newRow("clipboard in a batch at 90")
        << GreySteps() << true << 90 << true << true << 90 << true << kStepsAt90;
    QTest::newRow("transparent pixel") << clear << false << -1 << false << true << 128 << false
                                       << QByteArray("\x03\x01\x40", 3);
    QTest::newRow("1x1 grey") << Picture(1, 1, {Grey(50)}) << false << -1 << false << true << 128 << false
                              << QByteArray("\x01\x01\x80", 3);
}

void ConvertDialogTest::whenShown() {
    QFETCH(QImage, picture);
    QFETCH(bool, batch);
    QFETCH(int, batchThreshold);
    QFETCH(bool, fromClipboard);
    QFETCH(bool, shown);
    QFETCH(int, startsAt);
    QFETCH(bool, checkBox);
    QFETCH(QByteArray, record);

    int position = -1;
    bool hadCheckBox = false;
    DialogDriver driver([&](ConvertDialog& dialog) {
        position = dialog.trackbar()->value();
        hadCheckBox = dialog.applyToNext() != nullptr;
        dialog.okButton()->click();
    });
    const dw::ConvertOutcome outcome =
        dw::RunConvertDialog(nullptr, Request(picture, batch, batchThreshold, fromClipboard));
    QVERIFY(!driver.timedOut());
    QCOMPARE(outcome.shown, shown);
    QCOMPARE(driver.acted(), shown);
    if (shown) {
        QCOMPARE(position, startsAt);
        QCOMPARE(hadCheckBox, checkBox);
    }
    QCOMPARE(Bytes(outcome.result), record);
    QCOMPARE(outcome.batchThreshold, batchThreshold);
}

void ConvertDialogTest::rememberedThreshold_data() {
    QTest::addColumn<bool>("batch");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("remembered");
    QTest::newRow("batch, ticked") << true << true << 90;
    QTest::newRow("batch, not ticked") << true << false << -1;
    QTest::newRow("single picture") << false << false << -1;
}

// OK at 90, then the next picture of the same run.
void ConvertDialogTest::rememberedThreshold() {
    QFETCH(bool, batch);
    QFETCH(bool, tick);
    QFETCH(int, remembered);

    dw::ConvertOutcome first;
    {
        DialogDriver driver([&](ConvertDialog& dialog) {
            dialog.trackbar()->setValue(90);
            if (tick) dialog.applyToNext()->setChecked(true);
            dialog.okButton()->click();
        });
        first = dw::RunConvertDialog(nullptr, Request(GreySteps(), batch));
        QVERIFY(driver.acted());
        QVERIFY(!driver.timedOut());
    }
    QCOMPARE(Bytes(first.result), kStepsAt90);
    QCOMPARE(first.batchThreshold, remembered);

    int startedAt = -1;
    DialogDriver driver([&](ConvertDialog& dialog) {
        startedAt = dialog.trackbar()->value();
        dialog.okButton()->click();
    });
    const dw::ConvertOutcome next = dw::RunConvertDialog(nullptr, Request(GreySteps(), batch, first.batchThreshold));
    QVERIFY(!driver.timedOut());
    QCOMPARE(next.shown, remembered < 0);
    if (next.shown) QCOMPARE(startedAt, 128);
    QCOMPARE(Bytes(next.result), remembered < 0 ? kStepsAt128 : kStepsAt90);
    QCOMPARE(next.batchThreshold, remembered);
}

void ConvertDialogTest::endings_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
}

// Ticked at 90 first: a cancelled dialog remembers nothing.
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
    QVERIFY(outcome.shown);
    QCOMPARE(Bytes(outcome.result), QByteArray("none"));
    QCOMPARE(outcome.batchThreshold, -1);
}

void ConvertDialogTest::sameBitmapAsWithoutDialog_data() {
    QTest::addColumn<int>("threshold");
    for (int t : {0, 1, 90, 127, 128, 200, 255}) QTest::addRow("at %d", t) << t;
}

void ConvertDialogTest::sameBitmapAsWithoutDialog() {
    QFETCH(int, threshold);
    const QImage picture = Gradient(37, 23);
    DialogDriver driver([&](ConvertDialog& dialog) {
        dialog.trackbar()->setValue(threshold);
        dialog.okButton()->click();
    });
    const dw::ConvertOutcome outcome = dw::RunConvertDialog(nullptr, Request(picture));
    QVERIFY(driver.acted());
    QCOMPARE(Bytes(outcome.result), QByteArray::fromStdString(dw::ConvertPicture(picture, threshold)));
}

void ConvertDialogTest::previewFollowsTrackbar_data() {
    QTest::addColumn<bool>("dragging");
    QTest::newRow("value set") << false;
    QTest::newRow("thumb dragged") << true;
}

void ConvertDialogTest::previewFollowsTrackbar() {
    QFETCH(bool, dragging);
    ConvertDialog dialog(nullptr, Request(GreySteps()));
    QCOMPARE(Bytes(dw::TakeMonoBitmap(dialog.monoBox()->surface())), kStepsAt128);
    for (const auto& [position, record] : {std::pair{200, kStepsAt200}, std::pair{90, kStepsAt90}}) {
        if (dragging) {
            dialog.trackbar()->setSliderDown(true);
            dialog.trackbar()->setSliderPosition(position);
        } else {
            dialog.trackbar()->setValue(position);
        }
        QCOMPARE(Bytes(dw::TakeMonoBitmap(dialog.monoBox()->surface())), record);
    }
    // The "original" box is never thresholded.
    QCOMPARE(dialog.originalBox()->surface().readSurfacePixels().pixels,
             dw::ComposeOriginal(GreySteps()).readSurfacePixels().pixels);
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
    QCOMPARE(Bytes(dw::TakeMonoBitmap(dialog.monoBox()->surface())), kStepsAt200);
    if (doubleClick)
        QTest::mouseDClick(dialog.resetLabel(), Qt::LeftButton);
    else
        QTest::mouseClick(dialog.resetLabel(), Qt::LeftButton);
    QCOMPARE(dialog.trackbar()->value(), 128);
    QCOMPARE(Bytes(dw::TakeMonoBitmap(dialog.monoBox()->surface())), kStepsAt128);
}

void ConvertDialogTest::geometry_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("monoX");
    QTest::addColumn<int>("buttonsY");
    QTest::newRow("1x1") << 1 << 1 << 9 << 55;
    QTest::newRow("10x10") << 10 << 10 << 18 << 64;
    QTest::newRow("200x3") << 200 << 3 << 208 << 57;
    QTest::newRow("255x255") << 255 << 255 << 263 << 309;
}

void ConvertDialogTest::geometry() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, monoX);
    QFETCH(int, buttonsY);
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(QColor(100, 100, 100));
    ConvertDialog dialog(nullptr, Request(picture, true));

    QCOMPARE(dialog.originalBox()->geometry(), QRect(4, 50, w + 2, h + 2));
    QCOMPARE(dialog.monoBox()->geometry(), QRect(monoX, 50, w + 2, h + 2));
    QCOMPARE(dialog.originalBox()->surface().surfaceSize(), QSize(w, h));
    QCOMPARE(dialog.monoBox()->surface().surfaceSize(), QSize(w, h));
    QCOMPARE(dialog.okButton()->geometry(), QRect(10, buttonsY, 40, 21));
    QCOMPARE(dialog.cancelButton()->geometry(), QRect(60, buttonsY, 60, 21));
    QCOMPARE(dialog.applyToNext()->geometry(), QRect(180, h + 56, 210, 18));
    const auto captions = dialog.findChildren<QLabel*>();
    for (QLabel* caption : captions) {
        if (caption->text() == "original") QCOMPARE(caption->geometry(), QRect(4, 34, w + 2, 16));
        if (caption->text() == "1 bpp") QCOMPARE(caption->geometry(), QRect(monoX, 34, w + 2, 16));
    }

    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const QRect client = dialog.rect();
    const int boxesBottom = 50 + h + 2;
    for (QWidget* below : {static_cast<QWidget*>(dialog.okButton()), static_cast<QWidget*>(dialog.cancelButton()),
                           static_cast<QWidget*>(dialog.applyToNext())}) {
        QVERIFY2(client.contains(below->geometry()),
                 qPrintable(below->objectName() + below->metaObject()->className()));
        QVERIFY(below->geometry().top() >= boxesBottom);
    }
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(client.contains(child->geometry()), child->metaObject()->className());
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
