// The Arduboy2 format read back as the library reads it: every pixel of
// every size, frames, both mask modes and compressed streams, and the parse
// round trips.
#include <QtTest>

#include "Arduboy2Reader.h"
#include "CodeReader.h"
#include "ReadingText.h"
#include "bitmap/FileList.h"
#include "codec/Compression.h"
#include "codec/Generator.h"
#include "codec/Rotation.h"
#include "codec/SheetParser.h"
#include "codec/generator/PatternRecord.h"

using namespace dw;
using namespace dw::test;

namespace {

// The ways of writing that readsBack goes through for each size. They travel through the test's
// data table as ints.
enum class Case { Plain, NoHeader, TwoFrames, Plus, External, Compressed, CompressedMask, Constants, CompressedFrames };

// The list of entries given to the generator. The placeholder in it makes the array's name Bmp,
// which the tests look for.
const std::string kBmp = std::string(kPlaceholderEntry) + "\r";

// With `masked` set each frame must have a mask, since Lit reads it without asking.
struct Expected {
    std::vector<Frame> frames;  // as the console must show them
    bool masked = false;
};

bool Black(const Bitmap& b, int x, int y) { return b.pixel(x, y); }

OutputSettings Arduboy2(Case c) {
    OutputSettings output;
    output.format = OutputFormat::Arduboy2;
    // None is set outright because the default mode decides by the picture's transparency. The
    // compressed cases with masks are changed to Plus just below.
    output.mask = c == Case::Plus ? MaskMode::Plus : c == Case::External ? MaskMode::External : MaskMode::None;
    // A second compressed array.
    if (c == Case::CompressedMask || c == Case::CompressedFrames) output.mask = MaskMode::Plus;
    output.compress = c == Case::Compressed || c == Case::CompressedMask || c == Case::CompressedFrames;
    output.constants = c == Case::Constants;
    return output;
}

// The entry for a case: two frames without masks come from one sheet cut by the frame grid
// when it fits a bitmap, else from two pictures.
PictureEntry EntryFor(Case c, int w, int h, OutputSettings& output, Expected& expected) {
    // The case with constants has two frames so that the frame count it writes is not simply 1.
    const bool two = c == Case::TwoFrames || c == Case::Constants || c == Case::CompressedFrames;
    const bool masked =
        c == Case::Plus || c == Case::External || c == Case::CompressedMask || c == Case::CompressedFrames;
    std::vector<Frame> pictures;
    for (int f = 0; f < (two ? 2 : 1); ++f) {
        // The frames get different seeds, so swapped or repeated frames would show. Both share one
        // mask pattern.
        Frame frame{PatternBitmap(w, h, 0x1234u + static_cast<std::uint32_t>(f))};
        if (masked) frame.mask = PatternBitmap(w, h, 0xBEEFu);
        pictures.push_back(frame);
    }
    expected.frames = pictures;
    expected.masked = masked;
    // Two frames side by side must fit a width of 255. At w = 84 the sheet is 168 wide and is
    // used; at w = 128 it would be 256, so the frames go in as two pictures. Masked frames go in
    // as pictures at any size.
    if (two && !masked && 2 * w <= 255) {
        Bitmap sheet(2 * w, h);
        for (int f = 0; f < 2; ++f)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (Black(pictures[static_cast<std::size_t>(f)].image, x, y)) sheet.setPixel(f * w + x, y);
        // The grid is written into the caller's settings, so this must run before the code is
        // generated.
        output.frames = {w, h, 0};
        return CutAs(PictureEntry::of({sheet}), kPlaceholderEntry, output.frames);
    }
    return PictureEntry::of(pictures);
}

// Finds an array by name, null when there is none. Separate frames come with tables of addresses
// among the arrays, so a position would not tell which is which.
const dw::test::CodeArray* ArrayNamed(const CodeFile& file, const std::string& name) {
    for (const dw::test::CodeArray& array : file.arrays)
        if (array.name == name) return &array;
    return nullptr;
}

// Whether the console lights the pixel: it must be light in the picture and, with a mask, opaque.
// A light but transparent pixel is therefore expected as a 0 bit in the image data.
bool Lit(const Expected& expected, std::size_t f, int x, int y) {
    const Frame& frame = expected.frames[f];
    return !Black(frame.image, x, y) && (!expected.masked || Black(*frame.mask, x, y));
}

}  // namespace

// readsBack checks the bytes over many sizes with readers that share nothing with the program,
// then the way back through the parser. The other tests pin single rules by hand-made pictures and
// code: exact text, frame cutting, masks, byte counts, and how broken streams are refused.
class Arduboy2Test : public QObject {
    Q_OBJECT

private slots:
    void readsBack_data();
    void readsBack();
    void issueExamples();
    void invertLightsDarkPixels();
    void fileNameGivesFrames_data();
    void fileNameGivesFrames();
    void framesWithSpacing();
    void autoMaskOnlyWithTransparency();
    void headerlessArrayWithGivenSize();
    void byteCounts();
    void seedFormatsUnchanged();
    void brokenCompressedCodeIsRefused_data();
    void brokenCompressedCodeIsRefused();
    void anyBytesDecompressSafely();
};

void Arduboy2Test::readsBack_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("binary");
    // Heights on and off the page border of 8 rows, since a part-filled last page is where padding
    // can go wrong. 30x20, for one, has three pages with four spare rows.
    const QList<QSize> sizes{{1, 1},  {8, 8},   {9, 2},   {5, 13},  {16, 16}, {7, 24},
                             {24, 7}, {30, 20}, {64, 64}, {84, 48}, {128, 64}};
    const std::pair<Case, const char*> cases[] = {
        {Case::Plain, "plain"},
        {Case::NoHeader, "no header"},
        {Case::TwoFrames, "two frames"},
        {Case::Plus, "plus mask"},
        {Case::External, "external mask"},
        {Case::Compressed, "compressed"},
        {Case::CompressedMask, "compressed with mask"},
        {Case::Constants, "constants"},
        {Case::CompressedFrames, "compressed frames with mask"},
    };
    // Every third row is written in binary. There are nine cases to a size, so it is the same
    // three each time: plain, plus mask and compressed with mask.
    int n = 0;
    for (const QSize& size : sizes)
        for (const auto& [c, name] : cases)
            QTest::addRow("%dx%d %s", size.width(), size.height(), name)
                << size.width() << size.height() << static_cast<int>(c) << (n++ % 3 == 0);
}

// Two checks on one text. The test readers first compare its bytes with the expected pixels; then
// the program's own parser reads it and the generator must write the same text again. The second
// check alone would miss a mistake that parser and generator share.
void Arduboy2Test::readsBack() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, which);
    QFETCH(bool, binary);
    const auto c = static_cast<Case>(which);
    OutputSettings output = Arduboy2(c);
    Expected expected;
    // Fills in `expected` and may set the frame grid in `output`, so it has to come before the
    // code is generated.
    const PictureEntry slot = EntryFor(c, w, h, output, expected);
    const CodeOptions options{binary, c != Case::NoHeader, true};
    const std::string code = GenerateCodeText({slot}, kBmp, kDefaultDefinition, options, output);
    const CodeFile file = ReadCode(code);
    const std::size_t frames = expected.frames.size();
    // The bytes of one frame: a byte for each column of each page, the last page counted whole.
    // 5x13 gives 5 * 2 = 10.
    const std::size_t pageBytes = static_cast<std::size_t>(w * Pages(h));

    if (output.compress) {
        // One stream an array; frames each in their own, NAME_f, with the
        // table of their addresses.
        const bool separate = frames > 1;
        // Two frames with masks give (2 + 1) * 2 = 6 arrays: two streams and a table for the
        // images, and the same for the masks.
        QCOMPARE(file.arrays.size(), (frames + (separate ? 1 : 0)) * (expected.masked ? 2 : 1));
        for (std::size_t f = 0; f < frames; ++f) {
            const std::string suffix = separate ? "_" + std::to_string(f) : std::string();
            const dw::test::CodeArray* array = ArrayNamed(file, "Bmp" + suffix);
            QVERIFY(array);
            const std::optional<DrawnPicture> image = DrawCompressed(array->values, 0);
            QVERIFY(image);
            QCOMPARE(image->width, w);
            QCOMPARE(image->height, h);
            // The stream must end in the array's last byte, with nothing left over behind it.
            QCOMPARE(image->bytesRead, array->values.size());
            QVERIFY(image->paddingClear);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    QVERIFY2(image->lit[static_cast<std::size_t>(y * w + x)] == Lit(expected, f, x, y),
                             qPrintable(QStringLiteral("frame %1 pixel %2,%3").arg(f).arg(x).arg(y)));
            if (!expected.masked) continue;
            // The frame number comes after the mask's name, as in Bmp_mask_0.
            const dw::test::CodeArray* maskArray = ArrayNamed(file, "Bmp_mask" + suffix);
            QVERIFY(maskArray);
            const std::optional<DrawnPicture> mask = DrawCompressed(maskArray->values, 0);
            QVERIFY(mask);
            QCOMPARE(mask->bytesRead, maskArray->values.size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    QCOMPARE(mask->lit[static_cast<std::size_t>(y * w + x)] != 0,
                             Black(*expected.frames[f].mask, x, y));
        }
        if (separate) {
            QVERIFY(code.find("const uint8_t* const Bmp_frames[] = {Bmp_0, Bmp_1};") != std::string::npos);
            const std::size_t masks = code.find("const uint8_t* const Bmp_mask_frames[] = {Bmp_mask_0, Bmp_mask_1};");
            QVERIFY(masks != std::string::npos);
            // The note has to stand before the first mask array. If it were missing, find would
            // return npos, which is below no position, and the check would fail as well.
            const std::size_t told = code.find("drawn first with BLACK, then its image with WHITE");
            QVERIFY(told < code.find("Bmp_mask_0[] ="));
        }
    } else {
        const std::vector<int>& values = file.arrays.at(0).values;
        const std::size_t header = c == Case::NoHeader ? 0 : 2;
        // With a plus mask each image byte is followed by its mask byte, so the image is every
        // second byte.
        const int stride = c == Case::Plus ? 2 : 1;
        QCOMPARE(file.arrays.size(), std::size_t{c == Case::External ? 2u : 1u});
        // For 5x13 with a plus mask this is 2 + 1 * 10 * 2 = 22 values.
        QCOMPARE(values.size(), header + frames * pageBytes * static_cast<std::size_t>(stride));
        if (header != 0) {
            QCOMPARE(values[0], w);
            QCOMPARE(values[1], h);
        }
        for (std::size_t f = 0; f < frames; ++f) {
            const std::size_t start = header + f * pageBytes * static_cast<std::size_t>(stride);
            for (int y = 0; y < Pages(h) * 8; ++y)
                for (int x = 0; x < w; ++x) {
                    // The loop runs over whole pages, so the rows below the height are checked to
                    // be 0. The test of y comes first because the pictures have no such rows.
                    const bool want = y < h && Lit(expected, f, x, y);
                    QVERIFY2(PageBit(values, start, w, x, y, stride) == want,
                             qPrintable(QStringLiteral("frame %1 pixel %2,%3").arg(f).arg(x).arg(y)));
                    // Lane 1 holds the mask bytes; their spare rows must be 0 too.
                    if (c == Case::Plus)
                        QCOMPARE(PageBit(values, start, w, x, y, 2, 1), y < h && Black(*expected.frames[f].mask, x, y));
                }
        }
        if (c == Case::External) {
            const dw::test::CodeArray& mask = file.arrays[1];
            QCOMPARE(mask.name, std::string("Bmp_mask"));
            // The separate mask has no size in front of it, so its length is that of one frame
            // exactly.
            QCOMPARE(mask.values.size(), pageBytes);
            for (int y = 0; y < Pages(h) * 8; ++y)
                for (int x = 0; x < w; ++x)
                    QCOMPARE(PageBit(mask.values, 0, w, x, y), y < h && Black(*expected.frames[0].mask, x, y));
        }
        if (c == Case::Constants) {
            QCOMPARE(file.constants.at("Bmp_width"), w);
            QCOMPARE(file.constants.at("Bmp_height"), h);
            QCOMPARE(file.constants.at("Bmp_frames"), 2);
        }
    }

    // Code -> pictures -> code: the same text (the frames come back as
    // separate pictures, so the frame grid is not needed again).
    const std::optional<PictureSize> size =
        c == Case::NoHeader ? std::optional<PictureSize>(PictureSize{w, h}) : std::nullopt;
    // Without a header the size is in neither the data nor anywhere else in the call, so it is
    // handed over in that case alone.
    const Result<ParsedSheet> parsed = ParseSheet(code, output, size);
    QVERIFY2(parsed.ok(), dw::test::FailureReason(parsed));
    QCOMPARE(parsed->frames.size(), frames);
    OutputSettings again = output;
    again.frames = {};
    // The options come from the parser and not from the test, so it must also have recognised
    // binary numbers and the header in the text.
    const std::string regenerated =
        GenerateCodeText({PictureEntry::of(parsed->frames)}, kBmp, kDefaultDefinition, parsed->options, again);
    QCOMPARE(QString::fromStdString(regenerated), QString::fromStdString(code));
}

void Arduboy2Test::issueExamples() {
    // 2x10: column 0 all lit, column 1 lit only in row 9 (black pixels are unlit).
    Bitmap picture(2, 10);
    for (int y = 0; y < 9; ++y) picture.setPixel(1, y);
    OutputSettings output;
    output.format = OutputFormat::Arduboy2;
    const std::string code = GenerateCodeText({PictureEntry::of({picture})}, kBmp, kDefaultDefinition,
                                              CodeOptions{false, true, false}, output);
    // Column 0 is lit throughout: 0xFF in the first page and 0x03 for rows 8 and 9. Column 1 has
    // 0x00 in the first page, and row 9 is bit 1 of the second, 0x02. The bytes run page by page,
    // so both columns of the first page come before the second.
    QCOMPARE(QString::fromStdString(code),
             QStringLiteral("\r\nPROGMEM const unsigned char Bmp[] = { 2,10,0xFF,0x00,0x03,0x02 }; \r\n"));

    // 3x8, columns 0xFF, 0x01, 0x00, compressed.
    Bitmap columns(3, 8);
    for (int y = 1; y < 8; ++y) columns.setPixel(1, y);
    for (int y = 0; y < 8; ++y) columns.setPixel(2, y);
    output.compress = true;
    const std::string compressed = GenerateCodeText({PictureEntry::of({columns})}, kBmp, kDefaultDefinition,
                                                    CodeOptions{false, true, false}, output);
    // The size is stored less one, 2 and 7. The bits of 0x89, 0xE8, 0x00, lowest first, begin with
    // the colour 1. Two zeros and a one then announce a 5-bit length: 8, so 9 lit pixels. The same
    // prefix and the value 14 give 15 unlit ones, and 9 + 15 makes the 24 pixels of 3x8.
    QCOMPARE(QString::fromStdString(compressed),
             QStringLiteral("\r\nPROGMEM const unsigned char Bmp[] = { 0x02,0x07,0x89,0xE8,0x00 }; \r\n"));
}

void Arduboy2Test::invertLightsDarkPixels() {
    const Bitmap picture = PatternBitmap(5, 11);
    OutputSettings output;
    output.format = OutputFormat::Arduboy2;
    output.invert = true;
    const CodeFile file = ReadCode(GenerateCodeText({PictureEntry::of({picture})}, kBmp, kDefaultDefinition,
                                                    CodeOptions{false, true, true}, output));
    // Reading starts at 2, past the header. A set bit must now be a black pixel, the opposite of
    // the plain case.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 5; ++x) QCOMPARE(PageBit(file.arrays[0].values, 2, 5, x, y), Black(picture, x, y));

    // In the first format the light pixels then give 1, in the rows it always had.
    output.format = OutputFormat::Gamebuino;
    const CodeFile rows = ReadCode(GenerateCodeText({PictureEntry::of({picture})}, kBmp, kDefaultDefinition,
                                                    CodeOptions{false, true, true}, output));
    // At width 5 a row is one byte with the leftmost pixel in bit 7, so row y is value 2 + y.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 5; ++x)
            QCOMPARE(((rows.arrays[0].values[static_cast<std::size_t>(2 + y)] >> (7 - x)) & 1) != 0,
                     !Black(picture, x, y));
    // Five pixels leave the low three bits unused. Inverting must not turn these into 1s.
    QCOMPARE(rows.arrays[0].values[2] & 0x07, 0);  // padding bits stay 0
}

void Arduboy2Test::fileNameGivesFrames_data() {
    // The 17x9 picture holds two 8x8 frames across and one down; the column and the row left over
    // are dropped.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("frames");
    // A 17 x 9 picture.
    QTest::newRow("size suffix") << "/art/hero_8x8.png"
                                 << "hero" << 2;
    // The spacing goes around the frames as well as between them: 1 + 7 + 1 + 7 + 1 = 17 across
    // and 1 + 7 + 1 = 9 down.
    QTest::newRow("size and spacing") << "/art/hero_7x7_1.png"
                                      << "hero" << 2;
    // 17 / 4 gives four frames, with one column over. The hyphen is dropped, as it cannot stand in
    // a C name.
    QTest::newRow("hyphen") << "C:\\art\\my-hero-4x9.png"
                            << "myhero" << 4;
    QTest::newRow("a dot in the name, as without the size") << "/art/hero.v2_8x8.png"
                                                            << "herov2" << 2;
    QTest::newRow("no suffix") << "/art/hero.png"
                               << "hero" << 1;
    // A number alone is no frame size, so it stays part of the name.
    QTest::newRow("spacing alone") << "/art/hero_3.png"
                                   << "hero_3" << 1;
}

void Arduboy2Test::fileNameGivesFrames() {
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(int, frames);
    OutputSettings output;
    output.format = OutputFormat::Arduboy2;
    // The constants carry the frame count into the code, where the test can read it as
    // NAME_frames.
    output.constants = true;
    const std::string list = entry.toStdString() + "\r";
    // No grid is passed, so the cut follows from the file name.
    const PictureEntry picture = CutAs(PictureEntry::of({PatternBitmap(17, 9)}), entry.toStdString());
    const CodeFile file =
        ReadCode(GenerateCodeText({picture}, list, kDefaultDefinition, CodeOptions{false, true, true}, output));
    QCOMPARE(QString::fromStdString(file.arrays[0].name), name);
    QCOMPARE(file.constants.at(name.toStdString() + "_frames"), frames);
}

void Arduboy2Test::framesWithSpacing() {
    // 2 x 2 frames of 3 x 2 with one pixel around and between: 9 x 7.
    Bitmap sheet(9, 7);
    // With the spacing, frame 0 starts at (1, 1), frame 1 at (5, 1), frame 2 at (1, 4) and frame 3
    // at (5, 4): frames are numbered along the rows of the sheet.
    sheet.setPixel(1, 1);  // frame 0, top left
    sheet.setPixel(7, 2);  // frame 1, bottom right
    sheet.setPixel(5, 4);  // frame 3, top left
    sheet.setPixel(0, 0);  // spacing, never read
    const std::vector<Frame> frames = CutFrames({sheet}, FrameGrid{3, 2, 1});
    QCOMPARE(frames.size(), std::size_t{4});
    // Width and height in one number: 32 stands for 3 x 2.
    for (const Frame& frame : frames) QCOMPARE(frame.image.width() * 10 + frame.image.height(), 32);
    QVERIFY(frames[0].image.pixel(0, 0));
    QVERIFY(frames[1].image.pixel(2, 1));
    // Nothing was drawn in frame 2, so a pixel here would come from the spacing or from another
    // frame.
    QCOMPARE(frames[2].image, Bitmap(3, 2));
    QVERIFY(frames[3].image.pixel(0, 0));
    // A grid larger than the sheet fits no frame, yet one frame still comes out and not an empty
    // list.
    QCOMPARE(CutFrames({sheet}, FrameGrid{10, 10, 0}).size(), std::size_t{1});
}

void Arduboy2Test::autoMaskOnlyWithTransparency() {
    OutputSettings output;
    output.format = OutputFormat::Arduboy2;  // mask: auto
    const Bitmap picture = PatternBitmap(8, 8);
    // A mask that is opaque throughout hides nothing, so the automatic mode writes no mask bytes:
    // two for the size and eight for the image.
    Bitmap opaque(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) opaque.setPixel(x, y);
    PictureEntry slot = PictureEntry::of({{picture, opaque}});
    const CodeOptions options{false, true, true};
    QCOMPARE(ReadCode(GenerateCodeText({slot}, kBmp, kDefaultDefinition, options, output)).arrays[0].values.size(),
             std::size_t{2 + 8});
    Bitmap holed = opaque;
    // One transparent pixel is enough to need a mask, which doubles the frame's eight bytes to 16.
    holed.clearPixel(0, 0);  // the top left pixel transparent
    slot = PictureEntry::of({{picture, holed}});
    QCOMPARE(ReadCode(GenerateCodeText({slot}, kBmp, kDefaultDefinition, options, output)).arrays[0].values.size(),
             std::size_t{2 + 16});
    // The formats of old ignore the mask.
    output.format = OutputFormat::Gamebuino;
    // The whole text is compared, so the mask may leave no trace in comments or names either.
    QCOMPARE(GenerateCodeText({slot}, kBmp, kDefaultDefinition, options, output),
             GenerateCodeText({PictureEntry::of({picture})}, kBmp, kDefaultDefinition, options, output));
}

void Arduboy2Test::headerlessArrayWithGivenSize() {
    // Header-less code from another tool: the given size wins over the guess.
    const std::string code = "const unsigned char Bmp[] = {\n0x01,0x02,0x03,\n0x04,0x05,0x06,\n};";
    OutputSettings output;
    output.format = OutputFormat::Arduboy2;
    Result<ParsedSheet> guessed = ParseSheet(code, output);
    QVERIFY(guessed.ok());
    // The guess takes the three values of a line as the width and each of the two lines as a page,
    // so 16 rows.
    QCOMPARE(guessed->frames[0].image.width(), 3);
    QCOMPARE(guessed->frames[0].image.height(), 16);
    // 6x5 takes one page of six bytes, the same six values. The line break in the code then means
    // nothing.
    Result<ParsedSheet> given = ParseSheet(code, output, PictureSize{6, 5});
    QVERIFY(given.ok());
    QCOMPARE(given->frames[0].image.width(), 6);
    QCOMPARE(given->frames[0].image.height(), 5);
    QVERIFY(!given->frames[0].image.pixel(5, 1));  // 0x06 bit 1: lit, so not black
    QVERIFY(given->frames[0].image.pixel(5, 0));   // bit 0 clear: unlit

    // The first format: the size given instead of 8 pixels a value and a row a line.
    output.format = OutputFormat::Gamebuino;
    // 20 pixels need three bytes a row, so two rows use the six values. Without the size the width
    // would be 24.
    given = ParseSheet(code, output, PictureSize{20, 2});
    QVERIFY(given.ok());
    QCOMPARE(given->frames[0].image.width(), 20);
    QCOMPARE(given->frames[0].image.height(), 2);
    // One line with no header can only be read with a size.
    QVERIFY(!ParseSheet("const unsigned char Bmp[] = { 0x01,0x02 };", output).ok());
    QVERIFY(ParseSheet("const unsigned char Bmp[] = { 0x01,0x02 };", output, PictureSize{16, 1}).ok());
}

void Arduboy2Test::byteCounts() {
    OutputSettings output;
    output.format = OutputFormat::Arduboy2;
    const PictureEntry blank = PictureEntry::of({Bitmap(64, 64)});
    // 64 * 64 / 8 = 512: the two size bytes are not counted.
    QCOMPARE(CountCodeBytes(blank, kPlaceholderEntry, output).bytes, std::size_t{512});
    QVERIFY(!CountCodeBytes(blank, kPlaceholderEntry, output).uncompressed);
    output.compress = true;
    const CodeByteCount compressed = CountCodeBytes(blank, kPlaceholderEntry, output);
    // A blank picture is one span of 4096 pixels. By the stream's rules that is 16 bits of size,
    // one of colour and 20 for the length, 37 bits in five bytes.
    QVERIFY(compressed.bytes < 16);
    QCOMPARE(compressed.uncompressed.value_or(0), std::size_t{512});
    // The seed's counts: the record's own data bytes, turned for "Arduboy".
    output = {};
    // A row of nine pixels takes two bytes, so three rows take six.
    QCOMPARE(CountCodeBytes(PictureEntry::of({PatternBitmap(9, 3)}), kPlaceholderEntry, output).bytes, std::size_t{6});
    // A table typed with bytes left over counts as typed.
    QCOMPARE(CountCodeBytes(TypedEntry(PatternRecord(9, 3) + "\x01"), kPlaceholderEntry, output).bytes, std::size_t{7});
    output.format = OutputFormat::Arduboy;
    // Turned, the same picture is nine columns of one byte each.
    QCOMPARE(CountCodeBytes(PictureEntry::of({PatternBitmap(9, 3)}), kPlaceholderEntry, output).bytes, std::size_t{9});
}

void Arduboy2Test::seedFormatsUnchanged() {
    // The held picture is natural now; the first two formats still write the
    // record (turned for "Arduboy") byte for byte, short records included.
    Record shortRecord = PatternRecord(12, 5);
    // Seven bytes are the size and five of the ten data bytes that 12x5 needs, so the record ends
    // in the middle of a row.
    shortRecord.resize(7);
    Record padded = PatternRecord(12, 5);
    // Bytes 0 and 1 are the size and a row takes two bytes, so byte 3 ends the first row; its low
    // four bits lie beyond the width of 12.
    padded[3] = '\x0F';  // the padding bits of the first row set
    std::vector<Record> records{shortRecord, PatternRecord(12, 5) + "\x01\x02", padded};
    // Widths and heights on both sides of a byte border, up to 255, the largest size one byte can
    // hold.
    for (int w : {1, 7, 8, 9, 84, 128, 255})
        for (int h : {1, 8, 13, 48, 255}) records.push_back(PatternRecord(w, h));
    for (const Record& record : records)
        for (int variant = 0; variant < 8; ++variant) {
            // The three bits of the variant switch the three options, so 0 to 7 go through all
            // their combinations.
            const CodeOptions options{(variant & 1) != 0, (variant & 2) != 0, (variant & 4) != 0};
            OutputSettings output;
            const ImageSlots typed{TypedEntry(record)};
            output.format = OutputFormat::Arduboy;
            // The 1x1 bitmap is a mere holder; the typed record kept in the entry next is what
            // gets written.
            PictureEntry turned = PictureEntry::of({Bitmap(1, 1)});
            turned.keepTypedRecord(RotateRecord(record, kToArduboy));
            // Writing a record for "Arduboy" must give the same text as turning it first and
            // writing it in the default format.
            QCOMPARE(GenerateCodeText(typed, kBmp, kDefaultDefinition, options, output),
                     GenerateCodeText({turned}, kBmp, kDefaultDefinition, options, OutputSettings{}));
        }
}

void Arduboy2Test::brokenCompressedCodeIsRefused_data() {
    QTest::addColumn<QString>("values");
    QTest::newRow("size only") << "0x07,0x07";
    // The four bits left of 0x89 cannot hold the length: after the colour 1, the bits 0, 0, 1
    // announce five.
    QTest::newRow("ends in a span's length") << "0x07,0x07,0x89";
    QTest::newRow("a span past the picture") << "0x00,0x00,0xFF,0xFF,0xFF";
    QTest::newRow("two streams of other sizes") << "0x00,0x00,0x03,0x01,0x00,0x03";
}

void Arduboy2Test::brokenCompressedCodeIsRefused() {
    QFETCH(QString, values);
    OutputSettings output;
    output.format = OutputFormat::Arduboy2;
    output.compress = true;
    const Result<ParsedSheet> parsed =
        ParseSheet("const unsigned char Bmp[] = { " + values.toStdString() + " };", output);
    QVERIFY(!parsed.ok());
    // A refusal must also tell the user something, so an empty message fails.
    QVERIFY(!dw::test::Message(parsed).empty());
}

void Arduboy2Test::anyBytesDecompressSafely() {
    // Whatever the bytes, a stream is read within them or refused.
    std::uint32_t state = 12345;
    // Lengths go from 1 to 40, each 75 times, so streams too short to hold even the size are among
    // them.
    for (int run = 0; run < 3000; ++run) {
        Bytes stream(static_cast<std::size_t>(1 + run % 40));
        for (std::uint8_t& byte : stream) {
            // A fixed start makes the bytes the same on each run, and the unsigned product simply
            // wraps. The top byte is taken because the low bits of such a generator repeat in
            // short cycles.
            state = state * 1664525u + 1013904223u;
            byte = static_cast<std::uint8_t>(state >> 24);
        }
        // A refused stream passes. One that is accepted must not claim more bytes than it was
        // given, and must fill whole pages of the size it states.
        if (const std::optional<DecompressedPages> pages = DecompressPages(stream)) {
            QVERIFY(pages->used <= stream.size());
            QCOMPARE(pages->pages.size(), FrameByteCount(pages->width, pages->height, ByteAxis::Column));
        }
    }
}

// No application object is made; the tests here use none.
QTEST_APPLESS_MAIN(Arduboy2Test)
#include "test_arduboy2.moc"
