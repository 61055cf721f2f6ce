// The bitmap value: its pixels set and cleared, its rows, its size, equality.
#include <QTest>

#include "bitmap/Bitmap.h"

using namespace dw;

namespace {

// A bitmap as rows of '0' and '1', readable when a comparison fails.
QStringList Rows(const Bitmap& bitmap) {
    // row(y) gives one byte for each pixel, and any value but 0 counts as set. A bitmap without
    // rows gives an empty list.
    QStringList rows;
    for (int y = 0; y < bitmap.height(); ++y) {
        QString row;
        for (std::uint8_t pixel : bitmap.row(y)) row += pixel != 0 ? '1' : '0';
        rows << row;
    }
    return rows;
}

}  // namespace

class TestBitmap : public QObject {
    Q_OBJECT
private slots:
    void pixelsSetAndClear_data();
    void pixelsSetAndClear();
    void outsideTheBitmapNothingIsSet();
    void sidesAreHeldWithinOneByte();
    void equalityIsSizeAndPixels();
};

// Each step "x,y" sets a pixel, "-x,y" clears it (a clear of a clear pixel included).
void TestBitmap::pixelsSetAndClear_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("new bitmap is clear") << 3 << 2 << QStringList{} << QStringList{"000", "000"};
    QTest::newRow("corners") << 3 << 2 << QStringList{"0,0", "2,0", "0,1", "2,1"} << QStringList{"101", "101"};
    QTest::newRow("set then clear") << 3 << 2 << QStringList{"1,0", "1,1", "-1,0"} << QStringList{"000", "010"};
    // The leading dash marks a clear and is no minus sign: "-0,0" clears pixel (0, 0). Steps
    // therefore cannot name negative coordinates, which have a test of their own.
    QTest::newRow("clearing a clear pixel") << 2 << 1 << QStringList{"-0,0", "1,0"} << QStringList{"01"};
    QTest::newRow("setting twice") << 1 << 1 << QStringList{"0,0", "0,0"} << QStringList{"1"};
    QTest::newRow("width 9: the ninth pixel") << 9 << 1 << QStringList{"8,0"} << QStringList{"000000001"};
    QTest::newRow("1 x 3 column") << 1 << 3 << QStringList{"0,2"} << QStringList{"0", "0", "1"};
}

void TestBitmap::pixelsSetAndClear() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, rows);
    Bitmap bitmap(w, h);
    // Taken by value, since the dash is cut off the step before its numbers are read: "-1,0"
    // becomes "1,0" with clear set.
    for (QString step : steps) {
        const bool clear = step.startsWith('-');
        if (clear) step.remove(0, 1);
        const int x = step.section(',', 0, 0).toInt();
        const int y = step.section(',', 1, 1).toInt();
        if (clear)
            bitmap.clearPixel(x, y);
        else
            bitmap.setPixel(x, y);
        // Checked after every step, so a failure shows at the step that caused it and not just in
        // the final rows.
        QCOMPARE(bitmap.pixel(x, y), !clear);
    }
    QCOMPARE(bitmap.width(), w);
    QCOMPARE(bitmap.height(), h);
    QCOMPARE(Rows(bitmap), rows);
}

void TestBitmap::outsideTheBitmapNothingIsSet() {
    Bitmap bitmap(4, 3);
    bitmap.setPixel(3, 2);
    const Bitmap before = bitmap;
    // Points just past each side, one past the corner and one far away. In a 4 x 3 bitmap stored
    // row by row, an unchecked (4, 0) would land on (0, 1), which the comparison with the earlier
    // copy would show.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {-1000000, 1000000}}) {
        bitmap.setPixel(x, y);
        QVERIFY(!bitmap.pixel(x, y));
    }
    QVERIFY(bitmap == before);
    QVERIFY(bitmap.row(-1).empty());
    QVERIFY(bitmap.row(3).empty());
    QCOMPARE(bitmap.row(2).size(), std::size_t{4});
}

void TestBitmap::sidesAreHeldWithinOneByte() {
    const Bitmap largest(255, 255);
    QCOMPARE(largest.width(), 255);
    QCOMPARE(largest.height(), 255);
    // Sides too large are held at the limit, not wrapped: cut to one byte, 256 would become 0 and
    // 1000 would become 232.
    const Bitmap beyond(256, 1000);
    QCOMPARE(beyond.width(), kLargestBitmapSide);
    QCOMPARE(beyond.height(), kLargestBitmapSide);
    // One side of 0 is enough to make a bitmap empty, and reading a pixel or a row of it is still
    // allowed.
    for (const Bitmap& none : {Bitmap(), Bitmap(0, 5), Bitmap(5, 0), Bitmap(-3, -3)}) {
        QVERIFY(none.isEmpty());
        QVERIFY(!none.pixel(0, 0));
        QVERIFY(none.row(0).empty());
    }
    // Each side is held on its own: the negative width becomes 0 while the height stays 4.
    QCOMPARE(Bitmap(-3, 4).width(), 0);
    QCOMPARE(Bitmap(-3, 4).height(), 4);
}

void TestBitmap::equalityIsSizeAndPixels() {
    Bitmap a(3, 2);
    Bitmap b(3, 2);
    QVERIFY(a == b);
    a.setPixel(2, 1);
    QVERIFY(a != b);
    b.setPixel(2, 1);
    QVERIFY(a == b);
    // Set and cleared again, both must still be equal.
    a.clearPixel(2, 1);
    b.clearPixel(2, 1);
    QVERIFY(a == b);
    // Six clear pixels either way, but not the same picture.
    QVERIFY(Bitmap(3, 2) != Bitmap(2, 3));
    // Neither has a single pixel, yet their sizes keep them apart.
    QVERIFY(Bitmap(0, 2) != Bitmap(2, 0));
}

// The bitmap needs no application object, so the test runs without one.
QTEST_APPLESS_MAIN(TestBitmap)
#include "test_bitmap.moc"
