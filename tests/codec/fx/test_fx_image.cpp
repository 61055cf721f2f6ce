// FX images read back as the library reads them: headers, frames, masks and
// the rows past the height.
#include <QtTest>

#include "FxImageReader.h"
#include "codec/FxImage.h"
#include "codec/generator/PatternRecord.h"

using namespace dw;
using namespace dw::test;

// Encodes patterned pictures as FX image bytes and checks them through a separate reader that
// works out each byte's position itself. The round trip compares total size, header and frame
// count before it looks at single pixels, since the reader does not check its indexes. Two further
// tests cover sizes above 255 in the header and the question of when a set of frames needs a mask.
class TestFxImage : public QObject {
    Q_OBJECT
private slots:
    void framesReadBack_data();
    void framesReadBack();
    void headerIsBigEndian();
    void transparencyNeedsMask();
};

void TestFxImage::framesReadBack_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("masked");
    QTest::newRow("one pixel") << 1 << 1 << 1 << false;
    QTest::newRow("one page") << 8 << 8 << 1 << false;
    // Height 13 takes two pages, so rows 13 to 15 are spare; the data is 4 + 2 * 5 = 14 bytes.
    QTest::newRow("rows past the height") << 5 << 13 << 1 << false;
    QTest::newRow("three frames") << 7 << 16 << 3 << false;
    QTest::newRow("masked") << 9 << 10 << 1 << true;
    QTest::newRow("masked frames") << 16 << 24 << 2 << true;
    QTest::newRow("widest") << 255 << 3 << 1 << true;
}

void TestFxImage::framesReadBack() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, frames);
    QFETCH(bool, masked);
    std::vector<Frame> pictures;
    for (int f = 0; f < frames; ++f) {
        // Each frame has its own seed, and masks start from another one, so that mixed-up frames
        // or swapped image and mask bytes show.
        Frame frame{PatternBitmap(width, height, 0x51u + static_cast<std::uint32_t>(f))};
        if (masked) frame.mask = PatternBitmap(width, height, 0xC0FFEEu + static_cast<std::uint32_t>(f));
        pictures.push_back(frame);
    }
    const Bytes data = FxImageBytes(pictures, masked);
    // The reader keeps a reference to the data, which therefore has to outlive it.
    const FxImageReader reader{data, masked};
    const std::size_t pages = static_cast<std::size_t>((height + 7) / 8);
    QCOMPARE(data.size(),
             4 + static_cast<std::size_t>(frames) * pages * static_cast<std::size_t>(width) * (masked ? 2u : 1u));
    QCOMPARE(reader.width(), width);
    QCOMPARE(reader.height(), height);
    QCOMPARE(reader.frames(), static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        const Frame& frame = pictures[static_cast<std::size_t>(f)];
        // Runs to the end of the last page, not to the height, so that the spare rows are checked
        // too.
        for (int y = 0; y < static_cast<int>(pages) * 8; ++y)
            for (int x = 0; x < width; ++x) {
                const auto at = static_cast<std::size_t>(f);
                // The height is tested first, which keeps pixel() from being asked for a row
                // outside the bitmap.
                const bool opaque = y < height && (!masked || frame.mask->pixel(x, y));
                // A light pixel is lit; a transparent one and a row past the height are not.
                QCOMPARE(reader.lit(at, x, y), opaque && !frame.image.pixel(x, y));
                // Without a mask the reader calls every pixel opaque, spare rows included, so
                // there is nothing to compare.
                if (masked) QCOMPARE(reader.opaque(at, x, y), opaque);
            }
    }
}

void TestFxImage::headerIsBigEndian() {
    // 300 is 0x012C and 258 is 0x0102, so both bytes of each size matter. With no frames the
    // header is all there is.
    const Bytes data = FxImageBytesOf(300, 258, 0, false, [](int, int, int) { return FxPixel{}; });
    QCOMPARE(data, (Bytes{0x01, 0x2C, 0x01, 0x02}));
}

void TestFxImage::transparencyNeedsMask() {
    Frame opaque{Bitmap(2, 2), Bitmap(2, 2)};
    for (int i = 0; i < 4; ++i) opaque.mask->setPixel(i % 2, i / 2);
    Frame seeThrough = opaque;
    seeThrough.mask->clearPixel(1, 1);
    // A frame without a mask and one whose mask is fully set need none; a single clear mask pixel
    // in one frame is enough to need it.
    QVERIFY(!FxNeedsMask({Frame{Bitmap(2, 2)}, opaque}));
    QVERIFY(FxNeedsMask({opaque, seeThrough}));
}

QTEST_GUILESS_MAIN(TestFxImage)
#include "test_fx_image.moc"
