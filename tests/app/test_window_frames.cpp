// The frames in the main window: the strip under the canvas (a click or
// Page Down chooses, the current one marked, hidden for one frame) and the
// play preview beside the canvas at 1:1 and x2.
#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "AppFixture.h"
#include "app/FramePreview.h"
#include "ui/SurfaceView.h"

using namespace dw;
using namespace dw::test;

namespace {

// Four 16 x 16 frames side by side, told apart by a column each.
QString Walk(const AppFixture& app) {
    return app.writePicture("walk_16x16.png", 64, 16, [](int x, int y) { return x % 16 == x / 16 || y == 15; });
}

QRect InWindow(const QWidget* w, const MainWindow& window) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); }

}  // namespace

class TestWindowFrames : public QObject {
    Q_OBJECT
private slots:
    void stripUnderTheCanvasChoosesFrames() {
        AppFixture app;
        MainWindow& window = app.open(Entries({Walk(app)}));
        AppFixture::settle();
        auto* strip = window.findChild<FrameStrip*>(QStringLiteral("FrameStrip"));
        QVERIFY(strip->isVisible());
        QCOMPARE(window.state().imageSlots.front().frames().size(), std::size_t{4});
        const QRect canvas = InWindow(window.CanvasScroll, window);
        const QRect row = InWindow(window.FrameStripRow, window);
        QVERIFY(row.top() >= canvas.bottom());
        QVERIFY(row.left() <= canvas.left() + 1 && row.right() >= canvas.left());

        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->place(2).center());
        QCOMPARE(window.session().currentFrame(), std::size_t{2});
        window.action("nextFrame")->trigger();
        QCOMPARE(window.session().currentFrame(), std::size_t{3});
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->place(3).bottomRight() + QPoint(200, 0));  // past the last
        QCOMPARE(window.session().currentFrame(), std::size_t{3});

        // Down to one frame, the strip goes.
        for (int i = 0; i < 3; ++i) window.action("deleteFrame")->trigger();
        QVERIFY(!strip->isVisible());
        window.action("duplicateFrame")->trigger();
        QVERIFY(strip->isVisible());
    }

    // A click on a cell of the sheet chooses that frame and draws there; its
    // thumbnail follows the stroke and its undoing.
    void strokeOnACellShowsInTheStrip() {
        AppFixture app;
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());  // clear of the canvas
        MainWindow& window = app.open(Entries({Walk(app)}));
        AppFixture::settle();
        auto* strip = window.findChild<FrameStrip*>(QStringLiteral("FrameStrip"));
        const auto thumbnail = [strip](std::size_t frame) { return strip->grab().toImage().copy(strip->place(frame)); };
        const QImage first = thumbnail(0);
        // Pixel (8, 3) of frame 2, at (40, 3) of the sheet: clear, set by the left button.
        const int z = window.state().zoomFactor;
        const QPoint at = QPoint(41 * z + z / 2, 4 * z + z / 2) + window.Canvas->contentsRect().topLeft();
        QTest::mouseClick(window.Canvas, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(window.session().currentFrame(), std::size_t{2});
        QVERIFY(window.state().imageSlots.front().frames()[2].image.pixel(8, 3));
        const QImage drawn = thumbnail(2);
        window.action("undo")->trigger();
        QVERIFY(!window.state().imageSlots.front().frames()[2].image.pixel(8, 3));
        QCOMPARE(window.session().currentFrame(), std::size_t{2});
        QVERIFY(thumbnail(2) != drawn);
        QCOMPARE(thumbnail(0), first);
    }

    // The canvas draws the frame before the chosen one faint in its place.
    void onionSkinFollowsTheCurrentFrame() {
        AppFixture app;
        MainWindow& window = app.open(Entries({Walk(app)}));
        AppFixture::settle();
        window.action("onionSkin")->trigger();
        QVERIFY(window.action("onionSkin")->isChecked());
        // Frame 1's column (x = 1 of its frame) inside frame 2, which leaves it
        // clear: pixel (33, 3) of the sheet at zoom x2, one cell in from the border.
        const auto at = [&window] { return QColor(window.Canvas->surface().image().pixel(2 * 34, 2 * 4)); };
        window.session().chooseFrame(2);
        QCOMPARE(at(), QColor(0xBF, 0xBF, 0xBF));
        window.session().chooseFrame(1);
        QCOMPARE(at(), QColor(Qt::white));
        window.session().chooseFrame(2);
        window.action("onionSkin")->trigger();
        QCOMPARE(at(), QColor(Qt::white));
    }

    void playShowsThePreviewBesideTheCanvas() {
        AppFixture app;
        MainWindow& window = app.open(Entries({Walk(app)}));
        AppFixture::settle();
        QVERIFY(!window.PlayPreview->isVisible());
        window.action("play")->trigger();
        QVERIFY(window.PlayPreview->isVisible());
        const QRect canvas = InWindow(window.CanvasScroll, window);
        const QRect preview = InWindow(window.PlayPreview, window);
        QVERIFY(preview.left() >= canvas.right());
        QVERIFY(preview.top() < canvas.bottom() && preview.bottom() > canvas.top());
        const auto* actual = window.findChild<QLabel*>(QStringLiteral("PreviewActual"));
        const auto* doubled = window.findChild<QLabel*>(QStringLiteral("PreviewDoubled"));
        QCOMPARE(actual->pixmap().size(), QSize(16, 16));
        QCOMPARE(doubled->pixmap().size(), QSize(32, 32));
        // Frame 0 has its column at x = 0: black at 1:1, two pixels wide at x2.
        const QImage one = actual->pixmap().toImage();
        const QImage two = doubled->pixmap().toImage();
        QCOMPARE(QColor(one.pixel(0, 3)), QColor(Qt::black));
        QCOMPARE(QColor(one.pixel(1, 3)), QColor(Qt::white));
        QCOMPARE(QColor(two.pixel(1, 6)), QColor(Qt::black));
        QCOMPARE(QColor(two.pixel(2, 6)), QColor(Qt::white));
        // Played on by the window's clock, then gone once stopped.
        QTRY_VERIFY(window.state().player.current != 0);
        window.action("play")->trigger();
        QTRY_VERIFY(!window.PlayPreview->isVisible());
    }
};

QTEST_MAIN(TestWindowFrames)
#include "test_window_frames.moc"
