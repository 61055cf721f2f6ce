// The Arduboy FX format read back as FX::drawBitmap reads it: the 16-bit
// big-endian size, frames, the interleaved mask; and parsed back.
#include <QtTest>

#include "CodeReader.h"
#include "ReadingText.h"
#include "bitmap/FileList.h"
#include "codec/Generator.h"
#include "codec/SheetParser.h"
#include "codec/fx/FxImageReader.h"
#include "codec/generator/PatternRecord.h"

using namespace dw;
using namespace dw::test;

// Generates Arduboy FX code from patterned frames and checks it along two paths. First the bytes
// of the array go through FxImageReader, which must report the size, the frame count and the light
// and opacity of each pixel. Then the same text goes through ParseSheet with the same output
// settings and must give the frames back. Colour under a transparent pixel does not survive the
// format, so the second path compares the picture only where the mask is opaque.
class TestArduboyFx : public QObject {
    Q_OBJECT
private slots:
    void readsAsTheLibraryDoes_data();
    void readsAsTheLibraryDoes();
};

void TestArduboyFx::readsAsTheLibraryDoes_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("mask");
    // Auto still gives this row a mask, since the check below treats each mode but None as masked.
    QTest::newRow("plain") << 5 << 13 << 1 << int(MaskMode::Auto);
    // The one row without a mask, so the one that covers frames stored as picture data alone.
    QTest::newRow("frames") << 8 << 8 << 3 << int(MaskMode::None);
    QTest::newRow("masked frames") << 7 << 9 << 2 << int(MaskMode::Auto);
    // The library has no separate mask: it is interleaved all the same.
    QTest::newRow("external asked") << 4 << 16 << 1 << int(MaskMode::External);
    QTest::newRow("widest") << 255 << 2 << 1 << int(MaskMode::Plus);
}

void TestArduboyFx::readsAsTheLibraryDoes() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, frames);
    QFETCH(int, mask);
    // Decides three things together: whether the frames get masks, how the reader interprets the
    // bytes, and whether the parser must return masks. They have to agree, or the reader would
    // take mask bytes for picture bytes.
    const bool masked = static_cast<MaskMode>(mask) != MaskMode::None;
    std::vector<Frame> pictures;
    for (int f = 0; f < frames; ++f) {
        Frame frame{PatternBitmap(width, height, 0x77u + static_cast<std::uint32_t>(f))};
        // The mask has its own seed, so it is not simply a copy of the picture and swapped picture
        // and mask bytes can be noticed.
        if (masked) frame.mask = PatternBitmap(width, height, 0xABCu + static_cast<std::uint32_t>(f));
        pictures.push_back(frame);
    }
    OutputSettings output;
    output.format = OutputFormat::ArduboyFx;
    output.mask = static_cast<MaskMode>(mask);
    output.compress = true;  // none for this format
    std::string fileList;
    AppendEntry(fileList, "sprite.png");
    ArrayNames names;
    const std::string code =
        GenerateCodeText({PictureEntry::of(pictures)}, fileList, kDefaultDefinition, {}, output, names);
    const CodeFile file = ReadCode(code);
    // One array even when an external mask was asked for, because the mask is interleaved with the
    // picture.
    QCOMPARE(file.arrays.size(), std::size_t{1});
    // CodeReader yields ints, whereas the FX reader works on bytes.
    const std::vector<std::uint8_t> data(file.arrays.front().values.begin(), file.arrays.front().values.end());
    const FxImageReader reader{data, masked};
    QCOMPARE(reader.width(), width);
    QCOMPARE(reader.height(), height);
    QCOMPARE(reader.frames(), static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Frame& frame = pictures[static_cast<std::size_t>(f)];
                const bool opaque = !masked || frame.mask->pixel(x, y);
                // A transparent pixel must read as unlit whatever the picture holds there: a light
                // pixel with a clear mask gives false for lit and false for opaque.
                QCOMPARE(reader.lit(static_cast<std::size_t>(f), x, y), opaque && !frame.image.pixel(x, y));
                QCOMPARE(reader.opaque(static_cast<std::size_t>(f), x, y), opaque);
            }

    // Read back in the same format, the same frames.
    Result<ParsedSheet> parsed = ParseSheet(code, output);
    QVERIFY2(parsed.ok(), dw::test::FailureReason(parsed));
    // Checked before the loop, which indexes the parsed frames by the number that went in.
    QCOMPARE(parsed->frames.size(), static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        const Frame& frame = pictures[static_cast<std::size_t>(f)];
        const Frame& back = parsed->frames[static_cast<std::size_t>(f)];
        // Settles that the optional is filled exactly when expected, so the next line can
        // dereference it.
        QCOMPARE(back.mask.has_value(), masked);
        if (masked) QCOMPARE(*back.mask, *frame.mask);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (!masked || frame.mask->pixel(x, y)) QCOMPARE(back.image.pixel(x, y), frame.image.pixel(x, y));
    }
}

QTEST_GUILESS_MAIN(TestArduboyFx)
#include "test_arduboy_fx.moc"
