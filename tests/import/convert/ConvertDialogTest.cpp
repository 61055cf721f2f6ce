#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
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
#include "ui/PreviewBox.h"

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
    const QImage& shown = dialog.monoBox()->shown();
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
    void toneAndFitControls();
    void chosenView_data();
    void chosenView();
    void previewsShowTheSamePart_data();
    void previewsShowTheSamePart();
    void window();
    void everyTextHasItsRoom_data();
    void everyTextHasItsRoom();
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
    QString title;
    bool hadCheckBox = false;
    DialogDriver driver([&](ConvertDialog& dialog) {
        position = dialog.trackbar()->value();
        number = dialog.thresholdNumber()->text();
        title = dialog.windowTitle();
        hadCheckBox = dialog.applyToNext() != nullptr;
        dialog.okButton()->click();
    });
    dw::ConvertRequest request = Request(GreySteps(), batch, threshold);
    request.path = "/pictures/holiday \xC3\xA9t\xC3\xA9.png";
    const dw::ConvertOutcome outcome = dw::RunConvertDialog(nullptr, request);
    QVERIFY(driver.acted());
    QVERIFY(!driver.timedOut());
    // A batch's dialog says which of its files it asks about.
    QCOMPARE(title, batch ? QString::fromUtf8("holiday \xC3\xA9t\xC3\xA9.png \u2013 Convert to 1bpp bitmap")
                          : QString("Convert to 1bpp bitmap"));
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
        QCOMPARE(dialog.thresholdNumber()->value(), position);
    }
    dialog.trackbar()->setSliderDown(false);
    // The number field moves the slider and the preview as well.
    dialog.thresholdNumber()->setValue(200);
    QCOMPARE(dialog.trackbar()->value(), 200);
    QCOMPARE(Bytes(ShownBitmap(dialog)), kStepsAt200);
    // The "original" box is never thresholded: the four greys, zoomed.
    const QImage& original = dialog.originalBox()->shown();
    const int zoom = dialog.zoom();
    QVERIFY(zoom > 1);
    QCOMPARE(original.size(), QSize(4 * zoom, zoom));
    for (int x = 0; x < 4; ++x) QCOMPARE(original.pixel(x * zoom + zoom - 1, zoom - 1), GreySteps().pixel(x, 0));
}

// The tone and the fit reach the "1 bpp" box and OK's result alike.
void ConvertDialogTest::toneAndFitControls() {
    ConvertDialog dialog(nullptr, Request(GreySteps()));
    QCOMPARE(Bytes(ShownBitmap(dialog)), kStepsAt128);
    QVERIFY(!dialog.fitCombo()->isEnabled());  // nothing is scaled
    dialog.brightness()->setValue(-20);
    dialog.contrast()->setValue(15);
    dialog.gamma()->setValue(0.8);
    dw::ConversionSettings expected;
    expected.brightness = -20;
    expected.contrast = 15;
    expected.gamma = 80;
    QVERIFY(dialog.settings() == expected);
    QCOMPARE(Bytes(ShownBitmap(dialog)), Bytes(dw::Convert(dw::PictureFromImage(GreySteps()), expected).bitmap));
    QVERIFY(Bytes(ShownBitmap(dialog)) != kStepsAt128);

    dialog.scaleCombo()->setCurrentIndex(3);
    QVERIFY(dialog.fitCombo()->isEnabled());
    dialog.scaleWidth()->setValue(2);
    dialog.scaleHeight()->setValue(2);
    dialog.fitCombo()->setCurrentIndex(2);
    expected.scale = dw::ScaleFit::Custom;
    expected.scaleWidth = 2;
    expected.scaleHeight = 2;
    expected.fit = dw::FitMode::Stretch;
    QVERIFY(dialog.settings() == expected);
    QCOMPARE(dialog.originalBox()->picture().size(), QSize(2, 2));
    QCOMPARE(Bytes(ShownBitmap(dialog)), Bytes(dw::Convert(dw::PictureFromImage(GreySteps()), expected).bitmap));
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
    QCOMPARE(dialog.thresholdNumber()->value(), 128);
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
    QCOMPARE(dialog.monoBox()->picture().size(), QSize(85, 64));
    // Width and height of one's own.
    dialog.scaleCombo()->setCurrentIndex(3);
    QVERIFY(dialog.scaleWidth()->isEnabled());
    dialog.scaleWidth()->setValue(40);
    dialog.scaleHeight()->setValue(40);
    QCOMPARE(dialog.originalBox()->picture().size(), QSize(40, 30));
    QCOMPARE(dialog.monoBox()->picture().size(), QSize(40, 30));
}

void ConvertDialogTest::chosenView_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QRect>("area");
    QTest::newRow("1x1 in 300x200") << QSize(1, 1) << QSize(300, 200) << 200 << QRect(0, 0, 1, 1);
    QTest::newRow("10x10 in 256x256") << QSize(10, 10) << QSize(256, 256) << 25 << QRect(0, 0, 10, 10);
    QTest::newRow("exactly filling") << QSize(128, 64) << QSize(256, 128) << 2 << QRect(0, 0, 128, 64);
    QTest::newRow("one short of 2") << QSize(128, 64) << QSize(255, 200) << 1 << QRect(0, 0, 128, 64);
    QTest::newRow("too wide: the centre") << QSize(200, 3) << QSize(101, 90) << 1 << QRect(49, 0, 101, 3);
    QTest::newRow("too small both ways") << QSize(255, 255) << QSize(60, 50) << 1 << QRect(97, 102, 60, 50);
    QTest::newRow("no room") << QSize(4, 4) << QSize(0, 0) << 1 << QRect(1, 1, 1, 1);
}

void ConvertDialogTest::chosenView() {
    QFETCH(QSize, picture);
    QFETCH(QSize, room);
    QFETCH(int, zoom);
    QFETCH(QRect, area);
    const dw::PreviewView view = dw::ChoosePreviewView(picture, room);
    QCOMPARE(view.zoom, zoom);
    QCOMPARE(view.area, area);
}

void ConvertDialogTest::previewsShowTheSamePart_data() {
    QTest::addColumn<QSize>("picture");
    QTest::newRow("16x16") << QSize(16, 16);
    QTest::newRow("200x3") << QSize(200, 3);
    QTest::newRow("128x64") << QSize(128, 64);
    QTest::newRow("255x255") << QSize(255, 255);
}

// Whatever size the dialog is given, both boxes show the same part of the
// picture at the same zoom: the whole picture at the largest zoom that fits
// the box, else the centred part at 1. Nothing of the dialog is cut off.
void ConvertDialogTest::previewsShowTheSamePart() {
    QFETCH(QSize, picture);
    QImage image = Gradient(picture.width(), picture.height());
    ConvertDialog dialog(nullptr, Request(image, true));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QSize opening = dialog.size();
    QList<QSize> rooms;
    for (const QSize size : {opening, dialog.minimumSizeHint(), opening + QSize(300, 200), QSize(1200, 900)}) {
        dialog.resize(size);
        QTRY_COMPARE(dialog.size(), size.expandedTo(dialog.minimumSizeHint()));
        QCoreApplication::processEvents();
        const dw::PreviewBox* original = dialog.originalBox();
        const dw::PreviewBox* mono = dialog.monoBox();
        const QSize room = original->contentsRect().size().boundedTo(mono->contentsRect().size());
        rooms << room;
        QCOMPARE(original->view(), mono->view());
        QCOMPARE(original->view(), dw::ChoosePreviewView(picture, room));
        QCOMPARE(original->shown().size(), mono->shown().size());
        QVERIFY(original->shown().width() <= room.width() && original->shown().height() <= room.height());
        // The "1 bpp" box shows the very pixels of the original's part, thresholded.
        const QRect area = original->view().area;
        QCOMPARE(Bytes(ShownBitmap(dialog)),
                 Bytes(dw::Convert(dw::PictureFromImage(image.copy(area)), dialog.settings()).bitmap));
        // Side by side, below the options, above the buttons.
        QVERIFY(mono->geometry().left() > original->geometry().right());
        QCOMPARE(mono->geometry().top(), original->geometry().top());
        QVERIFY(original->geometry().top() > dialog.backgroundCombo()->geometry().bottom());
        QVERIFY(dialog.okButton()->geometry().top() > original->geometry().bottom());
        for (QWidget* child : dialog.findChildren<QWidget*>())
            if (child->isVisible() && child->parentWidget() == &dialog)
                QVERIFY2(dialog.rect().contains(child->geometry()), child->metaObject()->className());
    }
    // The previews shrink and grow with the dialog, both ways.
    QVERIFY(rooms[1].width() < rooms[0].width() && rooms[1].height() <= rooms[0].height());
    QVERIFY(rooms[2].width() > rooms[0].width() && rooms[2].height() > rooms[0].height());
    // Grown enough, every picture is shown whole.
    QCOMPARE(dialog.originalBox()->view().area, QRect(QPoint(0, 0), picture));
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
    QVERIFY(dialog.minimumSize() != dialog.maximumSize());  // it can be resized
}

void ConvertDialogTest::everyTextHasItsRoom_data() {
    QTest::addColumn<QFont>("font");
    QTest::newRow("default font") << QApplication::font();
    QFont wide("DejaVu Sans");
    wide.setPointSize(15);
    wide.setStretch(QFont::Expanded);
    QTest::newRow("a wider font at a larger size") << wide;
}

// At its smallest size, in any font: no control smaller than it needs, no
// label's text cut, no two controls over each other.
void ConvertDialogTest::everyTextHasItsRoom() {
    QFETCH(QFont, font);
    ConvertDialog dialog(nullptr, Request(Gradient(30, 20), true));
    dialog.setFont(font);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.resize(dialog.minimumSizeHint());
    QTRY_COMPARE(dialog.size(), dialog.minimumSizeHint());
    QList<QWidget*> controls;
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        // The controls themselves, not the parts of a spin box or the frames that group them.
        if (!child->isVisible() || child->parentWidget() == nullptr ||
            qobject_cast<QAbstractSpinBox*>(child->parentWidget()) != nullptr ||
            child->metaObject() == &QWidget::staticMetaObject)
            continue;
        controls << child;
        const QSize need = child->minimumSizeHint();
        QVERIFY2(child->width() >= need.width() && child->height() >= need.height(),
                 qPrintable(child->metaObject()->className() + QString(" ") + child->objectName()));
        if (const auto* label = qobject_cast<QLabel*>(child); label != nullptr && !label->text().isEmpty())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text().remove('&')) <= label->contentsRect().width(),
                     qPrintable(label->text()));
    }
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QRect a(controls[i]->mapTo(&dialog, QPoint(0, 0)), controls[i]->size());
            const QRect b(controls[j]->mapTo(&dialog, QPoint(0, 0)), controls[j]->size());
            QVERIFY2(!a.intersects(b), qPrintable(QString("%1 over %2")
                                                      .arg(controls[i]->metaObject()->className(),
                                                           controls[j]->metaObject()->className())));
        }
}

QTEST_MAIN(ConvertDialogTest)
#include "ConvertDialogTest.moc"
