// A redraw of the canvas in part, clipped to where changed pixels show,
// leaves exactly the surface a whole redraw makes: the hatch, the outline,
// the frame lines and the screen outlines included.
#include <QtTest>

#include "canvas/DrawCanvas.h"

using namespace dw;

namespace {

Bitmap Stripes(int w, int h) {
    Bitmap bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bitmap.setPixel(x, y, (x / 3 + y) % 2 == 0);
    return bitmap;
}

}  // namespace

class TestCanvasRedraw : public QObject {
    Q_OBJECT
private slots:
    void redrawInPartIsTheWholeRedraw_data();
    void redrawInPartIsTheWholeRedraw();
};

void TestCanvasRedraw::redrawInPartIsTheWholeRedraw_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("zoom");
    // The current frame, the picture holding it with the frame's corner
    // there, and the pixels changed, in the frame's pixels (past its cell
    // too), all inverted. The grid cuts 8x6 frames: four from the first
    // picture, two from the second.
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QRect>("changed");
    const int gamebuino = static_cast<int>(OutputFormat::Gamebuino);
    const int arduboy2 = static_cast<int>(OutputFormat::Arduboy2);
    const int ssd1306 = static_cast<int>(OutputFormat::Ssd1306);
    const QPoint origin(0, 0);
    QTest::newRow("corner pixel, zoom 8") << gamebuino << 8 << 0 << 0 << origin << QRect(0, 0, 1, 1);
    QTest::newRow("last pixel, zoom 3") << gamebuino << 3 << 0 << 0 << origin << QRect(19, 11, 1, 1);
    QTest::newRow("a line's box, zoom 1") << gamebuino << 1 << 0 << 0 << origin << QRect(2, 3, 9, 4);
    QTest::newRow("frame lines through it") << arduboy2 << 4 << 0 << 0 << origin << QRect(7, 0, 3, 12);
    QTest::newRow("a cell inside the sheet") << arduboy2 << 4 << 3 << 0 << QPoint(8, 6) << QRect(1, 1, 2, 2);
    QTest::newRow("second picture side by side") << arduboy2 << 5 << 5 << 1 << QPoint(0, 6) << QRect(4, -4, 2, 2);
    QTest::newRow("the record shows the second picture") << gamebuino << 3 << 4 << 1 << origin << QRect(2, 2, 3, 3);
    QTest::newRow("lit pixels, the screen outline") << ssd1306 << 7 << 0 << 0 << origin << QRect(15, 8, 5, 4);
}

void TestCanvasRedraw::redrawInPartIsTheWholeRedraw() {
    QFETCH(int, format);
    QFETCH(int, zoom);
    QFETCH(int, frame);
    QFETCH(int, picture);
    QFETCH(QPoint, corner);
    QFETCH(QRect, changed);
    const std::string fileList = "Bmp\r";
    OutputSettings output;
    output.format = *FormatAt(format);
    const FrameGrid grid{8, 6, 0};
    ImageSlots images{PictureEntry::of({Frame(Stripes(20, 12)), Frame(Stripes(10, 12))}, grid)};
    CanvasState state{fileList, images, zoom, true, output};
    state.currentFrame = static_cast<std::size_t>(frame);
    DrawingSurface inPart(CanvasContentSize(state));
    DrawCanvas(inPart, state);

    std::vector<Frame> pictures = images.front().pictures();
    Bitmap& edited = pictures[static_cast<std::size_t>(picture)].image;
    const QRect inPicture = changed.translated(corner);
    for (int y = inPicture.top(); y <= inPicture.bottom(); ++y)
        for (int x = inPicture.left(); x <= inPicture.right(); ++x) edited.setPixel(x, y, !edited.pixel(x, y));
    images.front() = PictureEntry::of(std::move(pictures), grid);

    const QRect area = CanvasPixelArea(state, changed);
    QVERIFY(!area.isNull());
    inPart.setClip(area);
    DrawCanvas(inPart, state);
    inPart.setClip({});
    DrawingSurface whole(CanvasContentSize(state));
    DrawCanvas(whole, state);
    QCOMPARE(inPart.image(), whole.image());
}

QTEST_MAIN(TestCanvasRedraw)
#include "test_canvas_redraw.moc"
