// Turning records between the natural and the Arduboy layout.
#include <QTest>
#include <initializer_list>

#include "PatternRecord.h"
#include "codec/Rotation.h"

using namespace dw;

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

// `head` followed by `count` copies of `value`.
QByteArray Padded(QByteArray head, int count, int value) { return head + QByteArray(count, static_cast<char>(value)); }

QByteArray Hex(const std::string& s) { return QByteArray::fromStdString(s).toHex(' ').toUpper(); }

}  // namespace

// The examples pin exact bytes in each direction. The round trips need them, since two turns that
// shared the same wrong layout would still cancel out.
class TestRotation : public QObject {
    Q_OBJECT
private slots:
    void examples_data();
    void examples();
    void roundTrip_data();
    void roundTrip();
    void largestTurnedRowHasOneLeadingPadBit();
};

void TestRotation::examples_data() {
    QTest::addColumn<QByteArray>("record");
    // Handed to RotateRecord as it stands: 1 turns a natural record to the Arduboy layout, 0 turns
    // it back.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QByteArray>("turned");

    // Each column becomes a row read from bottom to top and right-aligned: column 1 is black over
    // white, so 01 or 0x01, and column 2 is white over black, so 10 or 0x02.
    QTest::newRow("3x2 clockwise") << Bytes({3, 2, 0xA0, 0x40}) << 1 << Bytes({2, 3, 0x01, 0x02, 0x01});
    QTest::newRow("2x3 back") << Bytes({2, 3, 0x01, 0x02, 0x01}) << 0 << Bytes({3, 2, 0xA0, 0x40});
    QTest::newRow("8x8 top-left pixel") << Padded(Bytes({8, 8, 0x80}), 7, 0) << 1 << Padded(Bytes({8, 8, 0x01}), 7, 0);
    // Nine pixels need two bytes with seven pad bits in front, so the top pixel lands in bit 0 of
    // the second byte and the bottom one in bit 0 of the first.
    QTest::newRow("1x9 top pixel") << Padded(Bytes({1, 9, 0x80}), 8, 0) << 1 << Bytes({9, 1, 0x00, 0x01});
    QTest::newRow("1x9 bottom pixel") << Padded(Bytes({1, 9}), 8, 0) + Bytes({0x80}) << 1 << Bytes({9, 1, 0x01, 0x00});
    QTest::newRow("9x1 back to the top pixel") << Bytes({9, 1, 0x00, 0x01}) << 0 << Padded(Bytes({1, 9, 0x80}), 8, 0);
    // Columns black-white-black and white-white-black: one byte a column, top pixel in bit 0.
    QTest::newRow("columns become bytes") << Bytes({2, 3, 0x80, 0x00, 0xC0}) << 1 << Bytes({3, 2, 0x05, 0x04});
    // Records typed as code may be short or long; the turned record is always complete.
    QTest::newRow("short record: missing pixels white")
        << Bytes({16, 2, 0xFF}) << 1 << Padded(Padded(Bytes({2, 16}), 8, 0x01), 8, 0x00);
    // A size without data still gives two full rows of two bytes, all clear.
    QTest::newRow("short record back") << Bytes({2, 16}) << 0 << Padded(Bytes({16, 2}), 4, 0x00);
    // The single row is one byte, so 0xAA lies past the picture; each of the eight black columns
    // becomes its own byte 0x01.
    QTest::newRow("surplus bytes dropped") << Bytes({8, 1, 0xFF, 0xAA}) << 1 << Padded(Bytes({1, 8}), 8, 0x01);
}

void TestRotation::examples() {
    QFETCH(QByteArray, record);
    QFETCH(int, direction);
    QFETCH(QByteArray, turned);
    QCOMPARE(Hex(RotateRecord(record.toStdString(), direction)), Hex(turned.toStdString()));
}

void TestRotation::roundTrip_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    // The first pair names its type because bare braces give the loop nothing to deduce an element
    // type from.
    for (const auto& [w, h] :
         {std::pair{1, 1}, {7, 9}, {9, 7}, {8, 8}, {84, 48}, {64, 128}, {128, 64}, {1, 255}, {255, 1}, {255, 255}})
        QTest::addRow("%dx%d", w, h) << w << h;
}

void TestRotation::roundTrip() {
    QFETCH(int, w);
    QFETCH(int, h);
    const Record natural = test::PatternRecord(w, h);
    const Record arduboy = RotateRecord(natural, kToArduboy);
    QCOMPARE(RecordWidth(arduboy), h);
    QCOMPARE(RecordHeight(arduboy), w);
    // Two size bytes come before w rows of h pixels each: 7x9 gives 2 + 7 * 2 = 16.
    QCOMPARE(arduboy.size(), 2 + static_cast<std::size_t>(w) * static_cast<std::size_t>(RowBytes(h)));
    QCOMPARE(Hex(RotateRecord(arduboy, kToNatural)), Hex(natural));
    QCOMPARE(Hex(RotateRecord(RotateRecord(arduboy, kToNatural), kToArduboy)), Hex(arduboy));
}

// With every pixel black, only the pad bit can tell the layouts apart: it ends a natural row, as
// 0xFE in the last byte, and leads a turned row, as 0x7F in the first.
void TestRotation::largestTurnedRowHasOneLeadingPadBit() {
    std::string black{static_cast<char>(255), static_cast<char>(255)};
    for (int r = 0; r < 255; ++r) black += std::string(31, '\xFF') + "\xFE";
    const Record turned = RotateRecord(black, kToArduboy);
    std::string expected{static_cast<char>(255), static_cast<char>(255)};
    for (int r = 0; r < 255; ++r) expected += "\x7F" + std::string(31, '\xFF');
    QCOMPARE(Hex(turned), Hex(expected));
    QCOMPARE(Hex(RotateRecord(turned, kToNatural)), Hex(black));
}

QTEST_APPLESS_MAIN(TestRotation)
#include "test_rotation.moc"
