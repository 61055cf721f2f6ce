// The 1-bpp BMP bytes, field by field, and read back by Qt's own BMP reader.
#include <QImage>
#include <QtTest>

#include "BitmapRows.h"
#include "export/BmpFile.h"

// Checks the encoder from two sides: against bytes worked out by hand, and through Qt's own BMP
// reader, which shares no code with the encoder. The small readers and pattern makers below feed
// both. The declaration lets QVariant carry a list of bitmaps, which the pixel data table needs
// for its column, and it has to stand outside every namespace.
Q_DECLARE_METATYPE(std::vector<dw::Bitmap>)

using dw::Bitmap;
using dw::test::FromRows;
using Bitmaps = std::vector<dw::Bitmap>;

namespace {

// BMP numbers are little-endian, low byte first: the bytes 42 04 give 0x42 + 0x04 * 256 = 1090.
// The caller makes sure that at + 1 lies within the file, as the index is not checked.
std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8);
}
// Built from two 16-bit halves, the low one first, so all four bytes from at onwards must exist.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

// The bytes are copied into the array, so the result does not depend on the vector staying alive.
QByteArray PixelData(const std::vector<std::uint8_t>& file) {
    return QByteArray(reinterpret_cast<const char*>(file.data()) + dw::kBmpPixelOffset,
                      static_cast<qsizetype>(file.size()) - dw::kBmpPixelOffset);
}

// Neither mirror- nor rotation-symmetric, with a lone mark in the top-left corner.
Bitmap Pattern(int w, int h, int shift = 0) {
    // A new bitmap is clear, so only the set pixels are drawn. With shift 0, (1, 0) gives 3 and is
    // set, while (2, 0) gives 6 and stays clear. Another shift moves the pattern sideways, so that
    // frames beside each other differ.
    Bitmap bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (((x + shift) * 3 + y * 7) % 11 < 4 || (x == 0 && y == 0)) bitmap.setPixel(x, y);
    return bitmap;
}

Bitmap Filled(int w, int h, bool set) {
    Bitmap bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bitmap.setPixel(x, y, set);
    return bitmap;
}

QByteArray Repeat(const QByteArray& row, int times) { return row.repeated(times); }

// The pixel the bitmaps side by side hold at (x, y).
bool SideBySidePixel(const Bitmaps& bitmaps, int x, int y) {
    // Each bitmap passed takes its width off x, leaving x relative to the one that holds the
    // column. With widths 200, 200 and 7, column 250 is column 50 of the second.
    for (const Bitmap& bitmap : bitmaps) {
        if (x < bitmap.width()) return bitmap.pixel(x, y);
        x -= bitmap.width();
    }
    return false;
}

// The expected size comes from the caller and not from the bitmaps. The checks in here return from
// this helper only, so a caller that loops has to ask Qt whether the test has failed.
void CompareWithQtReader(const Bitmaps& bitmaps, int w, int h) {
    const std::vector<std::uint8_t> file = dw::EncodeBmp1bpp(bitmaps);
    // Naming the format keeps Qt from trying its other readers.
    const QImage image = QImage::fromData(
        QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())), "BMP");
    QVERIFY2(!image.isNull(), qPrintable(QStringLiteral("%1x%2 not readable").arg(w).arg(h)));
    QCOMPARE(image.size(), QSize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb expected = SideBySidePixel(bitmaps, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            // Comparing by hand and failing with the coordinates says which pixel is wrong, where
            // a plain comparison would show just two colours.
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("%1x%2: pixel (%3,%4) wrong").arg(w).arg(h).arg(x).arg(y)));
        }
}

}  // namespace

// Goes from the outside in: header fields, then pixel bytes, then whole files decoded by Qt, first
// in chosen sizes and then over every width and every height from 1 to 255.
class TestBmpFile : public QObject {
    Q_OBJECT

private slots:
    void headerAndInfoBlock_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("rowSize");
        // Rows are padded to whole 32-bit words: 84 bits need three words, or 12 bytes, and 48
        // rows of them after the 1090 leading bytes make 1666.
        QTest::newRow("Gamebuino 84x48") << 84 << 48 << 1666 << 12;
        QTest::newRow("1x1") << 1 << 1 << 1094 << 4;
        QTest::newRow("255x255") << 255 << 255 << 9250 << 32;
        QTest::newRow("Arduboy 64x128") << 64 << 128 << 2114 << 8;
        QTest::newRow("32 wide, one word") << 32 << 2 << 1098 << 4;
        // One pixel more than a word holds doubles the row from 4 to 8 bytes, so the file grows
        // from 1098 to 1106.
        QTest::newRow("33 wide, two words") << 33 << 2 << 1106 << 8;
    }
    void headerAndInfoBlock() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, fileSize);
        QFETCH(int, rowSize);
        const std::vector<std::uint8_t> b = dw::EncodeBmp1bpp({Pattern(w, h)});
        QCOMPARE(static_cast<int>(b.size()), fileSize);
        QCOMPARE(dw::BmpRowSize(w), rowSize);

        // The file header takes 14 bytes: the letters BM, the size of the whole file, two reserved
        // fields of 0 and the offset at which the pixels start.
        QCOMPARE(b[0], std::uint8_t('B'));
        QCOMPARE(b[1], std::uint8_t('M'));
        QCOMPARE(U32(b, 2), std::uint32_t(fileSize));
        QCOMPARE(U16(b, 6), 0u);
        QCOMPARE(U16(b, 8), 0u);
        QCOMPARE(U32(b, 10), 1090u);

        QCOMPARE(U32(b, 14), 40u);
        QCOMPARE(U32(b, 18), std::uint32_t(w));
        // The height is stored as a positive number, which in a BMP means that the bottom row
        // comes first.
        QCOMPARE(U32(b, 22), std::uint32_t(h));
        QCOMPARE(U16(b, 26), 1u);
        QCOMPARE(U16(b, 28), 1u);
        QCOMPARE(U32(b, 30), 0u);
        QCOMPARE(U32(b, 34), std::uint32_t(rowSize * h));
        for (std::size_t at : {38u, 42u, 46u, 50u}) QCOMPARE(U32(b, at), 0u);

        // Colours are stored as blue, green, red and a spare byte. Entry 0 is black and entry 1
        // white, which is why a set, black pixel is written as a 0 bit.
        const std::vector<std::uint8_t> colours(b.begin() + 54, b.begin() + 62);
        QCOMPARE(colours, (std::vector<std::uint8_t>{0, 0, 0, 0, 255, 255, 255, 0}));
        // The pixels do not follow the two colours directly; the bytes from 62 up to 1089 must all
        // be 0.
        for (std::size_t at = 62; at < 1090; ++at)
            if (b[at] != 0) QFAIL(qPrintable(QStringLiteral("info block byte %1 is not 0").arg(at)));
    }

    void pixelData_data() {
        QTest::addColumn<Bitmaps>("bitmaps");
        QTest::addColumn<QByteArray>("expected");

        // The length is given because the bytes contain zeros, at which a plain string would end.
        QTest::newRow("1x1 set pixel is a 0 bit") << Bitmaps{FromRows({"1"})} << QByteArray("\x00\x00\x00\x00", 4);
        QTest::newRow("1x1 clear pixel is a 1 bit") << Bitmaps{FromRows({"0"})} << QByteArray("\x80\x00\x00\x00", 4);
        QTest::newRow("bottom row first")
            << Bitmaps{FromRows({"101", "010"})} << QByteArray("\xA0\x00\x00\x00\x40\x00\x00\x00", 8);
        // The second bitmap is one row high, so below it the sheet is clear. The bottom row 000
        // becomes bits 111, e0, and the top row 101 becomes 010, 40.
        QTest::newRow("side by side, as high as the first")
            << Bitmaps{FromRows({"10", "00"}), FromRows({"1"})} << QByteArray("\xE0\x00\x00\x00\x40\x00\x00\x00", 8);
        QTest::newRow("32 wide fills its word") << Bitmaps{Filled(32, 1, false)} << QByteArray(4, '\xFF');
        QTest::newRow("33 wide pads a word")
            << Bitmaps{Filled(33, 1, false)} << QByteArray("\xFF\xFF\xFF\xFF\x80\x00\x00\x00", 8);
        // 255 pixels fill 31 bytes and seven bits of the last. The remaining padding bit is 0 even
        // in a white row, hence the fe.
        QTest::newRow("255x255 white") << Bitmaps{Bitmap(255, 255)} << Repeat(QByteArray(31, '\xFF') + '\xFE', 255);
        QTest::newRow("255x255 black") << Bitmaps{Filled(255, 255, true)} << QByteArray(32 * 255, '\0');
        QTest::newRow("none") << Bitmaps{} << QByteArray();

        // 84x48: bottom row has its first and last pixel set, top row its second.
        Bitmap corners(84, 48);
        corners.setPixel(0, 47);
        corners.setPixel(83, 47);
        corners.setPixel(1, 0);
        // The first pixel clears the highest bit of the first byte, 7f. Pixels 80 to 83 are the
        // high half of byte 10, where the last one clears its bit: f0 becomes e0. One padding byte
        // completes the 12.
        const QByteArray bottom = QByteArray(1, '\x7F') + QByteArray(9, '\xFF') + QByteArray("\xE0\x00", 2);
        const QByteArray middle = QByteArray(10, '\xFF') + QByteArray("\xF0\x00", 2);
        const QByteArray top = QByteArray(1, '\xBF') + QByteArray(9, '\xFF') + QByteArray("\xF0\x00", 2);
        QTest::newRow("84x48 rows of 12 bytes") << Bitmaps{corners} << bottom + Repeat(middle, 46) + top;
    }
    void pixelData() {
        QFETCH(Bitmaps, bitmaps);
        QFETCH(QByteArray, expected);
        const std::vector<std::uint8_t> file = dw::EncodeBmp1bpp(bitmaps);
        // Hex text with spaces makes a failed comparison readable byte by byte.
        QCOMPARE(PixelData(file).toHex(' '), expected.toHex(' '));
    }

    void readsBackThroughQt_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("84x48") << 84 << 48;
        QTest::newRow("1x1") << 1 << 1;
        QTest::newRow("255x255") << 255 << 255;
        QTest::newRow("64x128") << 64 << 128;
    }
    void readsBackThroughQt() {
        QFETCH(int, w);
        QFETCH(int, h);
        CompareWithQtReader({Pattern(w, h)}, w, h);
    }

    // A sheet's frames side by side may be wider than a bitmap.
    void framesSideBySideReadBackThroughQt() {
        // 200 + 200 + 7 = 407 columns. Each frame has its own shift, so frames in the wrong order
        // would be noticed.
        CompareWithQtReader({Pattern(200, 9), Pattern(200, 9, 1), Pattern(7, 9, 2)}, 407, 9);
    }

    // Row padding depends on the width only; rows are stacked the same for any height.
    void readsBackThroughQtEveryWidthAndHeight() {
        for (int w = 1; w <= 255; ++w) {
            CompareWithQtReader({Pattern(w, 3)}, w, 3);
            // The helper's failed check does not stop this loop; without the return every further
            // width would still be tried after a failure.
            if (QTest::currentTestFailed()) return;
        }
        for (int h = 1; h <= 255; ++h) {
            CompareWithQtReader({Pattern(9, h)}, 9, h);
            if (QTest::currentTestFailed()) return;
        }
    }
};

// QImage decodes without a GUI application, so the test runs where there is no display.
QTEST_GUILESS_MAIN(TestBmpFile)
#include "test_bmp_file.moc"
