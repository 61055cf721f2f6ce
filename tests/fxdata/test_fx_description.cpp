// Data descriptions built construct by construct, the bytes and header lines
// written out by hand from the builder's rules; and the mistakes that stop a
// build with the file, the line and the reason.
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "WholeFiles.h"
#include "fxdata/FxDescription.h"

using namespace dw;

namespace {

using Files = QMap<QString, QByteArray>;

// Writes `files` into a fresh folder and builds its fxdata.txt.
struct Folder {
    // Deleted with everything in it when the Folder goes, so the Folder must still be alive
    // whenever build() runs. The FxBuild it returned may be looked at afterwards.
    QTemporaryDir dir;
    // Keys are paths from the temporary root, not from the description: "fx/b.txt" lies beside
    // fxdata.txt, "images/logo.png" is reached from it as "../images/logo.png". A file that cannot
    // be written ends the program by qFatal, since a QVERIFY here would only leave the constructor
    // and let the test go on without the file.
    explicit Folder(const Files& files) {
        for (auto it = files.begin(); it != files.end(); ++it) {
            const QString path = dir.filePath(it.key());
            // Succeeds too when the folder is already there, so several files may share one.
            QDir().mkpath(QFileInfo(path).path());
            if (!WriteAll(path, it.value())) qFatal("cannot write %s", qPrintable(path));
        }
    }
    FxBuild build(const QString& name = "fx/fxdata.txt") const {
        return BuildFxDescription(QFile::encodeName(dir.filePath(name)).toStdString());
    }
};

// Lower-case pairs parted by spaces, so bytes 1 and 255 give "01 ff"; the expected columns must be
// written in just this form. No bytes give an empty text.
QByteArray Hex(const FxBytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())).toHex(' ');
}

// One line for the failure, if there is one, then one for each warning. The tests search this text
// for pieces such as "fxdata.txt:1: '3' is left out", so its form is part of what they check.
QString Messages(const FxBuild& build) {
    QString text;
    if (!build.fx) text += QString::fromStdString(build.fx.failure().where() + ": " + build.fx.failure().reason) + "\n";
    for (const Failure& warning : build.warnings)
        text += QString::fromStdString("warning " + warning.where() + ": " + warning.reason) + "\n";
    return text;
}

// A picture whose pixel (x, y) is `colour(x, y)` (0xAARRGGBB).
template <typename Colour>
QByteArray Png(int w, int h, Colour colour) {
    // ARGB32 keeps alpha and colours apart, not premultiplied, and PNG loses nothing: values one
    // step apart, such as alpha 0x40 and 0x41, reach the builder as given. The image starts
    // uninitialised, so the loops must set every pixel.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, colour(x, y));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A palette picture of one column, the indices as given, the palette only
// transparent black and white: the larger indices lie past it.
QByteArray PastPalettePng(const QList<uchar>& indices) {
    QImage image(1, static_cast<int>(indices.size()), QImage::Format_Indexed8);
    image.setColorTable({0x00000000u, 0xFFFFFFFFu});
    // Written straight into the row because setPixel refuses an index the colour table does not
    // hold, and such indices are the point of this picture.
    for (int y = 0; y < image.height(); ++y) image.scanLine(y)[0] = indices[y];
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // A PNG chunk has its length, four bytes with the high one first, just before its name. A
    // palette takes three bytes an entry, so two entries give 6. Were the palette written longer,
    // index 2 would lie inside it and the test would prove nothing. The test for less than 4 also
    // covers the -1 of a name not found.
    const qsizetype plte = bytes.indexOf("PLTE");
    if (plte < 4 || bytes.mid(plte - 4, 4) != QByteArray("\0\0\0\x06", 4)) qFatal("not a palette of two entries");
    return bytes;
}

}  // namespace

// Qt Test calls each _data slot first, then the slot of the same name once for every row. QFETCH
// finds a column by its name and type, so both must stay the same in the two slots.
class TestFxDescription : public QObject {
    Q_OBJECT
private slots:
    void constructs_data();
    void constructs();
    void images_data();
    void images();
    void headerLines();
    void saveSection();
    void whatRealGamesNeed();
    void mistakesStop_data();
    void mistakesStop();
    void leftOutWordsAreTold();
    void anyTextBuildsOrStops();
};

void TestFxDescription::constructs_data() {
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("uint8_t, the type kept over lines") << QByteArray("uint8_t 1 2\n3") << QByteArray("01 02 03");
    // Negatives are stored in two's complement at the type's width: -1 is ff, -128 is 80. The
    // range is that of signed and unsigned together, so 255 passes as well and gives the same byte
    // as -1.
    QTest::newRow("int8_t masks negatives") << QByteArray("int8_t -1 -128 255") << QByteArray("ff 80 ff");
    QTest::newRow("16 bits big-endian") << QByteArray("int16_t 0x1234 -2") << QByteArray("12 34 ff fe");
    QTest::newRow("24 bits") << QByteArray("uint24_t 0xABCDEF") << QByteArray("ab cd ef");
    QTest::newRow("32 bits") << QByteArray("int32_t -2, 0x01020304") << QByteArray("ff ff ff fe 01 02 03 04");
    QTest::newRow("types inside a line") << QByteArray("uint8_t 1 uint16_t 2") << QByteArray("01 00 02");
    // In order 5, 15, 31, 10 and 0: binary, octal, hexadecimal with a capital X, and an underscore
    // between digits.
    QTest::newRow("Python's numbers") << QByteArray("uint8_t 0b101 0o17 0X1f 1_0 0") << QByteArray("05 0f 1f 0a 00");
    // Only the type and the three numbers count; the qualifiers, the array's name and the
    // punctuation add no bytes.
    QTest::newRow("C array") << QByteArray("PROGMEM const uint8_t map[] = {\n\t1, 2,\n\t3 };")
                             << QByteArray("01 02 03");
    QTest::newRow("line comment") << QByteArray("uint8_t 1 // 2 3\n4") << QByteArray("01 04");
    QTest::newRow("block comment in a word") << QByteArray("uint8_t 1 /*2*/ 3") << QByteArray("01 03");
    QTest::newRow("block comment over lines") << QByteArray("uint8_t 1 /* 2\n 3 44*/ 5") << QByteArray("01 05");
    QTest::newRow("a free-standing */ ends no comment")
        << QByteArray("uint8_t 1 /* 2\n */ 3\n 44*/ 5") << QByteArray("01 05");
    QTest::newRow("string and its zero") << QByteArray("string 'Hi'") << QByteArray("48 69 00");
    // A tab, then A twice, as hexadecimal 41 and as octal 101, then a line feed and the closing
    // zero.
    QTest::newRow("String, escapes") << QByteArray("String 'a\\tb\\x41\\101\\n'") << QByteArray("61 09 62 41 41 0a 00");
    // An escape names a character, not a byte: \xe9 is U+00E9 and becomes the two bytes c3 a9, and
    // U+20AC becomes three.
    QTest::newRow("an escaped byte past ASCII in UTF-8")
        << QByteArray("string '\\xe9\\u20ac'") << QByteArray("c3 a9 e2 82 ac 00");
    QTest::newRow("uint8_t text has no zero") << QByteArray("uint8_t 'ab' 1") << QByteArray("61 62 01");
    // The text runs from the first single quote to the last, so the quotes, comma and space
    // between a and b are stored as characters and only one zero follows.
    QTest::newRow("one single-quoted run") << QByteArray("string 'a', 'b'") << QByteArray("61 27 2c 20 27 62 00");
    QTest::newRow("double-quoted with spaces") << QByteArray("string \"a b\"") << QByteArray("61 20 62 00");
    // One byte is written, so three of filler bring the offset to 4, where the 2 goes.
    QTest::newRow("align pads with 0xFF") << QByteArray("uint8_t 1 align 4 uint8_t 2") << QByteArray("01 ff ff ff 02");
    // After "align 2" pads offset 3 to 4, the word 4 is another alignment and not a value. Offset
    // 4 already meets it, so nothing is added.
    QTest::newRow("align stays the type") << QByteArray("uint8_t 1 2 3 align 2 4") << QByteArray("01 02 03 ff");
    // Five words give five bytes: names joined by an underscore are combined into one value.
    QTest::newRow("draw modes") << QByteArray(
                                       "uint8_t dbmNormal dbmBlack dbmMasked_dbmInvert dbmWhite_end "
                                       "dbmMasked_last")
                                << QByteArray("00 0d 12 41 90");
    // A label stands for its offset, not for the number stored there: a is 0 and b is 1, though
    // they hold 1 and 2. The type of the place where it is used sets the width, so b is 00 00 01
    // as uint24_t and 01 as uint8_t.
    QTest::newRow("labels as values") << QByteArray("uint8_t a = 1\nb=\n2\nuint24_t a b\nuint8_t b")
                                      << QByteArray("01 02 00 00 00 00 00 01 01");
    QTest::newRow("a number after image_t is 24 bits") << QByteArray("image_t 5") << QByteArray("00 00 05");
    QTest::newRow("raw_t") << QByteArray("raw_t \"raw.bin\"") << QByteArray("00 ff 7f");
    // The 2 comes from sub/a.txt and the 3 from b.txt, which names no type: uint8_t carries over
    // into the included file.
    QTest::newRow("include from the description's folder")
        << QByteArray("uint8_t 1\ninclude \"sub/a.txt\"\nuint8_t 4") << QByteArray("01 02 03 04");
    QTest::newRow("CR LF and CR") << QByteArray("uint8_t 1\r\n2\r3") << QByteArray("01 02 03");
}

void TestFxDescription::constructs() {
    QFETCH(QByteArray, description);
    QFETCH(QByteArray, bytes);
    // Every row gets the same extra files, whether it uses them or not. raw.bin needs its length
    // given, because its first byte is zero and would end a plain C string at once.
    const Folder folder({{"fx/fxdata.txt", description},
                         {"fx/raw.bin", QByteArray("\x00\xff\x7f", 3)},
                         // An include inside an included file is taken from the description's folder.
                         {"fx/sub/a.txt", "uint8_t 2 include 'b.txt'"},
                         {"fx/b.txt", "3"}});
    const FxBuild build = folder.build();
    QVERIFY2(build.fx.ok(), qPrintable(Messages(build)));
    QCOMPARE(Hex(build.fx->data), bytes);
    // No row has a savesection, so bytes here would mean that data went to the wrong area.
    QVERIFY(build.fx->save.empty());
}

void TestFxDescription::images_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QByteArray>("bytes");
    // Lit when green is above 64; red and blue do not count.
    const auto greens = [](int x, int y) {
        // Green is 255, 65, 64 and 0 in turn: the first two are lit, the last two are not. The
        // third has full red and blue, which would light it if they counted.
        static const unsigned kGreens[] = {0xFF00FF00u, 0xFF004100u, 0xFFFF40FFu, 0xFF000000u};
        // A byte holds eight rows of one column, the top row in the lowest bit. Column 0 is lit at
        // rows 0, 1, 4 and 5, which gives 33; column 1 at rows 0, 3, 4 and 7, which gives 99. Rows
        // 8 and 9 start a second page: both lit in column 0 give 03, only row 8 in column 1 gives
        // 01. Width 2 and height 10 come before them as 16-bit numbers.
        return kGreens[(x + y) % 4];
    };
    // 2 x 10: two pages, the rows past the height 0.
    QTest::newRow("pages") << "a.png" << Png(2, 10, greens) << QByteArray("00 02 00 0a 33 99 03 01");
    // 3 frames of 1 x 2 with 1 pixel around and between: x = 1, 3, 5.
    QTest::newRow("frames and spacing") << "s_1x2_1.png" << Png(7, 4, [](int x, int y) {
        // The size in the name is the frame's, and it is what the first four bytes hold, not the
        // picture's 7 x 4. The first frame is lit in its upper row (01), the second nowhere (00),
        // the third in its lower row (02).
        return (x == 1 && y == 1) || (x == 5 && y == 2) ? 0xFFFFFFFFu : 0xFF000000u;
    }) << QByteArray("00 01 00 02 01 00 02");
    // Opaque when alpha is above 64; a transparent pixel is unlit.
    QTest::newRow("mask") << "m.png" << Png(1, 3, [](int, int y) {
        // The third pixel is white but its alpha is 0x40, exactly 64, so it is neither lit nor
        // opaque. Rows 0 and 1 give 03 for the picture, and the mask byte after it is 03 too.
        return y == 0 ? 0xFFFFFFFFu : y == 1 ? 0x41FFFFFFu : 0x40FFFFFFu;
    }) << QByteArray("00 01 00 03 03 03");
    // As the builder's image library reads them: an index past the palette
    // is the grey of its level, opaque, so no mask.
    QTest::newRow("indices past the palette")
        << "p.png" << PastPalettePng({1, 2, 200, 1}) << QByteArray("00 01 00 04 0d");
    QTest::newRow("the first part is never the size")
        << "4x1.png" << Png(4, 1, [](int, int) { return 0xFFFFFFFFu; }) << QByteArray("00 04 00 01 01 01 01 01");
}

void TestFxDescription::images() {
    QFETCH(QString, name);
    QFETCH(QByteArray, picture);
    QFETCH(QByteArray, bytes);
    // The name is used both in the description and for the file, so that a size in it, as in
    // s_1x2_1.png, reaches the builder. The label is needed: an image without one stops the build.
    const Folder folder({{"fx/fxdata.txt", "image_t pic = \"" + name.toUtf8() + "\""}, {"fx/" + name, picture}});
    const FxBuild build = folder.build();
    QVERIFY2(build.fx.ok(), qPrintable(Messages(build)));
    QCOMPARE(Hex(build.fx->data), bytes);
}

void TestFxDescription::headerLines() {
    // Two lit pixels side by side: as a_1x1.png they are two frames of 1 x 1, as b.png one picture
    // of 2 x 1.
    const QByteArray one = Png(2, 1, [](int, int) { return 0xFFFFFFFFu; });
    const Folder folder({{"fx/fxdata.txt",
                          "uint8_t first = 1\n"
                          "namespace Art\n"
                          "image_t TILES = \"a_1x1.png\" sprite_sheet = \"a_1x1.png\" heroPic = "
                          "\"a_1x1.png\" single = \"b.png\"\n"
                          "namespace_end\n"},
                         {"fx/a_1x1.png", one},
                         {"fx/b.png", one}});
    const FxBuild build = folder.build();
    QVERIFY2(build.fx.ok(), qPrintable(Messages(build)));
    // The first value takes one byte, so TILES starts at 1. Each two-frame image takes four bytes
    // of size and one for each frame, six in all, which puts the next ones at 7, 0x0D and 0x13.
    // The style of the label sets that of the added names, as in TILES_WIDTH, sprite_sheet_width
    // and heroPicWidth. The last image has a single frame and gets no line for a count. The text
    // is compared whole, so spaces and blank lines matter.
    QCOMPARE(QString::fromStdString(build.fx->body), QString("constexpr uint24_t first = 0x000000;\n"
                                                             "namespace Art\n{\n"
                                                             "  constexpr uint24_t TILES = 0x000001;\n"
                                                             "  constexpr uint16_t TILES_WIDTH  = 1;\n"
                                                             "  constexpr uint16_t TILESHEIGHT  = 1;\n"
                                                             "  constexpr uint8_t  TILES_FRAMES = 2;\n\n"
                                                             "  constexpr uint24_t sprite_sheet = 0x000007;\n"
                                                             "  constexpr uint16_t sprite_sheet_width  = 1;\n"
                                                             "  constexpr uint16_t sprite_sheet_height = 1;\n"
                                                             "  constexpr uint8_t  sprite_sheet_frames = 2;\n\n"
                                                             "  constexpr uint24_t heroPic = 0x00000D;\n"
                                                             "  constexpr uint16_t heroPicWidth  = 1;\n"
                                                             "  constexpr uint16_t heroPicHeight = 1;\n"
                                                             "  constexpr uint8_t  heroPicFrames = 2;\n\n"
                                                             "  constexpr uint24_t single = 0x000013;\n"
                                                             "  constexpr uint16_t singleWidth  = 2;\n"
                                                             "  constexpr uint16_t singleHeight = 1;\n\n"
                                                             "}\n\n"));
}

void TestFxDescription::saveSection() {
    // Labels after savesection still count from the data's start.
    const Folder folder({{"fx/fxdata.txt", "uint8_t 1 2 3\nsavesection\nuint16_t saved = 0x0102"}});
    const FxBuild build = folder.build();
    QVERIFY2(build.fx.ok(), qPrintable(Messages(build)));
    QCOMPARE(Hex(build.fx->data), QByteArray("01 02 03"));
    QCOMPARE(Hex(build.fx->save), QByteArray("01 02"));
    // Three data bytes come before it, so the label is 3 although it is the first thing in the
    // save area.
    QCOMPARE(build.fx->body, std::string("constexpr uint24_t saved = 0x000003;\n"));
    // One data page, and the save area a whole 4 KB block at the chip's end.
    QCOMPARE(FxDataPages(*build.fx), std::size_t{1});
    // 4096 bytes in pages of 256 make 16, however few bytes are saved.
    QCOMPARE(FxSavePages(*build.fx), std::size_t{16});
    // The chip has 0x10000 pages. The save area takes the last 16, from 0xfff0, and the one data
    // page lies right before it at 0xffef. The byte counts are the real ones, 3 and 2, without
    // filler.
    const std::string header = FxHeaderText(*build.fx, "test");
    QVERIFY(header.find("constexpr uint16_t FX_DATA_PAGE  = 0xffef;\nconstexpr uint24_t FX_DATA_BYTES = 3;\n\n"
                        "constexpr uint16_t FX_SAVE_PAGE  = 0xfff0;\nconstexpr uint24_t FX_SAVE_BYTES = 2;\n\n") !=
            std::string::npos);
    // Both areas are filled up with 0xFF: the data to one page, the save area to its 4 KB block.
    // So index 3 is the first filler after the data, index 256 the first saved byte, and the last
    // byte is filler again.
    const FxBytes development = FxDevelopmentFile(*build.fx);
    QCOMPARE(development.size(), std::size_t{256 + 4096});
    QCOMPARE(development[3], std::uint8_t{0xFF});
    QCOMPARE(development[256], std::uint8_t{0x01});
    QCOMPARE(development.back(), std::uint8_t{0xFF});
}

void TestFxDescription::whatRealGamesNeed() {
    // Names spelt in another case, paths out of the folder, C-style namespaces.
    const Folder folder({{"fx/fxdata.txt",
                          "namespace Game {\nimage_t Logo = \"..\\Images/LOGO.png\"\n};\n"
                          "uint8_t last =.\n"},
                         {"images/logo.png", Png(1, 1, [](int, int) { return 0xFFFFFFFFu; })}});
    const FxBuild build = folder.build();
    QVERIFY2(build.fx.ok(), qPrintable(Messages(build)));
    // Two bytes of width, two of height and one lit column. The "=." after last adds nothing, so
    // the label stands at the end of the data, offset 5.
    QCOMPARE(Hex(build.fx->data), QByteArray("00 01 00 01 01"));
    // The build succeeds and these remarks come as warnings, with the path both as written and as
    // found.
    const QString messages = Messages(build);
    QVERIFY2(messages.contains("..\\Images/LOGO.png is found as ../images/logo.png"), qPrintable(messages));
    // The builder closes no namespace at "};": the header says so.
    QVERIFY2(messages.contains("namespace Game has no namespace_end"), qPrintable(messages));
    QVERIFY(build.fx->body.find("namespace Game\n{\n  constexpr uint24_t Logo = 0x000000;\n") != std::string::npos);
    // Still indented, because the namespace is open at this point although "};" came before it.
    QVERIFY(build.fx->body.find("  constexpr uint24_t last = 0x000005;\n") != std::string::npos);
}

// The line counts from 1 and is where the mistake stands. The reason is only a piece that the
// message must contain.
void TestFxDescription::mistakesStop_data() {
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    // The line is the one where the comment opens, not the end of the file where the lack is
    // noticed.
    QTest::newRow("a block comment never closed")
        << QByteArray("uint8_t 1\n/* open\n 2") << "fxdata.txt" << 2 << "never closed";
    QTest::newRow("closed only by a free-standing */")
        << QByteArray("/* a\n */\nuint8_t 1") << "fxdata.txt" << 1 << "the '*/' at";
    QTest::newRow("no known symbol") << QByteArray("uint8_t\n nothing") << "fxdata.txt" << 2
                                     << "Undefined symbol: nothing";
    QTest::newRow("used before defined") << QByteArray("uint24_t later\nlater = 1") << "fxdata.txt" << 1
                                         << "later is used before it is defined (at line 2)";
    QTest::newRow("an include that is not there")
        << QByteArray("\ninclude 'none.txt'") << "fxdata.txt" << 2 << "none.txt: no such file";
    QTest::newRow("in the included file") << QByteArray("include 'bad.txt'") << "bad.txt" << 2 << "cannot read";
    QTest::newRow("an image that is not one")
        << QByteArray("image_t x = 'bad.txt'") << "fxdata.txt" << 1 << "bad.txt: not a picture";
    QTest::newRow("too large for uint8_t")
        << QByteArray("uint8_t 256") << "fxdata.txt" << 1 << "256 does not fit in 1 byte";
    QTest::newRow("too small for int16_t")
        << QByteArray("int16_t -32769") << "fxdata.txt" << 1 << "does not fit in 2 bytes";
    QTest::newRow("an offset too large") << QByteArray("uint8_t 1 align 256\nuint8_t far = 0\nuint8_t far")
                                         << "fxdata.txt" << 3 << "does not fit in 1 byte";
    // The 16 x 16 picture that mistakesStop() writes holds 256 frames of 1 x 1, one more than a
    // uint8_t can count.
    QTest::newRow("256 frames for a uint8_t count")
        << QByteArray("image_t many_frames = 'f_1x1.png'") << "fxdata.txt" << 1 << "256 frames";
    QTest::newRow("a value before any type") << QByteArray("5") << "fxdata.txt" << 1 << "before any type";
    // As in Python, a decimal number may not begin with a zero; 0 alone is allowed, as the rows of
    // constructs show.
    QTest::newRow("not a number") << QByteArray("uint8_t 08") << "fxdata.txt" << 1 << "'08' is not a number";
    // Text is accepted after uint8_t, one byte for each character, but not after the wider type.
    QTest::newRow("a string for a number type") << QByteArray("uint16_t 'ab'") << "fxdata.txt" << 1 << "a string where";
    // A label becomes the name of a C++ constant in the header, where a minus sign cannot stand.
    QTest::newRow("a bad label") << QByteArray("uint8_t a-b = 1") << "fxdata.txt" << 1 << "'a-b' is no name";
    QTest::newRow("an image without a label")
        << QByteArray("image_t 'f_1x1.png'") << "fxdata.txt" << 1 << "needs a label";
    QTest::newRow("an include of itself")
        << QByteArray("include 'fxdata.txt'") << "fxdata.txt" << 1 << "includes itself";
}

void TestFxDescription::mistakesStop() {
    QFETCH(QByteArray, description);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, reason);
    // bad.txt serves twice: its second line is no valid word when it is included, and the whole is
    // no picture when it is named as an image.
    const Folder folder({{"fx/fxdata.txt", description},
                         {"fx/bad.txt", "uint8_t 1\n!"},
                         {"fx/f_1x1.png", Png(16, 16, [](int, int) { return 0xFF000000u; })}});
    const FxBuild build = folder.build();
    QVERIFY(!build.fx);
    // The full path changes with each temporary folder, so only its end is compared; the slash
    // makes sure that the whole file name matches.
    QVERIFY2(QString::fromStdString(build.fx.failure().what).endsWith("/" + file), build.fx.failure().what.c_str());
    QCOMPARE(build.fx.failure().line, line);
    QVERIFY2(QString::fromStdString(build.fx.failure().reason).contains(reason), build.fx.failure().reason.c_str());
}

void TestFxDescription::leftOutWordsAreTold() {
    // The builder drops the line's last word after NAME=value, and what follows "*/" in a word.
    const Folder folder({{"fx/fxdata.txt", "uint8_t a=1 2 3\nuint8_t /*x*/4 5\n"}});
    const FxBuild build = folder.build();
    QVERIFY2(build.fx.ok(), qPrintable(Messages(build)));
    QCOMPARE(Hex(build.fx->data), QByteArray("01 02 05"));
    const QString messages = Messages(build);
    QVERIFY2(messages.contains("fxdata.txt:1: '3' is left out"), qPrintable(messages));
    QVERIFY2(messages.contains("fxdata.txt:2: '4' after '*/' is left out"), qPrintable(messages));
}

// Words of the language and its mistakes thrown together: every description
// builds or stops at a line, nothing else.
void TestFxDescription::anyTextBuildsOrStops() {
    const char* const kWords[] = {"uint8_t",
                                  "int24_t",
                                  "uint32_t",
                                  "align",
                                  "image_t",
                                  "raw_t",
                                  "string",
                                  "include",
                                  "namespace",
                                  "namespace_end",
                                  "savesection",
                                  "=",
                                  "a=",
                                  "a",
                                  "b =",
                                  "dbmMasked_end",
                                  "0x1F",
                                  "-7",
                                  "99999999999999",
                                  "1_",
                                  "'x",
                                  "'a\\x4'",
                                  "\"q r\"",
                                  "\"p.png\"",
                                  "'self.txt'",
                                  "/*",
                                  "*/",
                                  "ab*/",
                                  "//",
                                  "{",
                                  "};",
                                  "\t\tx",
                                  "[]",
                                  ".",
                                  ",",
                                  "0b2",
                                  "\\",
                                  "'\\N{A}'",
                                  "'\\ud800'",
                                  "\r"};
    // A fixed start makes every run of the test try the same descriptions, so a failure can be
    // repeated. It must not be zero: the shifts and XORs below would then give zero for ever.
    std::uint32_t state = 0x2545F491u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int run = 0; run < 100; ++run) {
        QByteArray text;
        // From 0 to 39 words, so an empty description can occur too. The count is drawn once,
        // before the loop; in the condition it would be drawn anew for each word.
        for (int word = 0, words = static_cast<int>(next() % 40); word < words; ++word) {
            text += kWords[next() % std::size(kWords)];
            // About one word in five ends its line, so words also meet on one line, where types,
            // comments and quotes act on what follows.
            text += next() % 5 == 0 ? "\n" : " ";
        }
        // self.txt holds the same text as the description, so an include of it can lead to itself
        // again and has to end in a failure, not in endless reading. The middle column of the
        // picture is nearly transparent, which brings in the mask as well.
        const Folder folder({{"fx/fxdata.txt", text},
                             {"fx/self.txt", text},
                             {"fx/p.png", Png(3, 3, [](int x, int) { return x == 1 ? 0x10FFFFFFu : 0xFF000000u; })}});
        const FxBuild build = folder.build();
        // Either outcome is right, but a failure must have a line. The description itself is the
        // message, so that the case can be tried alone. A crash or a hang in build() would show
        // here too.
        if (!build.fx) QVERIFY2(build.fx.failure().line > 0, text.constData());
    }
}

// QImage works without a window system, so an application without a GUI is enough and the tests
// need no display. The moc file has to be included after the class, because Q_OBJECT is used in a
// .cpp file.
QTEST_GUILESS_MAIN(TestFxDescription)
#include "test_fx_description.moc"
