// Code as people write it for the consoles' libraries and the display
// drivers, read back in its format: declarations, sizes in brackets, tables
// of frames, notations and comments. The pictures are worked out by hand
// from the bytes, a set pixel being a 1 bit (the formats where a lit pixel is
// 1 are read with "Invert" for that).
#include <QStringList>
#include <QTest>

#include "BitmapRows.h"
#include "ReadingText.h"
#include "bitmap/Text.h"
#include "codec/SheetParser.h"

namespace {

// As bytes with the left pixel in bit 7, the rows are 3C 42 81 42 3C, so one 8x5 picture can be
// spelled in hexadecimal, binary, octal or decimal.
const QStringList kRing{"00111100", "01000010", "10000001", "01000010", "00111100"};
// The bytes are 18 24 42 24 18. Every row differs from the same row of kRing, so a table holding
// both shows whether the first and last frames were split at the right value and kept in order.
const QStringList kDiamond{"00011000", "00100100", "01000010", "00100100", "00011000"};
// 8x16 outline: columns FF 01 01 01 01 01 01 FF over FF 80 .. 80 FF in pages.
const QStringList kBox = [] {
    // The 01 columns of the upper page set only bit 0, the top row, and the 80 columns of the
    // lower page set only bit 7, the bottom row. With the 14 rows between, that makes 16.
    QStringList rows{"11111111"};
    for (int i = 0; i < 14; ++i) rows << "10000001";
    rows << "11111111";
    return rows;
}();

// The key must be one FormatFromKey knows, because the result is dereferenced unchecked. The mask
// mode is None so that an array such as box_mask is not joined to the image beside it.
dw::OutputSettings Settings(const QString& format, bool invert) {
    dw::OutputSettings output;
    output.format = *dw::FormatFromKey(format.toStdString());
    output.invert = invert;
    output.mask = dw::MaskMode::None;
    return output;
}

}  // namespace

// Qt Test runs each slot ending in _data first, then calls the slot of the same name once for each
// row it added. A column fetched in the test must match the name and type declared in its _data
// slot.
class CodeSyntaxTest : public QObject {
    Q_OBJECT

private slots:
    void variants_data();
    void variants();
    void valueErrorAtItsPlace_data();
    void valueErrorAtItsPlace();
    void lengthMustFitTheSize_data();
    void lengthMustFitTheSize();
    void sizeOfACommentIsAHint();
};

// Each row gives the code, how to read it, and the expected frame count with the pixel rows of the
// first and last frame. An empty size means that the dimensions have to come from the code itself.
void CodeSyntaxTest::variants_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<QString>("size");  // "" when none is given
    QTest::addColumn<int>("frames");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("last");

    QTest::newRow("one size in brackets, one line, size given")
        << QByteArray("static const uint8_t image_data_Feed[5] = {\n    0x3c, 0x42, 0x81, 0x42, 0x3c\n};\n")
        << "gamebuino" << false << "8x5" << 1 << kRing << kRing;
    // The 7 in brackets counts the size header too: 2 values for 8 and 5, then 5 bytes of pixels.
    QTest::newRow("qualifiers before the type and a size header")
        << QByteArray("PROGMEM static const uint8_t imgRing[7] = {\n  8, 5,\n  0x3C, 0x42, 0x81, 0x42, 0x3C,\n};")
        << "gamebuino" << false << "" << 1 << kRing << kRing;
    // At 8x5 a frame takes 5 bytes, one for each pixel row, which is exactly one inner brace of
    // the table.
    QTest::newRow("table of frames, two sizes in brackets") << QByteArray(
                                                                   "const byte PROGMEM ghost[2][5] = {\n"
                                                                   "  { 0x3C, 0x42, 0x81, 0x42, 0x3C },\n"
                                                                   "  { 0x18, 0x24, 0x42, 0x24, 0x18 }\n"
                                                                   "};\n")
                                                            << "adafruit" << true << "8x5" << 2 << kRing << kDiamond;
    // Neither a size nor a header is given here. Each frame has five values on five lines, and the
    // expected result is one byte across and five rows down, 8x5.
    QTest::newRow("table of frames, first size empty, rows of lines")
        << QByteArray(
               "const unsigned char PROGMEM imgButtons[][5] = {\n"
               "  { B00111100,\n    B01000010,\n    B10000001,\n    B01000010,\n    B00111100 },\n"
               "  { B00011000,\n    B00100100,\n    B01000010,\n    B00100100,\n    B00011000 },\n"
               "};\n")
        << "gamebuino" << false << "" << 2 << kRing << kDiamond;
    // The header is repeated in every row, so the second row's 8, 5 must be dropped as well and
    // not read as pixels of the second frame.
    QTest::newRow("table of frames, each row with its size header")
        << QByteArray(
               "const uint8_t PROGMEM frames[][7] = {\n"
               "  { 8, 5, 0x3C, 0x42, 0x81, 0x42, 0x3C },\n"
               "  { 8, 5, 0x18, 0x24, 0x42, 0x24, 0x18 },\n"
               "};\n")
        << "gamebuino" << false << "" << 2 << kRing << kDiamond;
    // The innermost braces are pages, not frames: 2 pages of 8 columns make 16 bytes, one 8x16
    // frame. Counting each inner brace as a frame would give four pictures instead of two.
    QTest::newRow("three dimensions: frames of two pages")
        << QByteArray(
               "const uint8_t PROGMEM imgPlayer[][2][8] = {\n"
               "  { { 0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF },\n"
               "    { 0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF } },\n"
               "  { { 0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF },\n"
               "    { 0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF } },\n"
               "};\n")
        << "arduboy2" << true << "" << 2 << kBox << kBox;
    // The bracket holds an expression over the two constants, 5 * 8 / 8 = 5 bytes. The third
    // literal has a capital 0B prefix, which must read like 0b.
    QTest::newRow("0b literals, sizes named by constants")
        << QByteArray(
               "#define LOGO_HEIGHT 5\n#define LOGO_WIDTH  8\n"
               "static const unsigned char PROGMEM logo_bmp[LOGO_HEIGHT * LOGO_WIDTH / 8] =\n"
               "{ 0b00111100,\n  0b01000010,\n  0B10000001,\n  0b01000010,\n  0b00111100 };\n")
        << "adafruit" << true << "" << 1 << kRing << kRing;
    // 60, 66 and 129 are 0x3C, 0x42 and 0x81. The leading 8, 5 are written in the same notation as
    // the data, so notation alone does not mark them as the size.
    QTest::newRow("decimal data with a decimal size header")
        << QByteArray("const uint8_t PROGMEM heart[] = {\n  8, 5,\n  60, 66, 129, 66, 60\n};\n") << "gamebuino" << false
        << "" << 1 << kRing << kRing;
    QTest::newRow("decimal data without a header, one line a row")
        << QByteArray("const char ring[] = {\n  60,\n  66,\n  129,\n  66,\n  60\n};\n") << "gamebuino" << false << ""
        << 1 << kRing << kRing;
    // A leading zero means octal: 0102 is 66 or 0x42, 0201 is 129 or 0x81, and 074 is 60 or 0x3C.
    // Read as decimal they would give other pixels, and the suffixes u, ul and UL must not count
    // as digits.
    QTest::newRow("octal and suffixes, u8g2 style") << QByteArray(
                                                           "static const unsigned char ring_bits[] U8X8_PROGMEM = {\n"
                                                           "  0x3cu, 0102U, 0201ul, 0x42UL, 074u };\n")
                                                    << "gamebuino" << false << "8x5" << 1 << kRing << kRing;
    // Comments split the declaration between type, name, brackets and brace, and also separate the
    // two header values. The 8 and 5 still have to be taken as neighbours.
    QTest::newRow("comments anywhere")
        << QByteArray(
               "/* ring.png */ const /* sprite */ byte // the picture\n"
               "ring /* name */ [] /* size */ PROGMEM = // no size\n"
               "{ 8, /* W */ 5, // H\n"
               "  0x3C, /* top */ 0x42, 0x81,\n  // middle\n  0x42, 0x3C // bottom\n}; // end\n")
        << "gamebuino" << false << "" << 1 << kRing << kRing;
    // The attributes bring parentheses, a quoted string and a number of their own, before and
    // after the name. The array must still be found as ring, with 8, 5 as its header.
    QTest::newRow("attributes and constexpr in any place")
        << QByteArray(
               "static constexpr uint8_t __attribute__((section(\".progmem.data\"))) ring[] "
               "__attribute__((aligned(2))) = { 8, 5, 0x3C, 0x42, 0x81, 0x42, 0x3C };\n")
        << "gamebuino" << false << "" << 1 << kRing << kRing;
    QTest::newRow("int8_t elements, image2cpp style, no header")
        << QByteArray(
               "// 'ring', 8x5px\nconst int8_t epd_bitmap_ring [] PROGMEM = {\n"
               "\t0x3c, \n\t0x42, \n\t0x81, \n\t0x42, \n\t0x3c\n};\n")
        << "adafruit" << true << "" << 1 << kRing << kRing;
    // 0x08, 0x10 is 8x16, which needs 8 * 2 = 16 bytes, and 16 values follow. The second array
    // starts right after the first one's semicolon, and its single 0xFF must not be added to the
    // image.
    QTest::newRow("a hexadecimal size header, the image and its mask on one line")
        << QByteArray(
               "const unsigned char PROGMEM box[] = {0x08, 0x10, 0xFF,0x01,0x01,0x01,0x01,0x01,0x01,0xFF,"
               "0xFF,0x80,0x80,0x80,0x80,0x80,0x80,0xFF};const unsigned char PROGMEM box_mask[] = {0xFF};\n")
        << "arduboy2" << true << "" << 1 << kBox << kBox;
    QTest::newRow("a hexadecimal size header on a line of its own")
        << QByteArray(
               "const unsigned char PROGMEM box[] = {\n  0x08, 0x10,\n"
               "  0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF,\n"
               "  0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF,\n};\n")
        << "arduboy2" << true << "" << 1 << kBox << kBox;
    // A width of 9 needs 2 bytes a row, so 9x3 takes the 6 bytes of the table. In 0x41, 0x00 the
    // ninth pixel is the top bit of the second byte, giving 010000010; the remaining 7 bits are
    // padding. The 8 that ends the struct is not part of the size.
    QTest::newRow("the size in a struct naming the table, lcd-image-converter style")
        << QByteArray(
               "static const uint8_t image_data_x[6] = {\n    // one row a line\n"
               "    0x41, 0x00, \n    0x22, 0x00, \n    0x80, 0x80\n};\n"
               "const tImage x = { image_data_x, 9, 3,\n    8 };\n")
        << "adafruit" << true << "" << 1 << QStringList{"010000010", "001000100", "100000001"}
        << QStringList{"010000010", "001000100", "100000001"};
    // Mistaking the position 8, 3 for a size would not fail on length: 8x3 takes 3 bytes, so the 6
    // values would pass as two frames. Only the expected pixels and the frame count of 1 tell the
    // two readings apart.
    QTest::newRow("a struct's size, not the position of a call before it")
        << QByteArray(
               "const uint8_t icon[] PROGMEM = { 0x41, 0x00, 0x22, 0x00, 0x80, 0x80 };\n"
               "void draw() { display.drawBitmap(8, 3, icon, 9, 3, 1); gb.display.drawBitmap(8, 3, icon); }\n"
               "const Image image = { icon, 9, 3 };\n")
        << "adafruit" << true << "" << 1 << QStringList{"010000010", "001000100", "100000001"}
        << QStringList{"010000010", "001000100", "100000001"};
    // Three columns in two pages: 01 02 FF for rows 0 to 7, then 03 00 02 for rows 8 and 9. Row 8
    // takes bit 0 of the second page, giving 100, and row 9 takes bit 1, giving 101.
    const QStringList hook{"101", "011", "001", "001", "001", "001", "001", "001", "100", "101"};
    // Taken as a header, 0x01, 0x02 would mean 1x2 at one byte a frame, and the four values left
    // would divide evenly. The length cannot rule that out, so the 3x10 of the comment has to win.
    QTest::newRow("the size in a comment after the brace, on one line that would fit a hexadecimal header")
        << QByteArray("PROGMEM static const uint8_t hook[6] = { // 3x10\n  0x01, 0x02, 0xFF, 0x03, 0x00, 0x02 };\n")
        << "arduboy2" << true << "" << 1 << hook << hook;
    QTest::newRow("the size in the comment before, image2cpp style")
        << QByteArray(
               "// 'dot', 9x3px\nconst unsigned char epd_bitmap_dot [] PROGMEM = {\n"
               "\t0x41, 0x00, 0x22, 0x00, 0x80, 0x80\n};\n")
        << "adafruit" << true << "" << 1 << QStringList{"010000010", "001000100", "100000001"}
        << QStringList{"010000010", "001000100", "100000001"};
    // Column c holds only bit c, so the set pixel moves one to the right with each row down.
    const QStringList diagonal{"10000000", "01000000", "00100000", "00010000",
                               "00001000", "00000100", "00000010", "00000001"};
    // All 8 values of a row are pixels, 8 columns of one page. Taking 0x01, 0x02 as a size would
    // remove the first two columns of the diagonal.
    QTest::newRow("table of frames whose first values would fit a hexadecimal header")
        << QByteArray(
               "const uint8_t PROGMEM cursor[][8] = {\n"
               "  { 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80 },\n"
               "  { 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80 },\n};\n")
        << "arduboy2" << true << "" << 2 << diagonal << diagonal;
    // One header serves both frames: after 8, 16 come 32 values, 16 for each comment. The comments
    // are spelled FRAME and Frame, and both must count.
    QTest::newRow("FRAME comments count frames, any case")
        << QByteArray(
               "const unsigned char PROGMEM box[] = {\n  8, 16,\n"
               "  // FRAME 00\n  0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF,\n"
               "  0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF,\n"
               "  // Frame 01\n  0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF,\n"
               "  0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF,\n};\n")
        << "arduboy2" << true << "" << 2 << kBox << kBox;
}

void CodeSyntaxTest::variants() {
    QFETCH(QByteArray, code);
    QFETCH(QString, format);
    QFETCH(bool, invert);
    QFETCH(QString, size);
    QFETCH(int, frames);
    QFETCH(QStringList, first);
    QFETCH(QStringList, last);

    std::optional<dw::PictureSize> given;
    if (!size.isEmpty()) given = dw::ReadSizeText(size.toStdString(), 1);
    // Without a size the optional stays empty, which leaves the parser to find the dimensions in
    // the code.
    const dw::Result<dw::ParsedSheet> r = dw::ParseSheet(code.toStdString(), Settings(format, invert), given);
    QVERIFY2(r.ok(), dw::test::FailureReason(r));
    // The count is compared before front() and back() are used, since a failed QCOMPARE leaves the
    // function and no row expects zero frames. Frames between the first and the last are not
    // compared.
    QCOMPARE(int(r->frames.size()), frames);
    QCOMPARE(dw::test::Rows(r->frames.front().image), first);
    QCOMPARE(dw::test::Rows(r->frames.back().image), last);
}

// The selected column is the exact piece of the code that the error must point at, so a right
// message with a wrong position still fails.
void CodeSyntaxTest::valueErrorAtItsPlace_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("selected");

    QTest::newRow("in the second row of a table of frames")
        << QByteArray("const byte ghost[][2] = {\n  { 0x3C, 0x42 },\n  { 0x18, 0xZ4 }\n};")
        << "Error, invalid value: 0xZ4" << QByteArray("0xZ4");
    // The values of song do not fit a byte, yet the error must concern ring. The sound table is
    // passed over, not reported as a broken picture.
    QTest::newRow("in the array after a sound table")
        << QByteArray("const uint16_t song[] = { 262, 294, 330 };\nconst uint8_t ring[] = { 8, 2, 0x3C, -1 };")
        << "Error, invalid value: -1" << QByteArray("-1");
    // Frames are numbered from 1 in the message, so the second row is frame 2. The selection
    // covers the value that the short row does have.
    QTest::newRow("a row short of a frame")
        << QByteArray("const byte ghost[][2] = {\n  { 0x3C, 0x42 },\n  { 0x18 }\n};")
        << "Error: frame 2 has 1 values, 2 needed" << QByteArray("0x18");
}

void CodeSyntaxTest::valueErrorAtItsPlace() {
    QFETCH(QByteArray, code);
    QFETCH(QString, message);
    QFETCH(QByteArray, selected);

    const std::string text = code.toStdString();
    // At 8x2 a Gamebuino frame is 2 bytes, which matches the rows of the ghost tables and the
    // header written in ring.
    const dw::Result<dw::ParsedSheet> r = dw::ParseSheet(text, Settings("gamebuino", false), dw::PictureSize{8, 2});
    QVERIFY(!r.ok());
    QCOMPARE(QString::fromStdString(r.failure().reason), message);
    QVERIFY(r.failure().selection);
    // The selection is an offset and a length into the same text that was parsed, so it can be cut
    // out of it directly.
    const dw::TextSelection at = *r.failure().selection;
    QCOMPARE(QByteArray::fromStdString(text.substr(at.start, at.length)), selected);
}

// The message column holds the failure's reason or, for a row that parses, the summary. The 0 in
// the frames column of failing rows is a filler that is not compared.
void CodeSyntaxTest::lengthMustFitTheSize_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("frames");

    // The same 8 bytes serve three sizes: 16x16 needs 2 * 16 = 32, 8x3 needs 3 and leaves 8 - 2 *
    // 3 = 2 over, and 8x2 needs 2 and divides into 4 frames.
    const QByteArray eight("const uint8_t PROGMEM logo[] = { 0x3C, 0x42, 0x81, 0x42, 0x3C, 0x00, 0x00, 0x00 };");
    QTest::newRow("8 bytes are too few for 16x16") << eight << "adafruit"
                                                   << "16x16"
                                                   << "Error: 8 values, too few for 16x16: 32 needed" << 0;
    QTest::newRow("values left over") << eight << "adafruit"
                                      << "8x3"
                                      << "Error: 8 values, not whole frames of 8x3 (3 values each): 2 left over" << 0;
    QTest::newRow("whole frames are frames") << eight << "adafruit"
                                             << "8x2"
                                             << "8x2 pixels, 8 bytes" << 4;
    // Only the values after the header are counted: 4 are there, while 8 columns in 2 pages need
    // 16.
    QTest::newRow("a Sprites header bigger than the data")
        << QByteArray("const uint8_t PROGMEM ball[] = { 8, 16, 0x3C, 0x42, 0x81, 0x42 };") << "arduboy2"
        << ""
        << "Error: 4 values, too few for 8x16: 16 needed" << 0;
    QTest::newRow("a Gamebuino header bigger than the data")
        << QByteArray("const byte bomb[] PROGMEM = { 16, 2, 0xFF };") << "gamebuino"
        << ""
        << "Error: 1 values, too few for 16x2: 4 needed" << 0;
    QTest::newRow("Gamebuino values left over")
        << QByteArray("const byte bar[] PROGMEM = { 16, 1, 0x01, 0x02, 0x03 };") << "gamebuino"
        << ""
        << "Error: 3 values, not whole frames of 16x1 (2 values each): 1 left over" << 0;
    // An 8x4 frame takes 4 bytes, so the 8 after the header are two whole frames. That is
    // accepted, but the summary has to say that the header by itself covers only the first.
    QTest::newRow("one Gamebuino header, two whole frames")
        << QByteArray(
               "const byte boom[] PROGMEM = {\n  8, 4,\n  B01000000,\n  B00000001,\n  B10000000,\n  B00000000,\n"
               "  B00001000,\n  B00000000,\n  B00000000,\n  B01000001\n};")
        << "gamebuino"
        << ""
        << "8x4 pixels, 8 bytes (read as 2 frames after one size header; the record alone is the first)" << 2;
    // The turned record names the height first: 2, 8 is 8 columns of 2 bits, each padded to a
    // byte, so 8 bytes are needed. Read as width 2 and height 8 it would need only 2.
    QTest::newRow("turned Arduboy header bigger than the data")
        << QByteArray("const byte bar[] PROGMEM = { 2, 8, 0xC0 };") << "arduboy"
        << ""
        << "Error: 1 values, too few for 2x8: 8 needed" << 0;
}

void CodeSyntaxTest::lengthMustFitTheSize() {
    QFETCH(QByteArray, code);
    QFETCH(QString, format);
    QFETCH(QString, size);
    QFETCH(QString, message);
    QFETCH(int, frames);

    std::optional<dw::PictureSize> given;
    if (!size.isEmpty()) given = dw::ReadSizeText(size.toStdString(), 1);
    const std::string text = code.toStdString();
    const dw::Result<dw::ParsedSheet> r = dw::ParseSheet(text, Settings(format, false), given);
    // Compared before the outcome is looked at, so a row that wrongly parses or wrongly fails
    // already stops here with both texts shown.
    QCOMPARE(QString::fromStdString(dw::test::Message(r)), message);
    if (r.ok()) {
        QCOMPARE(int(r->frames.size()), frames);
        return;
    }
    // The caret goes to the end of the table.
    QVERIFY(r.failure().selection);
    QCOMPARE(text.substr(r.failure().selection->start, 2), std::string("};"));
}

// The size a comment gives is told, and left where the table does not fit
// it; "0x10" is no size.
void CodeSyntaxTest::sizeOfACommentIsAHint() {
    const dw::OutputSettings pages = Settings("arduboy2", false);
    const std::string hook = "const uint8_t hook[] = { // 3x10\n  0x01, 0x02, 0xFF, 0x03, 0x00, 0x02 };";
    // In pages 3x10 takes 3 * 2 = 6 bytes, exactly the table, so the hint is used and the summary
    // names its source.
    QCOMPARE(dw::test::Message(dw::ParseSheet(hook, pages)),
             std::string("3x10 pixels, 6 bytes (size 3x10 from the comment by the table)"));

    // Each row is a frame of 2 bytes. This uncommented reading is the reference for the two
    // commented ones below.
    const std::string rows = "const uint8_t bar[][2] = {\n  {0x01, 0x03},\n  {0x07, 0x0F},\n};";
    const dw::Result<dw::ParsedSheet> plain = dw::ParseSheet(rows, pages);
    QVERIFY2(plain.ok(), dw::test::FailureReason(plain));
    // A 4x8 frame would take 4 bytes where a row has 2, so that hint is dropped. The digits around
    // the x in 0x10 look like a size but belong to a hexadecimal number.
    for (const char* comment : {"// 4x8 each\n", "// 0x10 bytes\n"}) {
        const dw::Result<dw::ParsedSheet> commented = dw::ParseSheet(comment + rows, pages);
        QVERIFY2(commented.ok(), dw::test::FailureReason(commented));
        QCOMPARE(commented->frames, plain->frames);
        // An equal summary shows that a dropped hint is not mentioned either.
        QCOMPARE(commented->summary, plain->summary);
    }
}

// Supplies a main() that runs the slots without creating an application object. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(CodeSyntaxTest)
#include "CodeSyntaxTest.moc"
