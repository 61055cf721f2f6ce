// The C array text: layout of every option, array names, batches.
#include <QTest>
#include <initializer_list>

#include "PatternRecord.h"
#include "bitmap/FileList.h"
#include "codec/ArrayName.h"
#include "codec/Generator.h"

using namespace dw;

// Turns small hand-made records into C array text and compares the result byte for byte with text
// spelt out here or built by two layout helpers. Most tests go through Generate(), which wraps one
// record as a picture entry and calls the generator with the default output settings; batch tests
// pass their own slots and file list. Names are tested in stages: the bare name from a path, the
// valid and unique names of a batch, and their place in the declaration. Slots and file list
// entries belong together by position, and a slot without a bitmap writes nothing.
Q_DECLARE_METATYPE(dw::CodeOptions)
Q_DECLARE_METATYPE(dw::ImageSlots)

namespace {

// The declaration expected under the placeholder name. The helpers add the space that follows it.
const QByteArray kDecl = "PROGMEM const unsigned char Bmp[] =";

// Builds the record byte by byte, so zeros are kept; a string made from a literal would end at the
// first one. The first two values are width and height.
std::string RecordOfValues(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// The length is taken from the string, so zero bytes inside a record survive.
QByteArray Q(const std::string& s) { return QByteArray::fromStdString(s); }

CodeOptions Options(bool binary, bool size, bool wrap) {
    CodeOptions o;
    o.binary = binary;
    o.size = size;
    o.wrap = wrap;
    return o;
}

const CodeOptions kHexOneLine = Options(false, false, false);
// The first format, the default: the record as it is.
const OutputSettings kGamebuino;

// One array as it reads with wrap on: each line indented, "};" alone at the end.
QByteArray WrappedArray(const QByteArray& declaration, const QByteArrayList& lines) {
    // The generated text has a space after the declaration and after "};", and starts and ends
    // with CR LF. The lines are passed with their closing comma, which the last one has too.
    QByteArray out = "\r\n" + declaration + " \r\n{\r\n";
    for (const QByteArray& line : lines) out += "  " + line + "\r\n";
    return out + "}; \r\n";
}

// Here the values are passed without a comma at the end, unlike the lines of WrappedArray().
QByteArray OneLineArray(const QByteArray& declaration, const QByteArray& values) {
    return "\r\n" + declaration + " { " + values + " }; \r\n";
}

QByteArray Repeat(const QByteArray& piece, int times) { return piece.repeated(times); }

// TypedEntry() keeps the record as typed when its bytes differ from those of its pixels, which
// lets the tests pass records with too many or too few bytes. The default file list names the
// array Bmp, so the declaration comes out unchanged.
QByteArray Generate(const std::string& record, const CodeOptions& options, const std::string& fileList = "Bmp\r",
                    const std::string& definition = kDefaultDefinition) {
    return Q(GenerateCodeText({test::TypedEntry(record)}, fileList, definition, options, kGamebuino));
}

std::string AllBlack255() {
    std::string record = RecordOfValues({255, 255});
    // 255 pixels are 31 full bytes and 7 bits, so a row ends in 0xFE with its one padding bit
    // clear.
    for (int r = 0; r < 255; ++r) record += std::string(31, '\xFF') + "\xFE";
    return record;
}

}  // namespace

class TestGenerator : public QObject {
    Q_OBJECT
private slots:
    void workedExample_data();
    void workedExample();
    void tableShape_data();
    void tableShape();
    void largestBitmap();
    void arrayName_data();
    void arrayName();
    void arrayNamesOfABatch_data();
    void arrayNamesOfABatch();
    void repeatedNameSkipsTheFailedPicture();
    void everyFormatNamesItsArraysAlike_data();
    void everyFormatNamesItsArraysAlike();
    void declaration_data();
    void declaration();
    void batchSkipsTheFailedPicture();
    void slotsWithoutBitmapWriteNothing_data();
    void slotsWithoutBitmapWriteNothing();
    void arraysStopAtTheShorterOfEntriesAndSlots();
    void bitmapWhoseSizeReadsKoIsWritten();
    void arduboyLayoutWritesTheTurnedSize();
};

// The 3 x 2 record 3, 2, 0xA0, 0x40 under the placeholder name, spelt out in full.
void TestGenerator::workedExample_data() {
    QTest::addColumn<CodeOptions>("options");
    QTest::addColumn<QByteArray>("code");

    // Width 3 takes one byte a row, with the leftmost pixel in the top bit: 0xA0 is 1,0,1 and 0x40
    // is 0,1,0.
    QTest::newRow("hex") << Options(false, false, false)
                         << QByteArray("\r\nPROGMEM const unsigned char Bmp[] = { 0xA0,0x40 }; \r\n");
    // The size is written in decimal, also where the data is hex or binary.
    QTest::newRow("hex size") << Options(false, true, false)
                              << QByteArray("\r\nPROGMEM const unsigned char Bmp[] = { 3,2,0xA0,0x40 }; \r\n");
    // With wrap on, each row of the picture has its own line, and the last value keeps its comma.
    QTest::newRow("hex wrap") << Options(false, false, true)
                              << QByteArray(
                                     "\r\nPROGMEM const unsigned char Bmp[] = \r\n{\r\n"
                                     "  0xA0,\r\n  0x40,\r\n}; \r\n");
    QTest::newRow("hex size wrap") << Options(false, true, true)
                                   << QByteArray(
                                          "\r\nPROGMEM const unsigned char Bmp[] = \r\n{\r\n"
                                          "  3,2,\r\n  0xA0,\r\n  0x40,\r\n}; \r\n");
    QTest::newRow("binary") << Options(true, false, false)
                            << QByteArray("\r\nPROGMEM const unsigned char Bmp[] = { B10100000,B01000000 }; \r\n");
    QTest::newRow("binary size") << Options(true, true, false)
                                 << QByteArray(
                                        "\r\nPROGMEM const unsigned char Bmp[] = { 3,2,B10100000,B01000000 }; \r\n");
    QTest::newRow("binary wrap") << Options(true, false, true)
                                 << QByteArray(
                                        "\r\nPROGMEM const unsigned char Bmp[] = \r\n{\r\n"
                                        "  B10100000,\r\n  B01000000,\r\n}; \r\n");
    QTest::newRow("binary size wrap") << Options(true, true, true)
                                      << QByteArray(
                                             "\r\nPROGMEM const unsigned char Bmp[] = \r\n{\r\n"
                                             "  3,2,\r\n  B10100000,\r\n  B01000000,\r\n}; \r\n");
}

void TestGenerator::workedExample() {
    QFETCH(CodeOptions, options);
    QFETCH(QByteArray, code);
    QCOMPARE(Generate(RecordOfValues({3, 2, 0xA0, 0x40}), options), code);
}

void TestGenerator::tableShape_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<CodeOptions>("options");
    QTest::addColumn<QByteArray>("code");

    // Nine pixels need two bytes: 0xFF holds the first eight and the top bit of 0x80 the ninth.
    const QByteArray nine = Q(RecordOfValues({9, 2, 0xFF, 0x80, 0x00, 0x00}));
    QTest::newRow("width 9 binary: two values a row")
        << nine << Options(true, false, true) << WrappedArray(kDecl, {"B11111111,B10000000,", "B00000000,B00000000,"});
    QTest::newRow("width 9 hex: the same bytes")
        << nine << Options(false, false, true) << WrappedArray(kDecl, {"0xFF,0x80,", "0x00,0x00,"});

    // 10 has to come out as 0x0A and as B00001010, padded to the full number of digits.
    const QByteArray values = Q(RecordOfValues({24, 1, 0, 10, 255}));
    QTest::newRow("bytes 0, 10, 255 hex") << values << kHexOneLine << OneLineArray(kDecl, "0x00,0x0A,0xFF");
    QTest::newRow("bytes 0, 10, 255 binary")
        << values << Options(true, false, false) << OneLineArray(kDecl, "B00000000,B00001010,B11111111");

    // Records with the wrong number of data bytes come from typed code.
    const QByteArray surplus = Q(RecordOfValues({16, 1, 0x01, 0x02, 0x03}));
    // A width of 16 means two bytes a row, so the third byte goes on a line of its own although
    // the height is 1.
    QTest::newRow("surplus hex: every stored byte, a row's worth a line")
        << surplus << Options(false, true, true) << WrappedArray(kDecl, {"16,1,", "0x01,0x02,", "0x03,"});
    QTest::newRow("surplus hex one line") << surplus << kHexOneLine << OneLineArray(kDecl, "0x01,0x02,0x03");
    // Binary output follows the rows of the picture, so the byte beyond the single row is left
    // out.
    QTest::newRow("surplus binary: H rows only")
        << surplus << Options(true, true, true) << WrappedArray(kDecl, {"16,1,", "B00000001,B00000010,"});

    // 16 x 2 needs four data bytes, and one is stored.
    const QByteArray missing = Q(RecordOfValues({16, 2, 0xFF}));
    QTest::newRow("missing hex: only the stored bytes")
        << missing << Options(false, false, true) << WrappedArray(kDecl, {"0xFF,"});
    // Binary output writes both rows in full, with zeros for the three bytes that are not stored.
    QTest::newRow("missing binary: completed white")
        << missing << Options(true, false, true)
        << WrappedArray(kDecl, {"B11111111,B00000000,", "B00000000,B00000000,"});
    QTest::newRow("no data bytes hex: size line ends the table")
        << Q(RecordOfValues({3, 2})) << Options(false, true, true) << WrappedArray(kDecl, {"3,2,"});
    // Without data the size ends the list, and no comma may follow it.
    QTest::newRow("no data bytes hex one line")
        << Q(RecordOfValues({3, 2})) << Options(false, true, false) << OneLineArray(kDecl, "3,2");
}

void TestGenerator::tableShape() {
    QFETCH(QByteArray, record);
    QFETCH(CodeOptions, options);
    QFETCH(QByteArray, code);
    // The column holds a QByteArray, which Qt Test can store without a declaration of its own, and
    // it is turned back into a string here.
    QCOMPARE(Generate(record.toStdString(), options), code);
}

void TestGenerator::largestBitmap() {
    // 255 is the largest size that fits the record's one-byte width and height.
    const std::string record = AllBlack255();
    QByteArrayList hexLines{"255,255,"}, binaryLines{"255,255,"};
    // Each row gives 32 values: 31 times 0xFF and then 0xFE.
    for (int r = 0; r < 255; ++r) {
        hexLines << Repeat("0xFF,", 31) + "0xFE,";
        binaryLines << Repeat("B11111111,", 31) + "B11111110,";
    }
    QCOMPARE(Generate(record, Options(false, true, true)), WrappedArray(kDecl, hexLines));
    QCOMPARE(Generate(record, Options(true, true, true)), WrappedArray(kDecl, binaryLines));
    const QByteArray oneLine = Generate(record, Options(false, true, false));
    // On one line only the count and the end are checked. The size reads 255,255 in decimal and
    // adds nothing to the count of 0xFF.
    QCOMPARE(oneLine.count("0xFF,"), 255 * 31);
    QVERIFY(oneLine.endsWith("0xFE }; \r\n"));
}

void TestGenerator::arrayName_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("name");

    // Both kinds of slash end a folder, the extension goes with the last dot, and blanks and
    // hyphens are dropped rather than replaced.
    QTest::newRow("blank and hyphen") << QByteArray("C:\\pics\\my sprite-1.png") << QByteArray("mysprite1");
    QTest::newRow("dots in folder and name") << QByteArray("C:\\a.b\\logo.final.bmp") << QByteArray("logofinal");
    // MakeArrayName() does not make the name a valid identifier; that is left to ArrayNames, which
    // turns this same path into _1.
    QTest::newRow("leading digit stays") << QByteArray("D:\\(1).png") << QByteArray("1");
    QTest::newRow("placeholder") << QByteArray("Bmp") << QByteArray("Bmp");
    QTest::newRow("slash path with UTF-8") << QByteArray("/home/zoë/Bilder/größe (2).png") << QByteArray("größe2");
    // The dot belongs to a folder, so it must not be taken for the start of an extension.
    QTest::newRow("dotted folder, no extension") << QByteArray("/srv/v1.2/title") << QByteArray("title");
    QTest::newRow("mixed separators") << QByteArray("C:/games\\art/boss_01.gif") << QByteArray("boss_01");
    QTest::newRow("every listed character dropped") << QByteArray("/x/a ~&#,'-.!%$+=()[]{}b.png") << QByteArray("ab");
    QTest::newRow("only listed characters: empty") << QByteArray("/x/(-) [+].png") << QByteArray("");
    // The name starts with its only dot, so all of it counts as the extension and nothing is left.
    QTest::newRow("hidden file: empty") << QByteArray("/home/u/.png") << QByteArray("");
}

void TestGenerator::arrayName() {
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, name);
    QCOMPARE(Q(MakeArrayName(entry.toStdString())), name);
}

void TestGenerator::arrayNamesOfABatch_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("names");

    const auto row = [](const char* name, const QStringList& entries, const QStringList& names) {
        QTest::newRow(name) << entries << names;
    };
    row("already valid: kept", {"/p/my-sprite.png", "/p/boss_01.gif", "C:\\pics\\my sprite-1.png", "Bmp"},
        {"mysprite", "boss_01", "mysprite1", "Bmp"});
    // A digit cannot open an identifier, so an underscore goes in front.
    row("leading digit", {"/p/1up.png", "D:\\(1).png"}, {"_1up", "_1"});
    row("spaces and hyphen dropped first", {"/p/9 patch-1.png"}, {"_9patch1"});
    // A keyword gets an underscore at the end, and C and C++ keywords both count, since the header
    // may be included from either language.
    row("C keyword", {"/p/int.png", "/p/while.bmp", "/p/_Bool.png"}, {"int_", "while_", "_Bool_"});
    row("C++ keyword", {"/p/class.png", "/p/new.png", "/p/char8_t.png", "/p/co_await.png"},
        {"class_", "new_", "char8_t_", "co_await_"});
    row("keyword in other case is a name", {"/p/Int.png", "/p/integer.png"}, {"Int", "integer"});
    // Counted in letters, not in bytes: the two characters of the last name take six bytes in
    // UTF-8 and still give two underscores.
    row("letter beyond ASCII: one _ each", {"/p/Héros.png", "/p/größe (2).png", "/p/日本.png"},
        {"H_ros", "gr__e2", "__"});
    // Characters outside the list of dropped ones become an underscore each, so "a;b@c" gives
    // a_b_c while a hyphen would vanish.
    row("other characters", {"/p/a;b@c.png", "/p/tab\tname.png"}, {"a_b_c", "tab_name"});
    // The fallback name takes part in the numbering like any other, so the second one becomes
    // Bmp_2.
    row("nothing left: the declaration's own name", {"/p/(-).png", "/p/.png"}, {"Bmp", "Bmp_2"});
    row("same file name in two folders", {"a/ball.png", "b/ball.png", "c/ball.bmp"}, {"ball", "ball_2", "ball_3"});
    // ball_2 already belongs to the second file, so the number goes up until a name is free.
    row("numbered name already taken", {"/p/ball.png", "/p/ball_2.png", "/q/ball.png"}, {"ball", "ball_2", "ball_3"});
    // Names are given in order without looking ahead: the second ball takes ball_2, and the file
    // really called ball_2 has to become ball_2_2.
    row("taken by a later file", {"/p/ball.png", "/q/ball.png", "/p/ball_2.png"}, {"ball", "ball_2", "ball_2_2"});
    // Names are compared after mending: 1up has become _1up by the time the second file asks for
    // that name.
    row("names that differ only once mended", {"/p/1up.png", "/p/_1up.png"}, {"_1up", "_1up_2"});
}

void TestGenerator::arrayNamesOfABatch() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, names);
    // One object serves the whole row, because it remembers the names already given; a new one for
    // each entry would never number anything.
    ArrayNames batch;
    QStringList given;
    for (const QString& entry : entries) given << QString::fromStdString(batch.next(entry.toStdString()));
    QCOMPARE(given, names);
}

// Only arrays written take a name: the third picture does not become ball_3.
void TestGenerator::repeatedNameSkipsTheFailedPicture() {
    // The failed picture sits between the two good ones, so the last would be ball_3 if the
    // failure used up a name.
    const ImageSlots images{test::TypedEntry(RecordOfValues({1, 1, 0x80})), PictureEntry::failed({kBadImage, {}}),
                            test::TypedEntry(RecordOfValues({1, 1, 0x00}))};
    QCOMPARE(Q(GenerateCodeText(images, "a/ball.png\rb/ball.png\rc/ball.png\r", "Bmp[] =", kHexOneLine, kGamebuino)),
             OneLineArray("ball[] =", "0x80") + OneLineArray("ball_2[] =", "0x00"));
}

void TestGenerator::everyFormatNamesItsArraysAlike_data() {
    QTest::addColumn<int>("format");
    // The column is an int, so the enum values are cast here and cast back in the test; the row is
    // named by the number.
    for (const OutputFormat format : {OutputFormat::Gamebuino, OutputFormat::Arduboy, OutputFormat::Arduboy2,
                                      OutputFormat::Adafruit, OutputFormat::Xbm, OutputFormat::Ssd1306})
        QTest::newRow(std::to_string(static_cast<int>(format)).c_str()) << static_cast<int>(format);
}

void TestGenerator::everyFormatNamesItsArraysAlike() {
    QFETCH(int, format);
    OutputSettings output;
    output.format = static_cast<OutputFormat>(format);
    const PictureEntry bitmap = test::TypedEntry(RecordOfValues({1, 1, 0x80}));
    // Three entries cover a mended digit, a repeated name and a keyword in a single call.
    const QByteArray code = Q(GenerateCodeText({bitmap, bitmap, bitmap}, "a/1up.png\rb/1up.png\rc/int.png\r",
                                               "Bmp[] =", kHexOneLine, output));
    // The formats write different values, so only the text around the names is compared. The line
    // break before and the brackets after make sure that the whole name matches.
    QVERIFY2(code.contains("\r\n_1up[] = {") && code.contains("\r\n_1up_2[] = {") && code.contains("\r\nint_[] = {"),
             code.constData());
}

void TestGenerator::declaration_data() {
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("named after the file")
        << kDecl << QByteArray("/p/hero.png") << QByteArray("PROGMEM const unsigned char hero[] =");
    // With nothing left of the file name, Bmp stays in the declaration.
    QTest::newRow("empty name: the declaration as typed")
        << kDecl << QByteArray("C:\\pics\\(-).png") << QByteArray("PROGMEM const unsigned char Bmp[] =");
    QTest::newRow("without Bmp: unchanged")
        << QByteArray("const uint8_t sprite[] PROGMEM =") << QByteArray("/p/hero.png")
        << QByteArray("const uint8_t sprite[] PROGMEM =");
    // The placeholder is matched with its capital letter, so bmp is ordinary text.
    QTest::newRow("bmp only: unchanged") << QByteArray("const char bmp[] =") << QByteArray("/p/hero.png")
                                         << QByteArray("const char bmp[] =");
    // Each Bmp in the definition is replaced, even one inside a comment.
    QTest::newRow("Bmp twice") << QByteArray("const char Bmp[] = /* Bmp */") << QByteArray("/p/hero.png")
                               << QByteArray("const char hero[] = /* hero */");
    QTest::newRow("Bmp twice adjacent") << QByteArray("BmpBmp") << QByteArray("/p/ab.png") << QByteArray("abab");
    // The inserted name holds the placeholder itself. Replacing has to go on after the inserted
    // text, or Bmp2 would become Bmp22.
    QTest::newRow("name holding Bmp is not replaced again")
        << kDecl << QByteArray("/p/Bmp2.png") << QByteArray("PROGMEM const unsigned char Bmp2[] =");
}

void TestGenerator::declaration() {
    QFETCH(QByteArray, definition);
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, written);
    // An entry in the file list ends with a carriage return, the last one included.
    const std::string fileList = entry.toStdString() + "\r";
    QCOMPARE(Generate(RecordOfValues({3, 2, 0xA0, 0x40}), kHexOneLine, fileList, definition.toStdString()),
             OneLineArray(written, "0xA0,0x40"));
}

void TestGenerator::batchSkipsTheFailedPicture() {
    // The failed slot keeps its place, so that the third picture is still paired with third.png
    // and not with second.png.
    const ImageSlots images{test::TypedEntry(RecordOfValues({3, 2, 0xA0, 0x40})), PictureEntry::failed({kBadImage, {}}),
                            test::TypedEntry(RecordOfValues({1, 1, 0x80}))};
    const std::string fileList = "/p/first.png\r/p/second.png\r/p/third.png\r";
    QCOMPARE(Q(GenerateCodeText(images, fileList, kDefaultDefinition, Options(false, true, true), kGamebuino)),
             QByteArray("\r\nPROGMEM const unsigned char first[] = \r\n{\r\n  3,2,\r\n  0xA0,\r\n  0x40,\r\n}; \r\n"
                        "\r\nPROGMEM const unsigned char third[] = \r\n{\r\n  1,1,\r\n  0x80,\r\n}; \r\n"));
    // Each array begins and ends with CR LF, so a blank line separates two of them without any
    // extra separator.
    QCOMPARE(Q(GenerateCodeText(images, fileList, kDefaultDefinition, kHexOneLine, kGamebuino)),
             QByteArray("\r\nPROGMEM const unsigned char first[] = { 0xA0,0x40 }; \r\n"
                        "\r\nPROGMEM const unsigned char third[] = { 0x80 }; \r\n"));
}

void TestGenerator::slotsWithoutBitmapWriteNothing_data() {
    QTest::addColumn<ImageSlots>("images");
    // Three different errors give the same outcome: none of them leaves text in the output.
    QTest::newRow("every picture failed")
        << ImageSlots{PictureEntry::failed({kBadImage, {}}), PictureEntry::failed({kTooLarge, {}}),
                      PictureEntry::failed({kCancelled, {}})};
    QTest::newRow("not yet processed") << ImageSlots{PictureEntry{}, PictureEntry{}, PictureEntry{}};
    // Here the file list still has three entries, so names alone must not produce arrays.
    QTest::newRow("no slots") << ImageSlots{};
}

void TestGenerator::slotsWithoutBitmapWriteNothing() {
    QFETCH(ImageSlots, images);
    // The output has to be completely empty, without stray line breaks for the skipped slots.
    QCOMPARE(Q(GenerateCodeText(images, "/p/a.png\r/p/b.png\r/p/c.png\r", kDefaultDefinition, kHexOneLine, kGamebuino)),
             QByteArray());
}

void TestGenerator::arraysStopAtTheShorterOfEntriesAndSlots() {
    const ImageSlots two{test::TypedEntry(RecordOfValues({1, 1, 0x80})),
                         test::TypedEntry(RecordOfValues({1, 1, 0x00}))};
    // The second picture has no entry to take a name from, so it is left out.
    QCOMPARE(Q(GenerateCodeText(two, "/p/a.png\r", kDefaultDefinition, kHexOneLine, kGamebuino)),
             OneLineArray("PROGMEM const unsigned char a[] =", "0x80"));
    // The reverse case: an entry without a slot is ignored, and the result is the same single
    // array.
    QCOMPARE(Q(GenerateCodeText({two[0]}, "/p/a.png\r/p/b.png\r", kDefaultDefinition, kHexOneLine, kGamebuino)),
             OneLineArray("PROGMEM const unsigned char a[] =", "0x80"));
}

void TestGenerator::bitmapWhoseSizeReadsKoIsWritten() {
    // 107 and 111 are the character codes of 'k' and 'o', so the record starts with the text "ko"
    // and must still be read as a size.
    std::string record = RecordOfValues({107, 111});
    // A width of 107 takes 14 bytes a row, 13 full ones and one for the last 3 pixels, so 111 rows
    // make 1554 bytes.
    record += std::string(static_cast<std::size_t>(111) * 14, '\0');
    const QByteArray code = Generate(record, Options(false, true, false));
    QVERIFY(code.startsWith("\r\nPROGMEM const unsigned char Bmp[] = { 107,111,0x00,"));
    QCOMPARE(code.count("0x00"), 111 * 14);
}

void TestGenerator::arduboyLayoutWritesTheTurnedSize() {
    OutputSettings output;
    output.format = OutputFormat::Arduboy;
    // The rows 1,0,1 and 0,1,0 are read by columns with the top pixel in bit 0: the first column
    // gives 0x01, the second 0x02 and the third 0x01. The size is written height first, hence 2,3.
    QCOMPARE(Q(GenerateCodeText({test::TypedEntry(RecordOfValues({3, 2, 0xA0, 0x40}))}, "Bmp\r", kDefaultDefinition,
                                Options(false, true, false), output)),
             OneLineArray(kDecl, "2,3,0x01,0x02,0x01"));
}

// These tests need neither an event loop nor an application object, so the main function creates
// none.
QTEST_APPLESS_MAIN(TestGenerator)
#include "test_generator.moc"
