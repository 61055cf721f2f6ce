// The 1-bpp BMP bytes, field by field, and read back by Qt's own BMP reader.
#include <QImage>
#include <QtTest>

#include "export/BmpFile.h"

using dw::PixelRows;

namespace {

std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8);
}
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

QByteArray PixelData(const std::vector<std::uint8_t>& file) {
    return QByteArray(reinterpret_cast<const char*>(file.data()) + dw::kBmpPixelOffset,
                      static_cast<qsizetype>(file.size()) - dw::kBmpPixelOffset);
}

// Neither mirror- nor rotation-symmetric, with a lone mark in the top-left corner.
PixelRows Pattern(int w, int h) {
    PixelRows rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '0'));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x * 3 + y * 7) % 11 < 4 || (x == 0 && y == 0))
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '1';
    return rows;
}

PixelRows Filled(int w, int h, char c) {
    return PixelRows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), c));
}

QByteArray Repeat(const QByteArray& row, int times) { return row.repeated(times); }

void CompareWithQtReader(const PixelRows& rows, int w, int h) {
    const std::vector<std::uint8_t> file = dw::EncodeBmp1bpp(rows, w, h);
    const QImage image = QImage::fromData(
        QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())), "BMP");
    QVERIFY2(!image.isNull(), qPrintable(QStringLiteral("%1x%2 not readable").arg(w).arg(h)));
    QCOMPARE(image.size(), QSize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb expected = dw::PixelSet(rows, y + 1, x + 1) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("%1x%2: pixel (%3,%4) wrong").arg(w).arg(h).arg(x).arg(y)));
        }
}

}  // namespace

class TestBmpFile : public QObject {
    Q_OBJECT

private slots:
    void headerAndInfoBlock_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("rowSize");
        QTest::newRow("Gamebuino 84x48") << 84 << 48 << 1666 << 12;
        QTest::newRow("1x1") << 1 << 1 << 1094 << 4;
        QTest::newRow("255x255") << 255 << 255 << 9250 << 32;
        QTest::newRow("Arduboy 64x128") << 64 << 128 << 2114 << 8;
        QTest::newRow("32 wide, one word") << 32 << 2 << 1098 << 4;
        QTest::newRow("33 wide, two words") << 33 << 2 << 1106 << 8;
    }
    void headerAndInfoBlock() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, fileSize);
        QFETCH(int, rowSize);
        const std::vector<std::uint8_t> b = dw::EncodeBmp1bpp(Pattern(w, h), w, h);
        QCOMPARE(static_cast<int>(b.size()), fileSize);
        QCOMPARE(dw::BmpRowSize(w), rowSize);

        QCOMPARE(b[0], std::uint8_t('B'));
        QCOMPARE(b[1], std::uint8_t('M'));
        QCOMPARE(U32(b, 2), std::uint32_t(fileSize));
        QCOMPARE(U16(b, 6), 0u);
        QCOMPARE(U16(b, 8), 0u);
        QCOMPARE(U32(b, 10), 1090u);

        QCOMPARE(U32(b, 14), 40u);
        QCOMPARE(U32(b, 18), std::uint32_t(w));
        QCOMPARE(U32(b, 22), std::uint32_t(h));
        QCOMPARE(U16(b, 26), 1u);
        QCOMPARE(U16(b, 28), 1u);
        QCOMPARE(U32(b, 30), 0u);
        QCOMPARE(U32(b, 34), std::uint32_t(rowSize * h));
        for (std::size_t at : {38u, 42u, 46u, 50u}) QCOMPARE(U32(b, at), 0u);

        const std::vector<std::uint8_t> colours(b.begin() + 54, b.begin() + 62);
        QCOMPARE(colours, (std::vector<std::uint8_t>{0, 0, 0, 0, 255, 255, 255, 0}));
        for (std::size_t at = 62; at < 1090; ++at)
            if (b[at] != 0) QFAIL(qPrintable(QStringLiteral("info block byte %1 is not 0").arg(at)));
    }

    void pixelData_data() {
        QTest::addColumn<PixelRows>("rows");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("1x1 set pixel is a 0 bit") << PixelRows{"1"} << 1 << 1 << QByteArray("\x00\x00\x00\x00", 4);
        QTest::newRow("1x1 clear pixel is a 1 bit") << PixelRows{"0"} << 1 << 1 << QByteArray("\x80\x00\x00\x00", 4);
        QTest::newRow("bottom row first")
            << PixelRows{"101", "010"} << 3 << 2 << QByteArray("\xA0\x00\x00\x00\x40\x00\x00\x00", 8);
        QTest::newRow("characters past the width ignored")
            << PixelRows{"00011111", "11100000"} << 3 << 2 << QByteArray("\x00\x00\x00\x00\xE0\x00\x00\x00", 8);
        QTest::newRow("missing characters and rows white")
            << PixelRows{"1"} << 2 << 2 << QByteArray("\xC0\x00\x00\x00\x40\x00\x00\x00", 8);
        QTest::newRow("32 wide fills its word") << Filled(32, 1, '0') << 32 << 1 << QByteArray(4, '\xFF');
        QTest::newRow("33 wide pads a word")
            << Filled(33, 1, '0') << 33 << 1 << QByteArray("\xFF\xFF\xFF\xFF\x80\x00\x00\x00", 8);
        QTest::newRow("255x255 white") << PixelRows{} << 255 << 255 << Repeat(QByteArray(31, '\xFF') + '\xFE', 255);
        QTest::newRow("255x255 black") << Filled(255, 255, '1') << 255 << 255 << QByteArray(32 * 255, '\0');

        // 84x48: bottom row has its first and last pixel set, top row its second.
        PixelRows corners = Filled(84, 48, '0');
        corners[47][0] = '1';
        corners[47][83] = '1';
        corners[0][1] = '1';
        const QByteArray bottom = QByteArray(1, '\x7F') + QByteArray(9, '\xFF') + QByteArray("\xE0\x00", 2);
        const QByteArray middle = QByteArray(10, '\xFF') + QByteArray("\xF0\x00", 2);
        const QByteArray top = QByteArray(1, '\xBF') + QByteArray(9, '\xFF') + QByteArray("\xF0\x00", 2);
        QTest::newRow("84x48 rows of 12 bytes") << corners << 84 << 48 << bottom + Repeat(middle, 46) + top;
    }
    void pixelData() {
        QFETCH(PixelRows, rows);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QByteArray, expected);
        const std::vector<std::uint8_t> file = dw::EncodeBmp1bpp(rows, w, h);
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
        CompareWithQtReader(Pattern(w, h), w, h);
    }

    // Row padding depends on the width only; rows are stacked the same for any height.
    void readsBackThroughQtEveryWidthAndHeight() {
        for (int w = 1; w <= 255; ++w) {
            CompareWithQtReader(Pattern(w, 3), w, 3);
            if (QTest::currentTestFailed()) return;
        }
        for (int h = 1; h <= 255; ++h) {
            CompareWithQtReader(Pattern(9, h), 9, h);
            if (QTest::currentTestFailed()) return;
        }
    }
};

QTEST_GUILESS_MAIN(TestBmpFile)
#include "test_bmp_file.moc"
