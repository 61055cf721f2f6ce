// The evidence the layout guesser weighs besides the drawing score: the
// unused bits of each layout, and the first reading of real-looking code
// that each piece of evidence decides.
#include <QtTest>

#include "codec/GuessEvidence.h"
#include "codec/LayoutGuess.h"

using namespace dw;

Q_DECLARE_METATYPE(dw::Bytes)

class GuessEvidenceTest : public QObject {
    Q_OBJECT

private slots:
    void usedBitsFollowTheLayouts_data();
    void usedBitsFollowTheLayouts();
    void paddingCountsEachFrame();
    void libraryNamesAreWholeNames_data();
    void libraryNamesAreWholeNames();
    void sizesInComments_data();
    void sizesInComments();
    void commentArtNeedsEveryLine_data();
    void commentArtNeedsEveryLine();
    void firstReading_data();
    void firstReading();
};

void GuessEvidenceTest::usedBitsFollowTheLayouts_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<Bytes>("used");
    // Rows: the leftmost pixel in the high bit, the padding after the last.
    QTest::newRow("gamebuino 5x2") << int(OutputFormat::Gamebuino) << 5 << 2 << false << Bytes{0xF8, 0xF8};
    QTest::newRow("adafruit 10x1") << int(OutputFormat::Adafruit) << 10 << 1 << false << Bytes{0xFF, 0xC0};
    // X BitMap rows: the leftmost pixel in bit 0.
    QTest::newRow("xbm 3x1") << int(OutputFormat::Xbm) << 3 << 1 << false << Bytes{0x07};
    // Pages: the top row in bit 0, the padding below the last row.
    QTest::newRow("ssd1306 2x5") << int(OutputFormat::Ssd1306) << 2 << 5 << false << Bytes{0x1F, 0x1F};
    QTest::newRow("arduboy2 2x10") << int(OutputFormat::Arduboy2) << 2 << 10 << false << Bytes{0xFF, 0xFF, 0x03, 0x03};
    QTest::newRow("arduboy2 1x3 plus mask") << int(OutputFormat::Arduboy2) << 1 << 3 << true << Bytes{0x07, 0x07};
    // The turned record: 3x5 becomes 5 rows of 3, each right-aligned.
    QTest::newRow("arduboy 5x3") << int(OutputFormat::Arduboy) << 5 << 3 << false
                                 << Bytes{0x07, 0x07, 0x07, 0x07, 0x07};
}

void GuessEvidenceTest::usedBitsFollowTheLayouts() {
    QFETCH(int, format);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, plus);
    QFETCH(Bytes, used);
    QCOMPARE(UsedBits({w, h}, static_cast<OutputFormat>(format), plus), used);
}

void GuessEvidenceTest::paddingCountsEachFrame() {
    // Two 5-wide rows frames and the start of a third; one stray bit in the second.
    const Bytes used{0xF8};
    const Bytes data{0xF8, 0x21, 0x00};
    PaddingCount count;
    CountPadding(data, used, count);
    QCOMPARE(count.bits, std::size_t{9});
    QCOMPARE(count.set, std::size_t{1});
    QCOMPARE(count.pixels, std::size_t{15});
    QCOMPARE(count.pixelsSet, std::size_t{6});
}

void GuessEvidenceTest::libraryNamesAreWholeNames_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("named");
    QTest::newRow("a call") << "display.drawBitmap(0, 0, logo, 16, 16, 1);" << int(OutputFormat::Adafruit) << true;
    QTest::newRow("an include") << "#include <U8g2lib.h>" << int(OutputFormat::Xbm) << true;
    QTest::newRow("the end of another call")
        << "gb.display.drawBitmap(0, 0, logo);" << int(OutputFormat::Adafruit) << false;
    QTest::newRow("that other call") << "gb.display.drawBitmap(0, 0, logo);" << int(OutputFormat::Gamebuino) << true;
    QTest::newRow("the end of a longer name")
        << "mydisplay.drawBitmap(0, 0, logo, 8, 8);" << int(OutputFormat::Adafruit) << false;
    QTest::newRow("another library") << "Sprites::drawOverwrite(0, 0, logo, 0);" << int(OutputFormat::Xbm) << false;
}

void GuessEvidenceTest::libraryNamesAreWholeNames() {
    QFETCH(QString, code);
    QFETCH(int, format);
    QFETCH(bool, named);
    QCOMPARE(NamesTheLibrary(code.toStdString(), LayoutOf(static_cast<OutputFormat>(format))), named);
}

void GuessEvidenceTest::sizesInComments_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("sizes");
    const QString table = "const uint8_t a[] = {0x10, 0x20};";
    QTest::newRow("a converter's line") << "// 'ship', 16x12px\n" + table << "16x12";
    QTest::newRow("in the table, frames after") << "const uint8_t a[] = { // 7x7 x2\n 0x10, 0x20};"
                                                << "7x7";
    QTest::newRow("a block comment, blanks") << "/* 8 X 16 */ " + table << "8x16";
    QTest::newRow("hexadecimal values are no size") << "// 0x10x0x20\n" + table << "";
    QTest::newRow("part of a name") << "// v2x3a sprite2x3\n" + table << "";
    QTest::newRow("too large") << "// 300x2\n" + table << "";
    QTest::newRow("the statement before") << "int b = 1; // 5x5\nint c;\n" + table << "";
    QTest::newRow("two") << "// 16x16 from 32x32\n" + table << "16x16 32x32";
}

void GuessEvidenceTest::sizesInComments() {
    QFETCH(QString, code);
    QFETCH(QString, sizes);
    const std::string text = code.toStdString();
    const CodeArrays arrays = FindArrays(text);
    QCOMPARE(arrays.arrays.size(), std::size_t{1});
    QStringList found;
    for (const PictureSize size : CommentSizes(text, arrays.arrays.front()))
        found << QString("%1x%2").arg(size.width).arg(size.height);
    QCOMPARE(found.join(' '), sizes);
}

void GuessEvidenceTest::commentArtNeedsEveryLine_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("lines");  // of art found, 0 for none
    QTest::newRow("every line drawn") << "const uint8_t a[] = {\n  0x80, // #\n  0x40, //  #\n  0x00, //\n};" << 3;
    QTest::newRow("a line without") << "const uint8_t a[] = {\n  0x80, // #\n  0x40, //  #\n  0x00,\n};" << 0;
    QTest::newRow("a font's character names")
        << "const uint8_t f[] = {\n  0x14, 0x7f, 0x14, // #\n  0x14, 0x08, 0x3E, // *\n};" << 0;
    QTest::newRow("lines ending with CR") << "const uint8_t a[] = {\r  0x80, // #\r  0x40, //  #\r};" << 2;
    QTest::newRow("one line drawing") << "const uint8_t a[] = {\n  0x80, // #\n  0x00, //\n};" << 0;
}

void GuessEvidenceTest::commentArtNeedsEveryLine() {
    QFETCH(QString, code);
    QFETCH(int, lines);
    const std::string text = code.toStdString();
    const CodeArrays arrays = FindArrays(text);
    QCOMPARE(arrays.arrays.size(), std::size_t{1});
    QCOMPARE(CommentArt(text, arrays.arrays.front()).size(), static_cast<std::size_t>(lines));
}

void GuessEvidenceTest::firstReading_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("format");  // as --format spells it, or either of two of the same bytes
    QTest::addColumn<QString>("size");    // WxH of the picture, or of either of two that differ in padding only
    QTest::addColumn<bool>("masked");     // read with a plus mask
    // 5x5 fits rows and pages alike; only the rows leave the unused bits clear.
    QTest::newRow("padding: rows, not pages")
        << "const byte PROGMEM arrow[] = {\n  5,5,\n  B00100000,\n  B01110000,\n  B11111000,\n  B00100000,\n"
           "  B00100000,\n};\n"
        << "gamebuino"
        << "5x5" << false;
    // A hand-typed sprite that sets the unused bits, all of them alike.
    QTest::newRow("padding all set")
        << "const byte heart[] PROGMEM = {\n  5, 5,\n  B01010111,\n  B11111111,\n  B11111111,\n  B01110111,\n"
           "  B00100111\n};\n"
        << "gamebuino"
        << "5x5" << false;
    // Read with the low bit first the pointer is blank, its ink all in the padding.
    QTest::newRow("blank in the pixels, drawn in the padding")
        << "const uint8_t pointer[] PROGMEM = {\n  0x80, // #\n  0x40, //  #\n  0x20, //   #\n  0x40, //  #\n"
           "  0x80  // #\n};\nvoid show() { display.drawBitmap(0, 0, pointer, 3, 5, WHITE); }\n"
        << "adafruit"
        << "3x5|8x5" << false;
    // A frame mostly ink and its negative look alike: the data needs no option.
    QTest::newRow("plain before inverted") << "const uint8_t box[] PROGMEM = {\n  0xF8, 0xD8, 0x88, 0xD8, 0xF8\n};\n"
                                              "void show() { display.drawBitmap(0, 0, box, 5, 5, WHITE); }\n"
                                           << "adafruit"
                                           << "5x5|8x5" << false;
    // The converter's comments draw each row: only the high bit first draws them.
    QTest::newRow("comment art")
        << "const uint8_t PROGMEM dropIcon[] =\n{\n\t0x08, 0x00, //     #\n\t0x14, 0x00, //    # #\n"
           "\t0x22, 0x00, //   #   #\n\t0x41, 0x00, //  #     #\n\t0x41, 0x00, //  #     #\n"
           "\t0x22, 0x00, //   #   #\n\t0x1C, 0x00, //    ###\n};\n"
        << "adafruit"
        << "9x7|16x7" << false;
    // An arrow reads as well in rows as in pages: the library the code calls tells.
    QTest::newRow("library named") << "#include <Arduboy2.h>\nconst unsigned char PROGMEM arrow[] = {\n"
                                      "0x18, 0x18, 0x18, 0x18, 0xff, 0x7e, 0x3c, 0x18\n};\n"
                                      "void drawArrow() { arduboy.drawBitmap(10, 10, arrow, 8, 8, WHITE); }\n"
                                   << "arduboy2"
                                   << "8x8" << false;
    // A tree fits many shapes; the comment image converters write names it.
    QTest::newRow("size in a comment")
        << "// 'tree', 8x16px\nconst unsigned char tree[] PROGMEM = {\n  0x18, 0x3c, 0x7e, 0x18, 0x3c, 0x7e, 0xff, "
           "0x18, 0x3c, 0x7e, 0xff, 0x18, 0x18, 0x18, 0x18, 0x3c\n};\n"
        << "adafruit"
        << "8x16" << false;
    // A mask without a header beside its image with one: the image's size, in its layout.
    QTest::newRow("a mask has its image's size")
        << "const unsigned char PROGMEM hero[] = {12, 8,\n0x00, 0x18, 0x3c, 0x24, 0x66, 0x42, 0x42, 0x66, 0x24, 0x3c, "
           "0x18, 0x00};\nconst unsigned char PROGMEM hero_mask[] = {\n0x18, 0x3c, 0x7e, 0x7e, 0xff, 0xff, 0xff, "
           "0xff, 0x7e, 0x7e, 0x3c, 0x18};\n"
        << "ssd1306|arduboy2"
        << "12x8" << false;
    // A table of frames, each with its header: the padding of every row counts.
    QTest::newRow("frames of binary rows")
        << "const byte PROGMEM blob[3][7] = {\n  {5,5, B01110000,B11111000,B10101000,B11111000,B01010000},\n"
           "  {5,5, B01110000,B11111000,B11011000,B11111000,B10101000},\n"
           "  {5,5, B00100000,B01110000,B11111000,B01110000,B00100000},\n};\n"
        << "gamebuino"
        << "5x5" << false;
    // An 8x8 rocket reads as well in pages as turned in rows: it stands upright, the same on both sides.
    QTest::newRow("upright")
        << "PROGMEM const unsigned char rocket[] = {\n0x30, 0x98, 0xfe, 0x1b, 0x1b, 0xfe, 0x98, 0x30\n};\n"
        << "ssd1306|arduboy2"
        << "8x8" << false;
    // Image and mask bytes in pairs, each image byte inside its mask: the name says so too.
    QTest::newRow("a plus mask named and shown")
        << "PROGMEM const unsigned char cursor_plus_mask[] = {\n  16, 16,\n"
           "  0x00, 0x1f, 0x0e, 0x1f, 0x02, 0x1f, 0x02, 0x07, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,\n"
           "  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x02, 0x07, 0x02, 0x1f, 0x0e, 0x1f, 0x00, 0x1f,\n"
           "  0x00, 0xf8, 0x70, 0xf8, 0x40, 0xf8, 0x40, 0xe0, 0x00, 0xe0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,\n"
           "  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe0, 0x40, 0xe0, 0x40, 0xf8, 0x70, 0xf8, 0x00, 0xf8\n};\n"
        << "arduboy2"
        << "16x16" << true;
    // The comments count two frames of the image's 7x8, not one long thin picture.
    QTest::newRow("a mask's frames are its image's")
        << "PROGMEM const unsigned char Img[] = {7, 8, //frame0\n  0x3e, 0x41, 0x55, 0x41, 0x55, 0x41, 0x3e, "
           "//frame1\n  0x3e, 0x41, 0x49, 0x41, 0x49, 0x41, 0x3e,\n};\n"
           "PROGMEM const unsigned char Img_Mask[] = { //frame0\n  0x3e, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x3e, "
           "//frame1\n  0x3e, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x3e,\n};\n"
        << "ssd1306|arduboy2"
        << "7x8" << false;
    // Two frames whose bytes taken in pairs stray outside the "mask": no plus mask.
    QTest::newRow("pairs that make no plus mask")
        << "const unsigned char PROGMEM blink[] = {\n  8, 8,\n  0x3c, 0x42, 0x81, 0x99, 0x99, 0x81, 0x42, 0x3c,\n"
           "  0x3c, 0x42, 0x81, 0x81, 0x81, 0x81, 0x42, 0x3c,\n};\n"
        << "arduboy2|gamebuino"
        << "8x8" << false;
}

void GuessEvidenceTest::firstReading() {
    QFETCH(QString, code);
    QFETCH(QString, format);
    QFETCH(QString, size);
    QFETCH(bool, masked);
    const std::string text = code.toStdString();
    const CodeArrays arrays = FindArrays(text);
    // The last array of the text: a mask comes after its image.
    const std::vector<LayoutReading> readings = GuessLayouts(text, arrays, arrays.arrays.size() - 1);
    QVERIFY(!readings.empty());
    const LayoutReading& first = readings.front();
    QVERIFY2(format.split('|').contains(LayoutOf(first.settings.format).key), LayoutOf(first.settings.format).key);
    QVERIFY(!first.settings.invert);
    QCOMPARE(first.frames.front().mask.has_value(), masked);
    const Bitmap& picture = first.frames.front().image;
    const QString read = QString("%1x%2").arg(picture.width()).arg(picture.height());
    QVERIFY2(size.split('|').contains(read), qPrintable(read));
}

QTEST_GUILESS_MAIN(GuessEvidenceTest)
#include "GuessEvidenceTest.moc"
