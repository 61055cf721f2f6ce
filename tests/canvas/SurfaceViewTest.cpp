/*
 * Drives a SurfaceView as a real widget: a test builds one at a given size, draws into the
 * DrawingSurface it hands out, and checks what a grab, an event filter or a signal spy sees.
 * Drawing changes the surface alone; showSurface() is the step that brings a repaint, so tests
 * draw first and call it after. Mouse tests send events to the view itself and count its two
 * signals. No view is shared between tests.
 */
#include <QSignalSpy>
#include <QtTest>

#include "ui/SurfaceView.h"

using dw::SurfaceView;

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False lets the event go on to the view, which still paints; true would swallow it.
        return false;
    }
};

}  // namespace

class SurfaceViewTest : public QObject {
    Q_OBJECT
private slots:
    void surfaceIsInsideOnePixelFrame();
    void paintsSurfaceAtOneOne();
    void showSurfaceRepaintsOnce();
    void clicks();
    void doubleClickIsOneClickThenDoubleClick();
};

void SurfaceViewTest::surfaceIsInsideOnePixelFrame() {
    SurfaceView view(QSize(344, 520));
    QCOMPARE(view.size(), QSize(344, 520));
    QCOMPARE(view.minimumSize(), view.maximumSize());
    QCOMPARE(view.frameWidth(), 1);
    // The frame takes one pixel on each side: 344 - 2 = 342 and 520 - 2 = 518.
    QCOMPARE(view.surface().surfaceSize(), QSize(342, 518));
    QCOMPARE(view.contentsRect(), QRect(1, 1, 342, 518));

    SurfaceView tiny(QSize(1, 1));
    // 1 - 2 would be -1 each way; the surface must stop at 0 x 0 instead.
    QCOMPARE(tiny.surface().surfaceSize(), QSize(0, 0));
    tiny.grab();  // nothing to show, nothing breaks
}

void SurfaceViewTest::paintsSurfaceAtOneOne() {
    SurfaceView view(QSize(12, 10));
    dw::DrawingSurface& surface = view.surface();
    surface.clearSurface(QColor(255, 0, 0), dw::FillStyle::Solid);
    surface.setPixel(0, 0, QColor(0, 0, 255));
    // The surface is 10 x 8, so this is its last pixel; the frame shifts it to (10, 8) in the
    // grab.
    surface.setPixel(9, 7, QColor(0, 255, 0));
    view.showSurface();
    const QImage shown = view.grab().toImage();
    QCOMPARE(shown.pixel(1, 1) & 0xFFFFFFu, 0x0000FFu);
    QCOMPARE(shown.pixel(10, 8) & 0xFFFFFFu, 0x00FF00u);
    QCOMPARE(shown.pixel(2, 1) & 0xFFFFFFu, 0xFF0000u);
    // The frame is not the surface.
    QVERIFY((shown.pixel(0, 0) & 0xFFFFFFu) != 0x0000FFu);
    QVERIFY((shown.pixel(11, 9) & 0xFFFFFFu) != 0x00FF00u);
}

void SurfaceViewTest::showSurfaceRepaintsOnce() {
    SurfaceView view(QSize(20, 20));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Lets paints left over from the first showing pass before counting starts.
    QCoreApplication::processEvents();
    PaintCounter counter;
    view.installEventFilter(&counter);
    view.surface().setPixel(3, 3, QColor(0, 0, 0));
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 0);  // drawing alone shows nothing
    view.showSurface();
    // Runs the event loop while it waits, since the paint may come after showSurface() returns.
    QTRY_COMPARE(counter.paints, 1);
}

void SurfaceViewTest::clicks() {
    SurfaceView view(QSize(30, 30));
    QSignalSpy clicked(&view, &SurfaceView::clicked);
    QSignalSpy doubled(&view, &SurfaceView::doubleClicked);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    // Pressed inside, released outside: no click.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(5, 5));
    // x = 40 is past the right edge of the 30 pixel wide view.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(40, 5));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(doubled.count(), 0);
}

// As with the desktop's own controls: the first click reports, the second
// reports as the double click only.
void SurfaceViewTest::doubleClickIsOneClickThenDoubleClick() {
    SurfaceView view(QSize(30, 30));
    QSignalSpy clicked(&view, &SurfaceView::clicked);
    QSignalSpy doubled(&view, &SurfaceView::doubleClicked);
    // The sequence the platform delivers: press, release, press, double click, release.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(doubled.count(), 1);
    // The 1000 ms delay sets this click apart from the double click, so it counts as a plain one.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5), 1000);
    QCOMPARE(clicked.count(), 2);
}

QTEST_MAIN(SurfaceViewTest)
#include "SurfaceViewTest.moc"
