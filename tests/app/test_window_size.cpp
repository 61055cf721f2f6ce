// The window that grows: its controls at any size, the canvas that scrolls
// and zooms with Ctrl + wheel up to x8, and the canvas menu and its two
// commands from the keyboard.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include "AppFixture.h"
#include "app/ControlIds.h"
#include "ui/SurfaceView.h"

using namespace dw;
using namespace dw::test;

namespace {

QString Sprite(const AppFixture& app, int w, int h) {
    return app.writePicture("sprite.png", w, h, [](int x, int y) { return (x + y) % 3 == 0; });
}

// Every pair of controls that overlap, as "name/name".
QSet<QString> Overlaps(const QWidget& window) {
    QSet<QString> pairs;
    const QList<QWidget*> controls = window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget* a : controls)
        for (const QWidget* b : controls)
            if (a < b && !a->isWindow() && !b->isWindow() && a->isVisible() && b->isVisible() &&
                a->geometry().intersects(b->geometry()))
                pairs.insert(a->objectName() + "/" + a->metaObject()->className() + " " + b->objectName() + "/" +
                             b->metaObject()->className());
    return pairs;
}

void Wheel(QWidget* target, int notches, Qt::KeyboardModifiers modifiers) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

}  // namespace

class TestWindowSize : public QObject {
    Q_OBJECT
private slots:
    void grownWindowGivesItsRoomToCanvasAndCode_data();
    void grownWindowGivesItsRoomToCanvasAndCode();
    void smallScreenTakesWidthFromTheCanvas();
    void canvasScrollsWhenTheBitmapIsLarger();
    void ctrlWheelZoomsUpToEight();
    void canvasMenuFromTheKeyboard_data();
    void canvasMenuFromTheKeyboard();
    void exportCommandsHaveKeys();
};

void TestWindowSize::grownWindowGivesItsRoomToCanvasAndCode_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wider") << QSize(1100, kClientHeight);
    QTest::newRow("taller") << QSize(720, 900);
    QTest::newRow("both") << QSize(1280, 1000);
}

void TestWindowSize::grownWindowGivesItsRoomToCanvasAndCode() {
    QFETCH(QSize, size);
    AppFixture app;
    MainWindow& window = app.open();
    const QRect canvas = window.CanvasScroll->geometry();
    const QRect code = window.CodeBox->geometry();
    const QSet<QString> overlapping = Overlaps(*window.Body);
    const QSize bar(0, window.MenuBar->height());
    window.resize(size + bar);
    QCOMPARE(window.Body->size(), size);
    QCOMPARE(Overlaps(*window.Body), overlapping);

    // Every control inside the window, none over another's column.
    const QRect inside(QPoint(0, 0), size);
    for (QWidget* control : window.Body->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control->isWindow() || !control->isVisible()) continue;
        QVERIFY2(inside.contains(control->geometry()), qPrintable(control->objectName()));
    }
    const int dx = size.width() - 720;
    const int dy = size.height() - kClientHeight;
    QCOMPARE(window.CanvasScroll->geometry().size(), canvas.size() + QSize(dx / 2, dy));
    QCOMPARE(window.CodeBox->geometry().size(), code.size() + QSize(dx - dx / 2, dy));
    QVERIFY(window.CanvasScroll->geometry().right() < window.CodeBox->geometry().left());
    QVERIFY(window.DefinitionBox->geometry().right() < window.GoButton->geometry().left());
    QCOMPARE(window.StatusLabel->geometry().bottom(), dy + 554 + 17);
    QVERIFY(window.ParseButton->geometry().right() <= window.CodeBox->geometry().right() + 1);
    QVERIFY(window.ParseButton->geometry().bottom() < window.CodeBox->geometry().top());
    // The canvas surface fills its new room.
    QCOMPARE(window.Canvas->size(), window.CanvasScroll->maximumViewportSize());

    window.resize(400, 300);  // no smaller than its start
    QCOMPARE(window.Body->size(), QSize(kClientWidth, kClientHeight));
}

// A screen smaller than the design size (1280 x 1024 at a scale factor of
// 2): the canvas column gives the width, the code column keeps its own.
void TestWindowSize::smallScreenTakesWidthFromTheCanvas() {
    AppFixture app;
    MainWindow& window = app.open();
    const QSet<QString> overlapping = Overlaps(*window.Body);  // a group box and its options, by design
    window.Body->setMinimumSize(640, 512);
    window.layout()->activate();
    window.resize(640, 512 + window.MenuBar->height());
    QCOMPARE(window.Body->size(), QSize(640, 512));
    const QRect inside(0, 0, 640, 512);
    for (QWidget* control : window.Body->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control->isWindow() || !control->isVisible()) continue;
        QVERIFY2(inside.contains(control->geometry()), qPrintable(control->objectName()));
    }
    QCOMPARE(window.CodeBox->width(), 344);
    QCOMPARE(window.CanvasScroll->width(), 344 - 80);
    QCOMPARE(window.CanvasScroll->height(), 520 - 24 - (kClientHeight - 512));  // the code buttons above it
    QVERIFY(window.CanvasScroll->geometry().right() < window.CodeBox->geometry().left());
    QVERIFY(window.PasteButton->geometry().right() <= window.CanvasScroll->geometry().right());
    const QSet<QString> now = Overlaps(*window.Body);
    QVERIFY2(now == overlapping, qPrintable(QStringList((now - overlapping).values()).join(' ')));
}

void TestWindowSize::canvasScrollsWhenTheBitmapIsLarger() {
    AppFixture app;
    MainWindow& window = app.open(Entries({Sprite(app, 200, 100)}));
    AppFixture::settle();
    window.ZoomSlider->setValue(1);
    AppFixture::settle();
    QVERIFY(!window.CanvasScroll->horizontalScrollBar()->isVisible());
    QVERIFY(!window.CanvasScroll->verticalScrollBar()->isVisible());
    window.ZoomSlider->setValue(8);
    AppFixture::settle();
    QCOMPARE(window.ZoomLabel->text(), QString("zoom x8"));
    // 200 x 100 at x8 with the green border, and the frames below.
    QVERIFY(window.Canvas->width() >= 8 * 201 + 2);
    QVERIFY(window.Canvas->height() >= 129 * 8 + 2);
    QVERIFY(window.CanvasScroll->horizontalScrollBar()->maximum() > 0);
    QVERIFY(window.CanvasScroll->verticalScrollBar()->maximum() > 0);
    // The last pixel of the bitmap is drawn, far outside the first view.
    const QImage& surface = window.Canvas->surface().image();
    const int x = 8 * 200 + 3, y = 8 * 100 + 3;  // pixel (200, 100) counted from 1
    QCOMPARE(QColor(surface.pixel(x, y)), (199 + 99) % 3 == 0 ? QColor(Qt::black) : QColor(Qt::white));

    window.ZoomSlider->setValue(1);
    AppFixture::settle();
    QCOMPARE(window.Canvas->size(), window.CanvasScroll->maximumViewportSize());
    QVERIFY(!window.CanvasScroll->verticalScrollBar()->isVisible());
}

void TestWindowSize::ctrlWheelZoomsUpToEight() {
    AppFixture app;
    MainWindow& window = app.open(Entries({Sprite(app, 8, 8)}));
    AppFixture::settle();
    QWidget* viewport = window.CanvasScroll->viewport();
    Wheel(viewport, 1, Qt::ControlModifier);
    QCOMPARE(window.state().zoomFactor, 3);
    Wheel(viewport, 10, Qt::ControlModifier);
    QCOMPARE(window.state().zoomFactor, 8);
    Wheel(window.Canvas, -3, Qt::ControlModifier);
    QCOMPARE(window.state().zoomFactor, 5);
    QCOMPARE(window.ZoomLabel->text(), QString("zoom x5"));
    Wheel(viewport, -1, Qt::NoModifier);  // a plain wheel scrolls, never zooms
    QCOMPARE(window.state().zoomFactor, 5);
}

void TestWindowSize::canvasMenuFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void TestWindowSize::canvasMenuFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    AppFixture app;
    MainWindow& window = app.open(Entries({Sprite(app, 8, 8)}));
    AppFixture::settle();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    app.prompts->menuAnswers << ids::MenuCopyToClipboard;
    window.CanvasScroll->setFocus();
    QTest::keyClick(window.CanvasScroll, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(app.prompts->menusShown, 1);
    QCOMPARE(window.StatusLabel->text(), QString("1-bpp bitmap copied to clipboard."));

    // From a button too; a text box keeps its own menu.
    window.LoadButton->setFocus();
    QTest::keyClick(window.LoadButton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(app.prompts->menusShown, 2);
}

void TestWindowSize::exportCommandsHaveKeys() {
    AppFixture app;
    MainWindow& window = app.open(Entries({Sprite(app, 8, 8)}));
    AppFixture::settle();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QGuiApplication::clipboard()->clear();
    window.LoadButton->setFocus();
    QTest::keyClick(window.LoadButton, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.StatusLabel->text(), QString("1-bpp bitmap copied to clipboard."));
    QVERIFY(!QGuiApplication::clipboard()->image().isNull());

    app.prompts->saveAnswers << app.path("out.bmp");
    QTest::keyClick(window.LoadButton, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(window.StatusLabel->text().startsWith("Saved as "));
    QVERIFY(app.readFile("out.bmp").startsWith("BM"));
    QCOMPARE(app.prompts->menusShown, 0);
}

QTEST_MAIN(TestWindowSize)
#include "test_window_size.moc"
