// The bitmap value, the packed record, its expansion into text rows and the packing back.
#include <QTest>
#include <initializer_list>

#include "bitmap/Bitmap.h"
#include "bitmap/ImageSlots.h"
#include "bitmap/PixelRows.h"

using namespace dw;

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

std::string Std(const QByteArray& a) { return a.toStdString(); }
QByteArray Q(const std::string& s) { return QByteArray::fromStdString(s); }

// "03 02 A0 40": readable when a comparison fails.
QByteArray Hex(const std::string& s) { return Q(s).toHex(' ').toUpper(); }

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The 255 x 255 all-black record: every row 31 bytes of 255 and one of 254.
std::string AllBlack255() {
    std::string record{static_cast<char>(255), static_cast<char>(255)};
    for (int r = 0; r < 255; ++r) record += Repeat("\xFF", 31) + "\xFE";
    return record;
}

// A bitmap as rows of '0' and '1', readable when a comparison fails.
QStringList Rows(const Bitmap& bitmap) {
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
    void packRows_data();
    void packRows();
    void expandSlot_data();
    void expandSlot();
    void expandThenPackGivesRecordBack_data();
    void expandThenPackGivesRecordBack();
    void everyByteValueSurvives();
    void failureStateIsHeldBesideTheText();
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
    for (QString step : steps) {
        const bool clear = step.startsWith('-');
        if (clear) step.remove(0, 1);
        const int x = step.section(',', 0, 0).toInt();
        const int y = step.section(',', 1, 1).toInt();
        if (clear)
            bitmap.clearPixel(x, y);
        else
            bitmap.setPixel(x, y);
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
    const Bitmap beyond(256, 1000);
    QCOMPARE(beyond.width(), kLargestBitmapSide);
    QCOMPARE(beyond.height(), kLargestBitmapSide);
    for (const Bitmap& none : {Bitmap(), Bitmap(0, 5), Bitmap(5, 0), Bitmap(-3, -3)}) {
        QVERIFY(none.isEmpty());
        QVERIFY(!none.pixel(0, 0));
        QVERIFY(none.row(0).empty());
    }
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
    a.clearPixel(2, 1);
    b.clearPixel(2, 1);
    QVERIFY(a == b);
    // Six clear pixels either way, but not the same picture.
    QVERIFY(Bitmap(3, 2) != Bitmap(2, 3));
    QVERIFY(Bitmap(0, 2) != Bitmap(2, 0));
}

void TestBitmap::packRows_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QByteArray>("record");

    QTest::newRow("3x2 rows of W characters") << QStringList{"101", "010"} << 3 << 2 << Bytes({3, 2, 0xA0, 0x40});
    QTest::newRow("3x2 expanded rows") << QStringList{"10100000", "01000000"} << 3 << 2 << Bytes({3, 2, 0xA0, 0x40});
    QTest::newRow("1x1 black") << QStringList{"1"} << 1 << 1 << Bytes({1, 1, 128});
    QTest::newRow("width 8: one byte a row")
        << QStringList{"10000001", "01111110"} << 8 << 2 << Bytes({8, 2, 0x81, 0x7E});
    QTest::newRow("width 9: pixel 9 in the top bit of byte 2")
        << QStringList{"000000001"} << 9 << 1 << Bytes({9, 1, 0x00, 0x80});
    // The rotation's leading padding reaches the record this way.
    QTest::newRow("characters between W and the byte end packed as they stand")
        << QStringList{"00000001", "00000110"} << 3 << 2 << Bytes({3, 2, 0x01, 0x06});
    QTest::newRow("characters beyond the last byte never read")
        << QStringList{"1111111111111111"} << 8 << 1 << Bytes({8, 1, 0xFF});
    QTest::newRow("short row completed white")
        << QStringList{"11", ""} << 12 << 2 << Bytes({12, 2, 0xC0, 0x00, 0x00, 0x00});
    QTest::newRow("missing rows white") << QStringList{"1"} << 1 << 3 << Bytes({1, 3, 0x80, 0x00, 0x00});
}

void TestBitmap::packRows() {
    QFETCH(QStringList, rows);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QByteArray, record);
    PixelRows pixelRows;
    for (const QString& row : rows) pixelRows.push_back(row.toStdString());
    QCOMPARE(Hex(PackRows(pixelRows, w, h)), Hex(Std(record)));
}

void TestBitmap::expandSlot_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("3x2 example") << Bytes({3, 2, 0xA0, 0x40}) << QStringList{"10100000", "01000000"};
    QTest::newRow("1x1 black") << Bytes({1, 1, 128}) << QStringList{"10000000"};
    QTest::newRow("width 9: two bytes a row")
        << Bytes({9, 2, 0xFF, 0x80, 0x00, 0x01}) << QStringList{"1111111110000000", "0000000000000001"};
    QTest::newRow("zero bytes stay zero bytes")
        << Bytes({8, 3, 0x00, 0x00, 0x00}) << QStringList{"00000000", "00000000", "00000000"};
    QTest::newRow("surplus bytes ignored") << Bytes({8, 1, 0x0F, 0xFF, 0xFF}) << QStringList{"00001111"};
    QTest::newRow("missing bytes: short and empty rows")
        << Bytes({9, 3, 0xFF, 0x80, 0x01}) << QStringList{"1111111110000000", "00000001", ""};
    QTest::newRow("no data bytes: all rows empty") << Bytes({4, 2}) << QStringList{"", ""};
}

void TestBitmap::expandSlot() {
    QFETCH(QByteArray, record);
    QFETCH(QStringList, rows);
    QStringList got;
    for (const std::string& row : ExpandSlot(Std(record))) got << QString::fromStdString(row);
    QCOMPARE(got, rows);
}

void TestBitmap::expandThenPackGivesRecordBack_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("length");

    QTest::newRow("3x2") << Bytes({3, 2, 0xA0, 0x40}) << 4;
    QTest::newRow("8x1") << Bytes({8, 1, 0x5A}) << 3;
    QTest::newRow("9x2") << Bytes({9, 2, 0xFF, 0x80, 0x00, 0x80}) << 6;
    QTest::newRow("255x255 all black") << Q(AllBlack255()) << 8162;
}

void TestBitmap::expandThenPackGivesRecordBack() {
    QFETCH(QByteArray, record);
    QFETCH(int, length);
    const std::string original = Std(record);
    QCOMPARE(static_cast<int>(original.size()), length);
    const int w = BitmapWidth(original), h = BitmapHeight(original);
    QCOMPARE(Hex(PackRows(ExpandSlot(original), w, h)), Hex(original));

    // Rows of exactly W characters, as the thresholding makes them, pack the same.
    PixelRows exact = ExpandSlot(original);
    for (std::string& row : exact) row.resize(static_cast<std::size_t>(w));
    QCOMPARE(Hex(PackRows(exact, w, h)), Hex(original));
}

void TestBitmap::everyByteValueSurvives() {
    // 16 x 128: two bytes a row, no padding, the data bytes 0 to 255 in order.
    std::string record{16, static_cast<char>(128)};
    for (int v = 0; v <= 255; ++v) record.push_back(static_cast<char>(v));
    QCOMPARE(record.size(), std::size_t{258});
    QCOMPARE(DataByteCount(record), 256);
    for (int v = 0; v <= 255; ++v) QCOMPARE(static_cast<int>(ByteAt(record, static_cast<std::size_t>(v) + 2)), v);
    QCOMPARE(Hex(PackRows(ExpandSlot(record), 16, 128)), Hex(record));

    const Slot slot = Slot::bitmap(record);
    QCOMPARE(Hex(slot.text), Hex(record));
}

void TestBitmap::failureStateIsHeldBesideTheText() {
    // 107 and 111 are the codes of 'k' and 'o'.
    std::string ko{107, 111};
    ko += std::string(std::size_t{111} * static_cast<std::size_t>(RowBytes(107)), '\0');
    const Slot bitmap = Slot::bitmap(ko);
    QVERIFY(bitmap.isBitmap());
    QVERIFY(!bitmap.isFailure());
    QCOMPARE(BitmapWidth(bitmap.text), 107);
    QCOMPARE(BitmapHeight(bitmap.text), 111);

    for (const char* message : {kBadImage, kTooLarge, kCancelled}) {
        const Slot failure = Slot::failure(message);
        QVERIFY(failure.isFailure());
        QVERIFY(!failure.isBitmap());
        QVERIFY(!failure.isEmpty());
        QCOMPARE(Q(failure.text), QByteArray(message));
    }

    const Slot notYetProcessed;
    QVERIFY(notYetProcessed.isEmpty());
    QVERIFY(!notYetProcessed.isBitmap());
    QVERIFY(!notYetProcessed.isFailure());
}

QTEST_APPLESS_MAIN(TestBitmap)
#include "test_bitmap.moc"
