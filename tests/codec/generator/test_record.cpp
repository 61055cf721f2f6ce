// The first version's record of a bitmap, and the pixels of a record as
// typed code gives it (short, long, padding bits set).
#include <QTest>
#include <initializer_list>

#include "BitmapRows.h"
#include "PatternRecord.h"
#include "codec/Record.h"

using namespace dw;
using dw::test::FromRows;
using dw::test::Rows;

namespace {

// Takes ints because a braced list of char would reject values such as 0xA0 as narrowing where
// char is signed; the cast keeps the low eight bits.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

// Both sides of a comparison pass through here, so that a failing QCOMPARE prints every byte,
// zeros included.
QByteArray Hex(const std::string& s) { return QByteArray::fromStdString(s).toHex(' ').toUpper(); }

}  // namespace

class TestRecord : public QObject {
    Q_OBJECT
private slots:
    void recordOfBitmap_data();
    void recordOfBitmap();
    void pixelsOfRecord_data();
    void pixelsOfRecord();
    void completeRecordsSurviveBothWays();
};

void TestRecord::recordOfBitmap_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("record");

    // Row 101 fills the top three bits of its byte, 1010 0000 or 0xA0, and row 010 gives 0100 0000
    // or 0x40.
    QTest::newRow("3x2") << QStringList{"101", "010"} << Bytes({3, 2, 0xA0, 0x40});
    QTest::newRow("1x1 black") << QStringList{"1"} << Bytes({1, 1, 0x80});
    QTest::newRow("width 8: one byte a row") << QStringList{"10000001", "01111110"} << Bytes({8, 2, 0x81, 0x7E});
    QTest::newRow("width 9: pixel 9 in the top bit of byte 2") << QStringList{"000000001"} << Bytes({9, 1, 0x00, 0x80});
    QTest::newRow("width 12: padding clear")
        << QStringList{"111111111111", "000000000001"} << Bytes({12, 2, 0xFF, 0xF0, 0x00, 0x10});
    QTest::newRow("no pixels: the size alone") << QStringList{} << Bytes({0, 0});
}

void TestRecord::recordOfBitmap() {
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, record);
    QCOMPARE(Hex(RecordOf(FromRows(rows))), Hex(record.toStdString()));
}

void TestRecord::pixelsOfRecord_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("3x2 example") << Bytes({3, 2, 0xA0, 0x40}) << QStringList{"101", "010"};
    QTest::newRow("width 9: two bytes a row")
        << Bytes({9, 2, 0xFF, 0x80, 0x00, 0x80}) << QStringList{"111111111", "000000001"};
    QTest::newRow("padding bits are no pixels") << Bytes({3, 1, 0xFF}) << QStringList{"111"};
    QTest::newRow("surplus bytes ignored") << Bytes({8, 1, 0x0F, 0xFF, 0xFF}) << QStringList{"00001111"};
    // Three rows of two bytes need six data bytes and get three: 0x01 sets only pixel 8 of row 2,
    // whose ninth pixel and the whole of row 3 stay clear.
    QTest::newRow("missing bytes: clear pixels")
        << Bytes({9, 3, 0xFF, 0x80, 0x01}) << QStringList{"111111111", "000000010", "000000000"};
    QTest::newRow("no data bytes: all clear") << Bytes({4, 2}) << QStringList{"0000", "0000"};
    QTest::newRow("no size") << Bytes({}) << QStringList{};
    QTest::newRow("width only") << Bytes({5}) << QStringList{};
}

void TestRecord::pixelsOfRecord() {
    QFETCH(QByteArray, record);
    QFETCH(QStringList, rows);
    QCOMPARE(Rows(BitmapOf(record.toStdString())), rows);
}

// Works only for records of full length with clear padding: RecordOf writes padding as zeros, so a
// set padding bit would not come back.
void TestRecord::completeRecordsSurviveBothWays() {
    // 16 x 128: two bytes a row, no padding, the data bytes 0 to 255 in order.
    std::string everyByte{16, static_cast<char>(128)};
    // The counter is an int because an unsigned char could never pass 255 to end the loop.
    for (int v = 0; v <= 255; ++v) everyByte.push_back(static_cast<char>(v));
    // Braces make a string of two characters; parentheses would take the first value as a count.
    std::string black{static_cast<char>(255), static_cast<char>(255)};
    // A row of 255 pixels takes 32 bytes, or 256 bits, so the last bit is padding and the last
    // byte is 0xFE.
    for (int r = 0; r < 255; ++r) black += std::string(31, '\xFF') + "\xFE";
    for (const Record& record : {everyByte, black, test::PatternRecord(1, 1), test::PatternRecord(7, 9),
                                 test::PatternRecord(84, 48), test::PatternRecord(255, 3)}) {
        const Bitmap bitmap = BitmapOf(record);
        QCOMPARE(bitmap.width(), RecordWidth(record));
        QCOMPARE(bitmap.height(), RecordHeight(record));
        QCOMPARE(Hex(RecordOf(bitmap)), Hex(record));
    }
}

QTEST_APPLESS_MAIN(TestRecord)
#include "test_record.moc"
