// The canvas that scrolls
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

// A pixel is set where x + y is a multiple of three, so the colour expected at a given pixel can
// be worked out from its place alone.
QString Sprite(const AppFixture& app, int w, int h) {
    return app.writePicture("sprite.png", w, h, [](int x, int y) { return (x + y) % 3 == 0; });
}

// Sends one wheel event straight to the target, so its effect can be checked as soon as the call
// returns. Positive notches turn the wheel away from the user. Without a point, the event lands in
// the middle of the target; an explicit (0, 0) counts as no point too and is moved there.
void Wheel(QWidget* target, int notches, Qt::KeyboardModifiers modifiers, QPointF at = {}) {
    if (at.isNull()) at = QPointF(target->width() / 2.0, target->height() / 2.0);
    // All the notches travel in one event: 10 notches make a single angle delta of 1200, not ten
    // deltas of 120. A handler that took each event for one step would fail the zoom checks.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

}  // namespace

// Each test opens a window of its own through a fresh AppFixture, so no zoom, scroll position or
// focus carries over to the next. Layout and scroll bars are read after settle(), once the pending
// work is done.
class TestWindowSize : public QObject {
    Q_OBJECT
private slots:
    void canvasScrollsWhenTheBitmapIsLarger();
    void canvasIsRedrawnOnlyWhenItsRoomChanges();
    void ctrlWheelZoomsUpToEight();
    void ctrlWheelZoomsAboutThePointer();
    void shiftWheelScrollsSideways();
    void canvasMenuFromTheKeyboard_data();
    void canvasMenuFromTheKeyboard();
    void exportCommandsHaveKeys();
};

void TestWindowSize::canvasScrollsWhenTheBitmapIsLarger() {
    AppFixture app;
    MainWindow& window = app.open(Entries({Sprite(app, 200, 100)}));
    AppFixture::settle();
    // At x1 the 200 x 100 picture fits the view, so neither bar may show before the zoom makes it
    // outgrow the view.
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
    // Zoomed cell 200 covers x 1600 to 1607, and the 3 picks 1603, well inside it; y is 803
    // likewise. Counted from 0 the pixel is (199, 99), whose sum 298 leaves 1 when divided by
    // three, so white is expected.
    const int x = 8 * 200 + 3, y = 8 * 100 + 3;  // pixel (200, 100) counted from 1
    QCOMPARE(QColor(surface.pixel(x, y)), (199 + 99) % 3 == 0 ? QColor(Qt::black) : QColor(Qt::white));

    window.ZoomSlider->setValue(1);
    AppFixture::settle();
    // Once the picture fits again, the canvas fills the whole view as it is without scroll bars,
    // instead of shrinking to the bitmap.
    QCOMPARE(window.Canvas->size(), window.CanvasScroll->maximumViewportSize());
    QVERIFY(!window.CanvasScroll->verticalScrollBar()->isVisible());
}

// Grown, the window draws the canvas anew over its new room; a resize that
// leaves the canvas its size (it scrolls both ways) draws nothing again.
void TestWindowSize::canvasIsRedrawnOnlyWhenItsRoomChanges() {
    AppFixture app;
    MainWindow& window = app.open(Entries({Sprite(app, 200, 100)}));
    AppFixture::settle();
    // Held by reference and read again after the resize, so it has to show the redrawn image. The
    // deep copy taken below keeps those pixels for the last comparison.
    const QImage& surface = window.Canvas->surface().image();
    window.resize(window.size() + QSize(120, 90));
    AppFixture::settle();
    QCOMPARE(window.Canvas->size(), window.CanvasScroll->maximumViewportSize());
    QCOMPARE(surface.size(), window.Canvas->contentsRect().size());
    const QImage drawn = surface.copy();

    window.ZoomSlider->setValue(8);
    AppFixture::settle();
    // A QImage gets a new cache key when it is painted on or replaced, so an equal key proves that
    // nothing was drawn. Comparing pixels would miss a redraw that gave the same picture.
    const qint64 key = window.Canvas->surface().image().cacheKey();
    window.resize(window.size() - QSize(40, 30));
    AppFixture::settle();
    QCOMPARE(window.Canvas->surface().image().cacheKey(), key);
    // The zoom goes back to its default and the 40 x 30 taken off is added again, so the canvas
    // has to match the copy made at that same window size.
    window.ZoomSlider->setValue(kDefaultZoom);
    AppFixture::settle();
    window.resize(window.size() + QSize(40, 30));
    AppFixture::settle();
    QCOMPARE(window.Canvas->surface().image(), drawn);
}

void TestWindowSize::ctrlWheelZoomsUpToEight() {
    AppFixture app;
    MainWindow& window = app.open(Entries({Sprite(app, 8, 8)}));
    AppFixture::settle();
    QWidget* viewport = window.CanvasScroll->viewport();
    Wheel(viewport, 1, Qt::ControlModifier);
    QCOMPARE(window.state().zoomFactor, 3);
    // Ten notches up from 3 would give 13; the zoom stops at 8. The three notches down then count
    // from 8, not from 13, and give 5.
    Wheel(viewport, 10, Qt::ControlModifier);
    QCOMPARE(window.state().zoomFactor, 8);
    // Sent to the canvas this time, not to the viewport: the zoom has to work from either widget.
    Wheel(window.Canvas, -3, Qt::ControlModifier);
    QCOMPARE(window.state().zoomFactor, 5);
    QCOMPARE(window.ZoomLabel->text(), QString("zoom x5"));
    Wheel(viewport, -1, Qt::NoModifier);  // a plain wheel scrolls, never zooms
    QCOMPARE(window.state().zoomFactor, 5);
}

void TestWindowSize::ctrlWheelZoomsAboutThePointer() {
    AppFixture app;
    MainWindow& window = app.open(Entries({Sprite(app, 200, 100)}));
    AppFixture::settle();
    QWidget* viewport = window.CanvasScroll->viewport();
    // Far right in view, over the picture (400x200 at zoom 2).
    const QPoint pointer(std::min(viewport->width() - 20, 380), 150);
    const QPoint before = window.Canvas->mapFrom(viewport, pointer);
    Wheel(viewport, 2, Qt::ControlModifier, pointer);
    QCOMPARE(window.state().zoomFactor, 4);
    // The canvas scrolls so that the pixel comes back under the pointer, as
    // far as the scroll bars reach.
    QScrollBar* across = window.CanvasScroll->horizontalScrollBar();
    QScrollBar* down = window.CanvasScroll->verticalScrollBar();
    // From zoom 2 to 4 a point on the canvas moves to twice its distance from the origin, and the
    // scroll value is that point less the pointer's place in the view. Unscrolled, a pointer at
    // (380, 150) has before = (380, 150), so the bars should reach 760 - 380 = 380 and 300 - 150 =
    // 150.
    const QPoint wanted = before * 2 - pointer;
    // Across, the wanted value must lie within the bar's range, or the next check would measure
    // the end of the bar instead of the pointer. Down, the limit is allowed for by the clamp.
    QVERIFY(wanted.x() > 0 && wanted.x() <= across->maximum());
    QVERIFY(std::abs(across->value() - wanted.x()) <= 2);
    QVERIFY(std::abs(down->value() - std::clamp(wanted.y(), 0, down->maximum())) <= 2);
}

void TestWindowSize::shiftWheelScrollsSideways() {
    AppFixture app;
    MainWindow& window = app.open(Entries({Sprite(app, 200, 100)}));
    AppFixture::settle();
    window.ZoomSlider->setValue(8);
    QScrollBar* across = window.CanvasScroll->horizontalScrollBar();
    QScrollBar* down = window.CanvasScroll->verticalScrollBar();
    // No settle() comes after the zoom, so the bars need their range by the time this event is
    // handled. The vertical bar could move at x8 as well, which gives its staying at 0 a meaning.
    Wheel(window.CanvasScroll->viewport(), -2, Qt::ShiftModifier);
    QVERIFY(across->value() > 0);
    QCOMPARE(down->value(), 0);
    QCOMPARE(window.state().zoomFactor, 8);
    Wheel(window.CanvasScroll->viewport(), 2, Qt::ShiftModifier);
    QCOMPARE(across->value(), 0);
}

// Qt Test runs this first, by its _data name, and then the test once for each row. Key and
// modifiers are stored as plain ints and cast back at the key click.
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
    // The answer has to be queued before the key is pressed, since the menu is asked for during
    // the click.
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
    // Emptied first, so an image found afterwards can only come from the shortcut.
    QGuiApplication::clipboard()->clear();
    window.LoadButton->setFocus();
    QTest::keyClick(window.LoadButton, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.StatusLabel->text(), QString("1-bpp bitmap copied to clipboard."));
    QVERIFY(!QGuiApplication::clipboard()->image().isNull());

    // Ctrl+S puts the picture back into the PNG file it came from, asking
    // only the first time.
    QTest::keyClick(window.LoadButton, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(window.StatusLabel->text().startsWith("Saved as "));
    QTest::keyClick(window.LoadButton, Qt::Key_S, Qt::ControlModifier);
    // Two saves, one question: the second Ctrl+S must write without asking again.
    QCOMPARE(app.prompts->replacesAsked.size(), 1);
    QCOMPARE(app.prompts->menusShown, 0);
}

QTEST_MAIN(TestWindowSize)
#include "test_window_size.moc"
