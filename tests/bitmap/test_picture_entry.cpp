// The picture entry: its failure apart from its frames, the pictures it came
// from kept whole, and the frames they are cut into, anew when the grid
// changes.
#include <QRect>
#include <QTest>

#include "bitmap/PictureEntry.h"

using namespace dw;

Q_DECLARE_METATYPE(dw::FrameGrid)

namespace {

// A picture whose pixel (x, y) is set where x + 3 * y is a multiple of 4, so
// each cut-out frame shows where it came from.
Bitmap Pattern(int w, int h, int shift = 0) {
    Bitmap bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + 3 * y + shift) % 4 == 0) bitmap.setPixel(x, y);
    return bitmap;
}

// The slow reference: frame (column, row) read pixel by pixel from the picture.
Bitmap Part(const Bitmap& picture, int left, int top, int w, int h) {
    Bitmap part(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) part.setPixel(x, y, picture.pixel(left + x, top + y));
    return part;
}

}  // namespace

class TestPictureEntry : public QObject {
    Q_OBJECT
private slots:
    void failureIsApartFromFrames();
    void failureText_data();
    void failureText();
    void sheetCutByGrid_data();
    void sheetCutByGrid();
    void everyPictureIsCutAndKeepsItsMaskAndDelay();
    void cutAnewWhenTheGridChanges();
    void framesArePlacedAndSetIntoTheirPlace();
};

void TestPictureEntry::failureIsApartFromFrames() {
    const PictureEntry waiting;
    QVERIFY(waiting.isEmpty());
    QVERIFY(!waiting.isFailure());
    QVERIFY(!waiting.hasFrames());
    QVERIFY(waiting.image().isEmpty());

    const PictureEntry failed = PictureEntry::failed({kBadImage, "not a picture Dotwright reads"});
    QVERIFY(failed.isFailure());
    QVERIFY(!failed.isEmpty());
    QVERIFY(!failed.hasFrames());
    QVERIFY(failed.frames().empty());
    QVERIFY(failed.image().isEmpty());

    // 107 x 111: the sizes whose bytes read "ko" are a bitmap like any other.
    const PictureEntry picture = PictureEntry::of({{Pattern(107, 111)}});
    QVERIFY(picture.hasFrames());
    QVERIFY(!picture.isFailure());
    QVERIFY(!picture.failure());
    QCOMPARE(picture.image(), Pattern(107, 111));
    QCOMPARE(picture.frames().size(), std::size_t{1});
}

void TestPictureEntry::failureText_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("text");
    QTest::newRow("no reason") << kCancelled << ""
                               << "ko: cancelled";
    QTest::newRow("reason in brackets") << kCannotRead << "no such file"
                                        << "ko: cannot read (no such file)";
    QTest::newRow("size") << kTooLarge << "300x200"
                          << "ko dim > 255 (300x200)";
}

void TestPictureEntry::failureText() {
    QFETCH(QString, what);
    QFETCH(QString, reason);
    QFETCH(QString, text);
    const PictureEntry entry = PictureEntry::failed({what.toStdString(), reason.toStdString()});
    QCOMPARE(QString::fromStdString(entry.failure()->text()), text);
}

void TestPictureEntry::sheetCutByGrid_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<FrameGrid>("grid");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<int>("frameWidth");
    QTest::addColumn<int>("frameHeight");

    QTest::newRow("no grid: the picture") << 17 << 9 << FrameGrid{} << 1 << 1 << 17 << 9;
    QTest::newRow("8x8 of 17x9: the rest left over") << 17 << 9 << FrameGrid{8, 8, 0} << 2 << 1 << 8 << 8;
    QTest::newRow("exact fit") << 16 << 16 << FrameGrid{8, 8, 0} << 2 << 2 << 8 << 8;
    QTest::newRow("spacing around and between") << 9 << 7 << FrameGrid{3, 2, 1} << 2 << 2 << 3 << 2;
    QTest::newRow("width only: whole columns") << 12 << 5 << FrameGrid{4, 0, 0} << 3 << 1 << 4 << 5;
    QTest::newRow("height only: whole rows") << 5 << 12 << FrameGrid{0, 3, 0} << 1 << 4 << 5 << 3;
    QTest::newRow("width only, spacing across only") << 11 << 5 << FrameGrid{4, 0, 1} << 2 << 1 << 4 << 5;
    QTest::newRow("no frame fits: the picture") << 7 << 7 << FrameGrid{8, 8, 0} << 1 << 1 << 7 << 7;
    QTest::newRow("spacing leaves no room: the picture") << 8 << 8 << FrameGrid{8, 8, 1} << 1 << 1 << 8 << 8;
}

void TestPictureEntry::sheetCutByGrid() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(FrameGrid, grid);
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(int, frameWidth);
    QFETCH(int, frameHeight);
    const Bitmap sheet = Pattern(w, h);
    const PictureEntry entry = PictureEntry::of({{sheet}}, grid);
    QCOMPARE(entry.pictures().size(), std::size_t{1});
    QCOMPARE(entry.image(), sheet);  // kept whole beside its frames
    QCOMPARE(entry.grid(), grid);
    QCOMPARE(entry.frames().size(), static_cast<std::size_t>(across * down));
    const bool cut = across * down > 1 || frameWidth != w || frameHeight != h;
    const int sx = cut && grid.width > 0 ? grid.spacing : 0;
    const int sy = cut && grid.height > 0 ? grid.spacing : 0;
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column) {
            const Frame& frame = entry.frames()[static_cast<std::size_t>(row * across + column)];
            const int left = sx + column * (frameWidth + sx);
            const int top = sy + row * (frameHeight + sy);
            QCOMPARE(frame.image, Part(sheet, left, top, frameWidth, frameHeight));
        }
}

void TestPictureEntry::everyPictureIsCutAndKeepsItsMaskAndDelay() {
    // An animation of two 8 x 4 pictures, the second with a mask, cut 4 x 4.
    Bitmap mask(8, 4);
    mask.setPixel(5, 2);
    const std::vector<Frame> pictures{{Pattern(8, 4), std::nullopt, 100}, {Pattern(8, 4, 1), mask, 250}};
    const PictureEntry entry = PictureEntry::of(pictures, FrameGrid{4, 4, 0});
    QCOMPARE(entry.pictures(), pictures);
    const std::vector<Frame>& frames = entry.frames();
    QCOMPARE(frames.size(), std::size_t{4});
    for (std::size_t f = 0; f < 4; ++f) {
        const Frame& picture = pictures[f / 2];
        const int left = 4 * static_cast<int>(f % 2);
        QCOMPARE(frames[f].image, Part(picture.image, left, 0, 4, 4));
        QCOMPARE(frames[f].delayMs, picture.delayMs);
        QCOMPARE(frames[f].mask.has_value(), picture.mask.has_value());
        if (picture.mask) QCOMPARE(*frames[f].mask, Part(*picture.mask, left, 0, 4, 4));
    }
    QVERIFY(frames[3].mask->pixel(1, 2));
}

void TestPictureEntry::cutAnewWhenTheGridChanges() {
    const Bitmap sheet = Pattern(12, 6);
    PictureEntry entry = PictureEntry::of({{sheet}});
    QCOMPARE(entry.frames().size(), std::size_t{1});

    entry.cut({6, 6, 0});
    QCOMPARE(entry.frames().size(), std::size_t{2});
    QCOMPARE(entry.frames()[1].image, Part(sheet, 6, 0, 6, 6));
    // Cut again from the picture, never from the frames of the last cut.
    entry.cut({3, 3, 0});
    QCOMPARE(entry.frames().size(), std::size_t{8});
    QCOMPARE(entry.frames()[7].image, Part(sheet, 9, 3, 3, 3));
    QCOMPARE(entry, PictureEntry::of({{sheet}}, {3, 3, 0}));

    entry.cut({});
    QCOMPARE(entry.frames().size(), std::size_t{1});
    QCOMPARE(entry.frames()[0].image, sheet);
    QCOMPARE(entry, PictureEntry::of({{sheet}}));
}

void TestPictureEntry::framesArePlacedAndSetIntoTheirPlace() {
    // A 9 x 7 sheet of four 3 x 2 frames with 1 pixel around and between
    // (cells at x 1 and 5, y 1 and 4), and a 2 x 2 picture no frame fits in.
    const Bitmap sheet = Pattern(9, 7);
    PictureEntry entry = PictureEntry::of({{sheet}, {Pattern(2, 2)}}, FrameGrid{3, 2, 1});
    QCOMPARE(entry.frames().size(), std::size_t{5});
    const std::optional<FramePlace> fourth = entry.placeOf(3);
    QVERIFY(fourth && fourth->picture == 0 && !fourth->whole);
    QCOMPARE(QRect(fourth->cell.left, fourth->cell.top, fourth->cell.width, fourth->cell.height), QRect(5, 4, 3, 2));
    const std::optional<FramePlace> last = entry.placeOf(4);
    QVERIFY(last && last->picture == 1 && last->whole);
    QVERIFY(!entry.placeOf(5));

    QCOMPARE(entry.frameAt(0, 5, 4), std::optional<std::size_t>(3));
    QCOMPARE(entry.frameAt(0, 3, 2), std::optional<std::size_t>(0));
    QVERIFY(!entry.frameAt(0, 0, 0));  // the spacing around
    QVERIFY(!entry.frameAt(0, 4, 1));  // between two cells
    QCOMPARE(entry.frameAt(1, 1, 1), std::optional<std::size_t>(4));
    QVERIFY(!entry.frameAt(1, 2, 0));

    // A cell takes the frame's pixels and transparency into its place only.
    Bitmap pixels(3, 2);
    pixels.setPixel(2, 1);
    Bitmap opaque = Inverted(Bitmap(3, 2));
    opaque.clearPixel(0, 0);
    QVERIFY(entry.setFrame(3, Frame(pixels, opaque)));
    Bitmap expected = sheet;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) expected.setPixel(5 + x, 4 + y, x == 2 && y == 1);
    Bitmap expectedMask = Inverted(Bitmap(9, 7));
    expectedMask.clearPixel(5, 4);
    QCOMPARE(entry.pictures()[0].image, expected);
    QCOMPARE(entry.pictures()[0].mask, std::optional<Bitmap>(expectedMask));
    QCOMPARE(entry.frames()[3], Frame(pixels, opaque));
    QCOMPARE(entry.frames()[2].image, Part(sheet, 1, 4, 3, 2));
    // Opaque again, the picture keeps no mask.
    QVERIFY(entry.setFrame(3, Frame(pixels)));
    QVERIFY(!entry.pictures()[0].mask);

    // A cell keeps its size; past the frames nothing is set.
    const PictureEntry before = entry;
    QVERIFY(!entry.setFrame(3, Frame(Bitmap(2, 3))));
    QVERIFY(!entry.setFrame(5, Frame(pixels)));
    QCOMPARE(entry, before);
    // A whole picture takes any size, and is cut by the grid then.
    QVERIFY(entry.setFrame(4, Frame(Pattern(5, 5))));
    QCOMPARE(entry.pictures()[1].image, Pattern(5, 5));
    QCOMPARE(entry.frames()[4].image, Part(Pattern(5, 5), 1, 1, 3, 2));
}

QTEST_APPLESS_MAIN(TestPictureEntry)
#include "test_picture_entry.moc"
