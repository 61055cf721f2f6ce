// dotwright-cli run as a process on pictures the tests make: its options,
// the batch, the failures and exit codes, and reading code back.
#include <QBuffer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include "CliRunner.h"
#include "canvas/DrawingSurface.h"
#include "dotwright/Version.h"
#include "picture/PictureDecoder.h"

using namespace dw::test;

namespace {

// The second line of a usage error. usageErrors() appends it to each reason, so a run that ends
// with code 2 must write exactly two lines to standard error and nothing to standard output.
const QByteArray kTryHelp = "Try 'dotwright-cli --help' for more information.\n";

// One byte past what the decoder reads at all.
constexpr qint64 kHugeFileBytes = qint64{dw::kMaxPictureFileBytes} + 1;

// The worked example, hexadecimal, size header, wrapped: what the window
// writes for a picture called "pic.png" with its default settings.
const QByteArray kPicDefault =
    "\r\nPROGMEM const unsigned char pic[] = \r\n{\r\n  3,2,\r\n  0xA0,\r\n  0x40,\r\n}; \r\n";

}  // namespace

// Runs dotwright-cli as a process and compares its standard output, standard error, exit code and
// written files, byte for byte where the text is fixed. Each test function makes its own
// CliFixture, so no files carry over from one to the next and they may run in any order. A slot
// ending in _data fills the rows that the slot of the same name fetches by column name and type.
// Three exit codes are told apart: 0 for success, 1 when a picture, some code or a target fails, 2
// for a command line that is refused.
class TestCli : public QObject {
    Q_OBJECT
private slots:
    void singlePictureWithTheWindowDefaults();
    void settings_data();
    void settings();
    void batchNamesArraysAfterFilesAndSkipsFailures();
    void batchArraysCompileAsCAndCpp();
    void batchWritesWhatEachPictureAloneWrites();
    void singlePictureFailure_data();
    void singlePictureFailure();
    void largestPictureIsTaken();
    void thresholdAppliesOnlyToPicturesNotBlackAndWhite_data();
    void thresholdAppliesOnlyToPicturesNotBlackAndWhite();
    void conversionOptions_data();
    void conversionOptions();
    void usageErrors_data();
    void usageErrors();
    void helpAndVersion();
    void picturesAfterDoubleDashAreTakenLiterally();
    void outputFileIsWrittenWhole();
    void bmpFolderHoldsTheNaturalPictures();
    void missingFolders_data();
    void missingFolders();
    void spriteOptionsFollowTheFormatInForce();
    void bmpFolderNeverReplacesWhatTheRunNeeds();
    void preferencesOfTheWindow();
    void conversionChoicesOfTheWindow();
    void parseRoundTrip_data();
    void parseRoundTrip();
    void parseSummaryAndErrors_data();
    void parseSummaryAndErrors();
    void parseNamedAndEveryArray();
    void wideSheetRoundTrips();
    void transparentSpriteSheet();
    void headerlessCodeWithItsSize();
    void xbmFilesAndTheDisplayFormats();
    void animatedGifIsASheet();
};

// The picture is black at (0,0), (2,0) and (1,1). In the default format a black pixel is a 1 and
// the left pixel is the highest bit, so the rows 101 and 010 become 0xA0 and 0x40. Standard error
// is compared before the exit code because QCOMPARE leaves the function at the first mismatch, and
// the message then tells more than the number.
void TestCli::singlePictureWithTheWindowDefaults() {
    CliFixture cli;
    cli.writePicture("pic.png", 3, 2, ThreeByTwo);
    const CliRun run = cli.run({"pic.png"});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, kPicDefault);
}

// Each row gives the options and the complete output expected for the one 3 x 2 picture, down to
// the blank before the line end after the semicolon. Any change to the spacing of the generated
// code has to be made here as well as in kPicDefault.
void TestCli::settings_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("code");
    const QByteArray decl = "PROGMEM const unsigned char pic[] =";

    // With wrapping off the whole table stands on one line between "{ " and " }", and the last
    // value has no comma after it. The wrapped form does put a comma after each line, the last one
    // included.
    QTest::newRow("hex, no size, no wrap")
        << QStringList{"--no-size", "--no-wrap"} << "\r\n" + decl + " { 0xA0,0x40 }; \r\n";
    QTest::newRow("hex, size, no wrap") << QStringList{"--no-wrap"} << "\r\n" + decl + " { 3,2,0xA0,0x40 }; \r\n";
    QTest::newRow("binary, no size, no wrap")
        << QStringList{"--bin", "--no-size", "--no-wrap"} << "\r\n" + decl + " { B10100000,B01000000 }; \r\n";
    QTest::newRow("binary, size, wrap") << QStringList{"--bin"}
                                        << "\r\n" + decl +
                                               " \r\n{\r\n  3,2,\r\n  B10100000,\r\n  B01000000,\r\n}; \r\n";
    QTest::newRow("explicit defaults") << QStringList{"--hex", "--size", "--wrap", "--format", "gamebuino"}
                                       << kPicDefault;
    // Of a pair of opposite switches the later one counts, so --bin followed by --hex is
    // hexadecimal and --no-size followed by --size keeps the size. The result is the default code
    // again.
    QTest::newRow("the last of two options wins")
        << QStringList{"--bin", "--hex", "--no-size", "--size"} << kPicDefault;
    // Turned a quarter turn clockwise: 2 x 3, one byte per column.
    QTest::newRow("arduboy") << QStringList{"--format", "arduboy"}
                             << "\r\n" + decl + " \r\n{\r\n  2,3,\r\n  0x01,\r\n  0x02,\r\n  0x01,\r\n}; \r\n";
    // The value of an option may follow an equals sign instead of standing as the next argument.
    // The bytes are those of the row above in binary: column 0 is black on top, which is bit 0,
    // and column 1 is black below, which is bit 1.
    QTest::newRow("arduboy, binary, no wrap, =value") << QStringList{"--format=arduboy", "--bin", "--no-wrap"}
                                                      << "\r\n" + decl + " { 2,3,B00000001,B00000010,B00000001 }; \r\n";
    // The 3 x 2 picture as each library reads it from the first byte on:
    // drawBitmap, drawXBitmap and drawXBM, and the display's pages take the
    // size as arguments; the Sprites routines read it from the data.
    QTest::newRow("adafruit: no size") << QStringList{"--format", "adafruit", "--no-wrap"}
                                       << "\r\n" + decl + " { 0x40,0xA0 }; \r\n";
    // In this format a white pixel is a 1 and the left pixel is bit 0. The top row, black white
    // black, has bit 1 alone and gives 0x02; the row below, white black white, has bits 0 and 2
    // and gives 0x05.
    QTest::newRow("xbm: no size") << QStringList{"--format", "xbm", "--no-wrap"}
                                  << "\r\n" + decl + " { 0x02,0x05 }; \r\n";
    // One byte holds a column with its top pixel in bit 0, and white is 1. Columns 0 and 2 are
    // white below, which gives 0x02, and column 1 is white on top, which gives 0x01.
    QTest::newRow("ssd1306: no size") << QStringList{"--format", "ssd1306", "--no-wrap"}
                                      << "\r\n" + decl + " { 0x02,0x01,0x02 }; \r\n";
    // The format alone sets the size header off, but an explicit --size wins. It stands before
    // --format here, so the format's own default must not overwrite a choice already made on the
    // command line.
    QTest::newRow("xbm with --size") << QStringList{"--size", "--format", "xbm", "--no-wrap"}
                                     << "\r\n" + decl + " { 3,2,0x02,0x05 }; \r\n";
    // The same bytes as for ssd1306, but the size is written by default.
    QTest::newRow("arduboy2: size") << QStringList{"--format", "arduboy2", "--no-wrap"}
                                    << "\r\n" + decl + " { 3,2,0x02,0x01,0x02 }; \r\n";
    // Each "Bmp" in the definition is replaced by the array's name, not just the first, so Bmp_Bmp
    // becomes pic_pic.
    QTest::newRow("definition, every Bmp named")
        << QStringList{"--definition", "const uint8_t Bmp_Bmp[] PROGMEM =", "--no-wrap"}
        << QByteArray("\r\nconst uint8_t pic_pic[] PROGMEM = { 3,2,0xA0,0x40 }; \r\n");
    // The match is case sensitive: "bmp" is not the placeholder and the definition is written as
    // given. With a single picture that is allowed; usageErrors_data() has the batch in which it
    // is not.
    QTest::newRow("definition without Bmp")
        << QStringList{"--definition=static char bmp[] ="}
        << QByteArray("\r\nstatic char bmp[] = \r\n{\r\n  3,2,\r\n  0xA0,\r\n  0x40,\r\n}; \r\n");
    // The expected code is a copy of kPicDefault with its line ends exchanged. The copy is needed
    // because replace() changes the array it is called on.
    QTest::newRow("lf") << QStringList{"--lf"} << QByteArray(kPicDefault).replace("\r\n", "\n");
    QTest::newRow("lf, no wrap") << QStringList{"--lf", "--no-wrap"} << "\n" + decl + " { 3,2,0xA0,0x40 }; \n";
}

// Runs the command line twice, with the options on either side of the picture, and expects the
// same code. The second run compares only the output, since the first has already settled the exit
// code and standard error for these options.
void TestCli::settings() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, code);
    CliFixture cli;
    cli.writePicture("pic.png", 3, 2, ThreeByTwo);
    // Options before and after the picture are the same options.
    const CliRun before = cli.run(options + QStringList{"pic.png"});
    QCOMPARE(before.err, QByteArray());
    QCOMPARE(before.exitCode, 0);
    QCOMPARE(before.out, code);
    QCOMPARE(cli.run(QStringList{"pic.png"} + options).out, code);
}

// Good and bad pictures are mixed so that a failure in the middle must not stop the ones after it.
// The code goes to standard output and one line for each failure to standard error, both in the
// order of the arguments, and a single failure is enough for code 1.
void TestCli::batchNamesArraysAfterFilesAndSkipsFailures() {
    CliFixture cli;
    cli.writePicture("sprites/my sprite-1.png", 3, 2, ThreeByTwo);
    cli.writeFile("sprites/notes.png", "not a picture\n");
    cli.writePicture("big.png", 256, 1, ThreeByTwo);
    // Nine pixels need two bytes a row: the first eight are white, which gives 0x00, and the ninth
    // is the highest bit of the second byte, 0x80. The name loses its parentheses, and what is
    // left starts with a digit, so it gets an underscore in front: _2.
    cli.writePicture("(2).bmp", 9, 1, [](int x, int) { return x == 8; });
    const CliRun run =
        cli.run({"--no-wrap", "sprites/my sprite-1.png", "sprites/notes.png", "missing.png", "big.png", "(2).bmp"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray("\r\nPROGMEM const unsigned char mysprite1[] = { 3,2,0xA0,0x40 }; \r\n"
                                 "\r\nPROGMEM const unsigned char _2[] = { 9,1,0x00,0x80 }; \r\n"));
    QCOMPARE(run.err, QByteArray("dotwright-cli: sprites/notes.png: ko: bad image (not a picture Dotwright reads)\n"
                                 "dotwright-cli: missing.png: ko: cannot read (no such file)\n"
                                 "dotwright-cli: big.png: ko dim > 255 (256x1): use --scale to fit it\n"));

    // Every picture failing still gives the batch's code: none.
    const CliRun none = cli.run({"-o", "code.h", "missing.png", "big.png"});
    QCOMPARE(none.exitCode, 1);
    QVERIFY(QFileInfo::exists(cli.path("code.h")));
    QCOMPARE(cli.readFile("code.h"), QByteArray());
}

// The names the file names give must be accepted by the compilers the
// code goes to, together in one file.
void TestCli::batchArraysCompileAsCAndCpp() {
    // Each name breaks a different rule for identifiers: a leading digit, a keyword of both
    // languages (int), a keyword of C++ alone (class), a letter outside ASCII, the same base name
    // in two folders, and a name with no usable character, which falls back to Bmp.
    const QStringList pictures{"1up.png",    "int.png",   "9 patch-1.png", "Héros.png",    "a/ball.png",
                               "b/ball.png", "class.png", "(-).png",       "my-sprite.png"};
    CliFixture cli;
    for (const QString& picture : pictures) cli.writePicture(picture, 3, 2, ThreeByTwo);
    // The definition leaves out PROGMEM, which a compiler on the host does not know without the
    // Arduino headers.
    const CliRun run = cli.run(QStringList{"--definition", "const unsigned char Bmp[] ="} + pictures);
    QCOMPARE(run.exitCode, 0);
    // Keywords get an underscore at the end and leading digits one in front. The accented letter
    // becomes a single underscore although it is two bytes in UTF-8, and the second ball is
    // numbered 2. The bracket after each name makes sure that the whole identifier is matched and
    // that "ball[]" is not satisfied by "ball_2[]".
    for (const char* name :
         {"_1up[]", "int_[]", "_9patch1[]", "H_ros[]", "ball[]", "ball_2[]", "class_[]", "Bmp[]", "mysprite[]"})
        QVERIFY2(run.out.contains(name), name);
    cli.writeFile("arrays.c", run.out);
    for (const char* compiler : {"cc", "c++"}) {
        const QString found = QStandardPaths::findExecutable(compiler);
        // A machine without this compiler skips the check instead of failing; the names above have
        // been compared by then.
        if (found.isEmpty()) continue;
        QProcess process;
        process.setWorkingDirectory(cli.path("."));
        // The language is forced with -x because one file goes through both compilers. The
        // comparison is made through a QByteArray so that it looks at the characters and not at
        // the pointers. Only the syntax is checked, so no object file is written.
        process.start(found, {"-fsyntax-only", "-x", compiler == QByteArray("cc") ? "c" : "c++", "arrays.c"});
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    }
}

namespace {

// A PNG file whose comment chunk fails its checksum: Qt's reader says so on
// standard error and reads the picture all the same.
QByteArray WithBrokenComment(const QByteArray& png) {
    const QByteArray text = "Comment\0broken";
    QByteArray chunk;
    // A PNG chunk is its length in four bytes, highest first, then its type, its data and a
    // four-byte checksum. The length counts the data alone. The text is far shorter than 256
    // bytes, so the three upper bytes are zero. The four zero bytes appended after the text take
    // the place of the checksum.
    chunk.append(char(0)).append(char(0)).append(char(0)).append(static_cast<char>(text.size()));
    chunk.append("tEXt").append(text).append(QByteArray(4, '\0'));
    // IHDR takes 25 bytes: 4 for the length, 4 for the type, 13 of data and 4 for the checksum.
    // The new chunk goes right behind it because a PNG file must begin with IHDR; all that follows
    // is kept as it was.
    constexpr int kAfterHeader = 8 + 25;  // the signature and the IHDR chunk
    return png.left(kAfterHeader) + chunk + png.mid(kAfterHeader);
}

// Encodes a picture in memory so that its bytes can be altered before they are written to a file.
// The format has to be named, as a buffer has no file name whose suffix could tell it.
QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

// The pictures of a batch are worked on side by side; what comes out keeps
// their order: the code, the failures and what Qt's readers say. Large
// pictures early make the small ones after them finish first.
void TestCli::batchWritesWhatEachPictureAloneWrites() {
    // The expected result is not written down but gathered: every picture is converted by a
    // process of its own, and the joined outputs must equal those of one run over them all. The
    // file names are all different, because a repeated name would be numbered in the batch and not
    // in the single runs.
    CliFixture cli;
    QStringList batch;
    for (int k = 0; k < 30; ++k) {
        const QString name = QString("p%1.png").arg(k);
        // The first matching case decides. Missing files are k = 3, 10, 17 and 24; noise is k = 0,
        // 6, 12 and 18, as 24 is already missing; the files with the altered comment are k = 1,
        // 11, 16, 21 and 26, as 6 is already noise. The other 17 are small patterns.
        if (k % 7 == 3) {
            batch << "missing" + name;
        } else if (k % 6 == 0) {
            // These are as wide as a picture may be and nearly as high, with many colours, so they
            // take far more work than the small ones. The green value y * 7 passes 255, but qRgb()
            // keeps only the low eight bits.
            QImage noise(255, 255 - k, QImage::Format_RGB32);
            for (int y = 0; y < noise.height(); ++y)
                for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, qRgb(x ^ k, y * 7, (x * y + k) % 256));
            // save() returns the path with its folders. The last part alone goes on the command
            // line, so messages hold the plain file name, the same in the single runs and in the
            // batch.
            batch << cli.save(name, noise).section('/', -1);
        } else if (k % 5 == 1) {
            QImage grey(k + 1, 2, QImage::Format_RGB32);
            grey.fill(QColor(k * 8, k * 8, k * 8));
            batch << cli.writeFile(name, WithBrokenComment(PngBytes(grey))).section('/', -1);
        } else {
            batch << cli.writePicture(name, k + 1, 3, [k](int x, int y) { return (x + y + k) % 3 == 0; })
                         .section('/', -1);
        }
    }
    QByteArray out;
    QByteArray err;
    for (const QString& picture : batch) {
        const CliRun alone = cli.run({"--no-wrap", picture});
        out += alone.out;
        err += alone.err;
    }
    // The chunk's type would show up in the error output if a reader's own warning went through
    // unprocessed. The check is made on the single runs; the comparison of the batch with them
    // below extends it to the batch.
    QVERIFY2(!err.contains("tEXt"), "Qt's reader spoke on the terminal");

    const CliRun run = cli.run(QStringList{"--no-wrap"} + batch);
    // The four missing files make the batch end with 1 although everything else converts.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

// Each row names one of the files that singlePictureFailure() makes and the text that must follow
// its name. Failures that concern the dimensions read "ko dim", without the colon that the others
// have after "ko".
void TestCli::singlePictureFailure_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QByteArray>("failure");
    QTest::newRow("missing file") << "missing.png" << QByteArray("ko: cannot read (no such file)");
    QTest::newRow("not a picture") << "notes.png" << QByteArray("ko: bad image (not a picture Dotwright reads)");
    QTest::newRow("a folder") << "folder" << QByteArray("ko: cannot read (is a folder)");
    QTest::newRow("empty file") << "empty.png" << QByteArray("ko: bad image (the file is empty)");
    // --scale fits a picture the decoder takes, and is named for it.
    QTest::newRow("256 wide") << "wide.png" << QByteArray("ko dim > 255 (256x1): use --scale to fit it");
    QTest::newRow("256 high") << "high.png" << QByteArray("ko dim > 255 (1x256): use --scale to fit it");
    // A side of 9000 is refused without the hint about --scale, since scaling would not help: the
    // decoder does not take a picture of that size in the first place.
    QTest::newRow("past the decoder's side") << "vast.png" << QByteArray("ko dim > 255 (9000x1)");
    QTest::newRow("past the decoder's file size")
        << "huge.png" << QByteArray("ko: too large (" + QByteArray::number(kHugeFileBytes) + " bytes)");
}

// All the files are made for every row although a row uses just one of them, so a row needs
// nothing but a name. "missing.png" is deliberately the one that is not made.
void TestCli::singlePictureFailure() {
    QFETCH(QString, picture);
    QFETCH(QByteArray, failure);
    CliFixture cli;
    cli.writeFile("notes.png", "not a picture\n");
    QDir(cli.dir.path()).mkdir("folder");
    cli.writeFile("empty.png", {});
    cli.writePicture("wide.png", 256, 1, ThreeByTwo);
    cli.writePicture("high.png", 1, 256, ThreeByTwo);
    cli.writePicture("vast.png", 9000, 1, ThreeByTwo);
    // resize() lengthens a valid PNG file, so its beginning still reads as a picture. The refusal
    // can therefore come only from the file's size, which is one byte above the limit.
    QVERIFY(QFile(cli.writePicture("huge.png", 3, 2, ThreeByTwo)).resize(kHugeFileBytes));  // sparse

    const CliRun run = cli.run({picture});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "dotwright-cli: " + picture.toUtf8() + ": " + failure + "\n");

    // Like the window's code box, the code file keeps what it held.
    cli.writeFile("code.h", "old code");
    // A single picture that fails must leave an existing output file untouched, even though -o
    // names it. So the file may not be emptied before the conversion has succeeded.
    QCOMPARE(cli.run({"-o", "code.h", picture}).exitCode, 1);
    QCOMPARE(cli.readFile("code.h"), QByteArray("old code"));
}

// 255 is the largest side that is accepted, and the size header stores it in one byte. 256 is
// refused in singlePictureFailure_data(), so the two tests together fix the limit from both sides.
void TestCli::largestPictureIsTaken() {
    CliFixture cli;
    cli.writePicture("full.png", 255, 255, [](int, int) { return true; });
    const CliRun run = cli.run({"--no-wrap", "full.png"});
    QCOMPARE(run.exitCode, 0);
    // 31 bytes of 0xFF and one of 0xFE a row: the last bit is padding.
    const QByteArray row = QByteArray("0xFF,").repeated(31) + "0xFE,";
    QByteArray table = row.repeated(255);
    // Takes off the comma after the last value, which the unwrapped form does not write.
    table.chop(1);
    QCOMPARE(run.out, "\r\nPROGMEM const unsigned char full[] = { 255,255," + table + " }; \r\n");
}

void TestCli::thresholdAppliesOnlyToPicturesNotBlackAndWhite_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("greys");    // the two grey pixels, then the transparent one
    QTest::addColumn<QByteArray>("checker");  // the black-and-white picture
    // The value is taken from the library so that the rows below follow it. They need it to lie
    // above 128 and below 255: the row at the face's own value expects 127 and 128 to be black,
    // and the row for 255 expects the face to be black too.
    const int face = dw::ButtonFaceColour().red();
    // A pixel is black, a 1, when its grey is below the threshold. At 128 the grey 127 is black
    // and 128 is not, so the row of three is 100 and gives 0x80. At 129 both are black: 110, or
    // 0xC0.
    QTest::newRow("default 128") << QStringList{} << QByteArray("0x80") << QByteArray("0xA0,0x40");
    QTest::newRow("128 given") << QStringList{"--threshold", "128"} << QByteArray("0x80") << QByteArray("0xA0,0x40");
    QTest::newRow("129") << QStringList{"--threshold=129"} << QByteArray("0xC0") << QByteArray("0xA0,0x40");
    // Nothing is below 0, so the grey picture turns white. The checker picture shows that the
    // threshold is not applied to it at all: its black pixels would not be below 0 either, and it
    // would give 0x00,0x00.
    QTest::newRow("0: all white") << QStringList{"--threshold", "0"} << QByteArray("0x00") << QByteArray("0xA0,0x40");
    // A transparent pixel shows the button face the dialog's boxes are cleared with.
    QTest::newRow("face grey") << QStringList{"--threshold", QString::number(face)} << QByteArray("0xC0")
                               << QByteArray("0xA0,0x40");
    // One above the face, the transparent pixel is black as well, and the row becomes 111, or
    // 0xE0. With the row before, this shows that the comparison is strict.
    QTest::newRow("above face grey") << QStringList{"--threshold", QString::number(face + 1)} << QByteArray("0xE0")
                                     << QByteArray("0xA0,0x40");
    QTest::newRow("255") << QStringList{"--threshold", "255"} << QByteArray("0xE0") << QByteArray("0xA0,0x40");
}

void TestCli::thresholdAppliesOnlyToPicturesNotBlackAndWhite() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, greys);
    QFETCH(QByteArray, checker);
    CliFixture cli;
    QImage grey(3, 1, QImage::Format_ARGB32);
    grey.setPixel(0, 0, qRgb(127, 127, 127));
    grey.setPixel(1, 0, qRgb(128, 128, 128));
    // Black with an alpha of 0. If the alpha were ignored, this pixel would be black at the
    // default threshold and the byte would be 0xA0 instead of 0x80.
    grey.setPixel(2, 0, qRgba(0, 0, 0, 0));
    cli.save("grey.png", grey);
    cli.writePicture("bw.png", 3, 2, ThreeByTwo);
    // Both pictures go through one run, so the same options must change one and leave the other.
    // The size is left out to keep the expected text down to the pixel bytes.
    const CliRun run = cli.run(options + QStringList{"--no-wrap", "--no-size", "grey.png", "bw.png"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, "\r\nPROGMEM const unsigned char grey[] = { " + greys +
                          " }; \r\n"
                          "\r\nPROGMEM const unsigned char bw[] = { " +
                          checker + " }; \r\n");
}

// The column "out" is a fragment that the output must contain. For the large photo the size at the
// head of the table is enough, as its pixels after scaling are not the point here.
void TestCli::conversionOptions_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");  // the array's values, without breaks
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("300x200 refused without a scale")
        << "photo.png" << QStringList{} << 1 << QByteArray()
        << QByteArray("dotwright-cli: photo.png: ko dim > 255 (300x200): use --scale to fit it\n");
    // The proportions are kept and the tighter side decides: 84/300 is 0.28 and 48/200 is 0.24, so
    // the picture becomes 300 * 0.24 = 72 wide and 48 high.
    QTest::newRow("300x200 into 84x48") << "photo.png" << QStringList{"--scale", "84x48", "--no-wrap"} << 0
                                        << QByteArray("{ 72,48,") << QByteArray();
    // The turn comes before the scaling. 300x200 becomes 200x300, and a height of 48 then leaves
    // 200 * 48 / 300 = 32 for the width. Scaled first and turned afterwards it would be 48x72.
    QTest::newRow("300x200 turned into fit-gamebuino")
        << "photo.png" << QStringList{"--scale=fit-gamebuino", "--rotate", "90", "--no-wrap"} << 0
        << QByteArray("{ 32,48,") << QByteArray();
    // Clockwise, the left column read from bottom to top becomes the top row. The rows of the
    // turned picture are 01, 10 and 01, which gives 0x40, 0x80 and 0x40.
    QTest::newRow("turned a quarter") << "pic.png" << QStringList{"--rotate", "90", "--no-wrap"} << 0
                                      << QByteArray("{ 2,3,0x40,0x80,0x40 }") << QByteArray();
    // Each row of the picture is its own mirror image, so the horizontal flip leaves the bytes
    // alone and the vertical one exchanges them. The option may be given twice and both directions
    // count.
    QTest::newRow("both flips") << "pic.png" << QStringList{"--flip", "h", "--flip=v", "--no-wrap"} << 0
                                << QByteArray("{ 3,2,0x40,0xA0 }") << QByteArray();
    // Only the middle pixel of the sprite is opaque, and it is black. Over black all three are
    // black, 111 or 0xE0; over white the middle one is left, 010 or 0x40.
    QTest::newRow("transparent over black") << "sprite.png" << QStringList{"--background", "black", "--no-wrap"} << 0
                                            << QByteArray("{ 3,1,0xE0 }") << QByteArray();
    QTest::newRow("transparent over white") << "sprite.png" << QStringList{"--background", "white", "--no-wrap"} << 0
                                            << QByteArray("{ 3,1,0x40 }") << QByteArray();
    // The face is light grey, so where a lit pixel is 1 the library lights the transparent pixels...
    QTest::newRow("transparent over the face, lit is 1")
        << "sprite.png" << QStringList{"--format", "adafruit", "--no-wrap"} << 0 << QByteArray("{ 0xA0 }")
        << QByteArray();
    // ...but a sprite format writes them unlit, whatever they are composed over.
    QTest::newRow("transparent in a sprite format without a mask")
        << "sprite.png" << QStringList{"--format", "arduboy2", "--mask", "none", "--background", "white", "--no-wrap"}
        << 0 << QByteArray("{ 3,1,0x00,0x00,0x00 }") << QByteArray();
    // 50% grey, 16 x 1: the ordered pattern sets every other pixel.
    QTest::newRow("bayer on grey") << "grey.png" << QStringList{"--dither", "bayer4", "--no-wrap"} << 0
                                   << QByteArray("{ 16,1,0x55,0x55 }") << QByteArray();
    // The grey is 128 and the default threshold is 128; as it is not below, every pixel is white.
    // This is the counterpart of the row above, where the dither sets half of the pixels.
    QTest::newRow("threshold alone on grey")
        << "grey.png" << QStringList{"--no-wrap"} << 0 << QByteArray("{ 16,1,0x00,0x00 }") << QByteArray();
}

void TestCli::conversionOptions() {
    QFETCH(QString, picture);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    CliFixture cli;
    cli.writePicture("pic.png", 3, 2, ThreeByTwo);
    QImage photo(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) photo.setPixel(x, y, qRgb(x % 256, y, 90));
    cli.save("photo.png", photo);
    QImage sprite(3, 1, QImage::Format_ARGB32);
    sprite.fill(Qt::transparent);
    // The pixel value is written as alpha, red, green, blue: opaque black on a picture that has
    // been filled with transparency.
    sprite.setPixel(1, 0, 0xFF000000u);
    cli.save("sprite.png", sprite);
    QImage grey(16, 1, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    cli.save("grey.png", grey);
    const CliRun run = cli.run(options + QStringList{picture});
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.contains(out), run.out.constData());
}

// Each row is a command line that must be refused before anything is converted, and the reason
// without the program's name in front. The texts list the accepted values, so a new format, mask
// or dither changes them here too.
void TestCli::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("unknown option") << QStringList{"--colour", "p.png"} << QByteArray("unrecognized option '--colour'");
    QTest::newRow("unknown short option") << QStringList{"-x", "p.png"} << QByteArray("invalid option '-x'");
    QTest::newRow("no picture") << QStringList{"--hex"} << QByteArray("no picture given");
    QTest::newRow("only an empty argument") << QStringList{""} << QByteArray("no picture given");
    QTest::newRow("threshold 256") << QStringList{"--threshold", "256", "p.png"}
                                   << QByteArray("invalid threshold '256' (a whole number from 0 to 255)");
    QTest::newRow("threshold -1") << QStringList{"--threshold=-1", "p.png"}
                                  << QByteArray("invalid threshold '-1' (a whole number from 0 to 255)");
    // The whole value has to be a number. Reading the 12 and dropping the letter is not accepted.
    QTest::newRow("threshold not a number") << QStringList{"--threshold", "12a", "p.png"}
                                            << QByteArray("invalid threshold '12a' (a whole number from 0 to 255)");
    QTest::newRow("threshold missing") << QStringList{"p.png", "--threshold"}
                                       << QByteArray("option '--threshold' requires an argument");
    QTest::newRow("format") << QStringList{"--format", "pico", "p.png"}
                            << QByteArray(
                                   "invalid format 'pico' (use gamebuino, arduboy, arduboy2, adafruit, xbm, "
                                   "ssd1306, custom or arduboyfx)");
    QTest::newRow("mask") << QStringList{"--mask", "half", "p.png"}
                          << QByteArray("invalid mask 'half' (use none, auto, plus or external)");
    QTest::newRow("frame") << QStringList{"--frame", "8", "p.png"}
                           << QByteArray("invalid frame size '8' (WxH, each 0 to 255; 0 is the whole picture)");
    QTest::newRow("spacing") << QStringList{"--spacing=65", "p.png"}
                             << QByteArray("invalid spacing '65' (a whole number from 0 to 64)");
    // This reads as a width of 0 and a height of 8, not as a hexadecimal number. Zero is refused
    // here, while --frame accepts it as the whole picture.
    QTest::newRow("parse size 0") << QStringList{"--parse-size", "0x8", "--parse", "code.h"}
                                  << QByteArray("invalid size '0x8' (WxH, each 1 to 255)");
    // A switch takes no value, so even one that would agree with it is refused.
    QTest::newRow("value for a switch") << QStringList{"--hex=1", "p.png"}
                                        << QByteArray("option '--hex' doesn't allow an argument");
    QTest::newRow("-o without file") << QStringList{"p.png", "-o"} << QByteArray("option '-o' requires an argument");
    QTest::newRow("dither") << QStringList{"--dither", "ordered", "p.png"}
                            << QByteArray("invalid dither 'ordered' (use none, fs, atkinson, bayer4 or bayer8)");
    QTest::newRow("scale past 255")
        << QStringList{"--scale", "256x10", "p.png"}
        << QByteArray("invalid scale '256x10' (use 84x48, 128x64, WxH of 1 to 255 each, fit-gamebuino or fit-arduboy)");
    QTest::newRow("rotation") << QStringList{"--rotate", "45", "p.png"}
                              << QByteArray("invalid rotation '45' (use 0, 90, 180 or 270)");
    QTest::newRow("flip") << QStringList{"--flip", "x", "p.png"} << QByteArray("invalid flip 'x' (use h or v)");
    QTest::newRow("background") << QStringList{"--background", "grey", "p.png"}
                                << QByteArray("invalid background 'grey' (use face, white or black)");
    QTest::newRow("parse with pictures") << QStringList{"--parse", "code.h", "p.png"}
                                         << QByteArray("--parse reads code, not pictures");
    QTest::newRow("array without parse") << QStringList{"--array", "ball", "p.png"}
                                         << QByteArray("--array names an array of the code --parse or --guess reads");
    QTest::newRow("custom without the preferences")
        << QStringList{"--format", "custom", "p.png"}
        << QByteArray("--format custom takes its switches from the window's preferences: add --prefs");
    // Options a format would ignore, and a batch whose arrays would share a name.
    QTest::newRow("mask with a format without masks")
        << QStringList{"--format", "adafruit", "--mask", "plus", "p.png"}
        << QByteArray("--mask needs a format with masks (arduboy2 or arduboyfx); adafruit has none");
    // Even "none" is refused, though it would change nothing: what counts is that the option was
    // given for a format without masks, not which value it has. The order of the two options does
    // not matter either.
    QTest::newRow("mask none with a format without masks")
        << QStringList{"--mask=none", "--format", "ssd1306", "p.png"}
        << QByteArray("--mask needs a format with masks (arduboy2 or arduboyfx); ssd1306 has none");
    // No format is given, so the check has to use the default one and names it in the message.
    QTest::newRow("compress with the default format")
        << QStringList{"--compress", "p.png"}
        << QByteArray("--compress needs a format with compression (arduboy2); gamebuino has none");
    // The check covers reading code as well as writing it.
    QTest::newRow("compress when reading code back")
        << QStringList{"--parse", "code.h", "--format", "xbm", "--compress"}
        << QByteArray("--compress needs a format with compression (arduboy2); xbm has none");
    // The message repeats the way of fitting that was asked for.
    QTest::newRow("fit without a scale") << QStringList{"--fit", "stretch", "p.png"}
                                         << QByteArray("--fit needs --scale: there is no size to stretch");
    QTest::newRow("brightness past 100") << QStringList{"--brightness", "120", "p.png"}
                                         << QByteArray("invalid brightness '120' (a whole number from -100 to 100)");
    QTest::newRow("gamma of 0") << QStringList{"--gamma", "0", "p.png"}
                                << QByteArray("invalid gamma '0' (a number from 0.1 to 10 with up to two decimals)");
    // The message counts the pictures given, here one file three times. It is refused because the
    // definition has no place for a name, so the numbering that separates equal names elsewhere
    // could not help.
    QTest::newRow("definition without Bmp in a batch")
        << QStringList{"--definition", "const char bmp[] =", "p.png", "p.png", "p.png"}
        << QByteArray("--definition has no \"Bmp\" to name each array: the 3 arrays would have one name");
}

void TestCli::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, reason);
    CliFixture cli;
    // The picture exists and is valid, so a refusal can come only from the arguments. Only the
    // rows that name code.h refer to a file that is absent, and they must be refused before it is
    // opened.
    cli.writePicture("p.png", 3, 2, ThreeByTwo);
    const CliRun run = cli.run(args);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "dotwright-cli: " + reason + "\n" + kTryHelp);
}

void TestCli::helpAndVersion() {
    CliFixture cli;
    const CliRun help = cli.run({"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.startsWith("Usage: dotwright-cli [OPTION]... PICTURE...\n"));
    // Looks for the options by name and leaves the wording of the help free. An option missing
    // from the help text fails with its own name as the message.
    for (const char* option : {"--format", "--hex", "--bin", "--size", "--no-size", "--wrap", "--no-wrap",
                               "--definition", "--prefs", "--threshold", "--lf", "--bmp", "--parse", "-o", "--version"})
        QVERIFY2(help.out.contains(option), option);
    QCOMPARE(cli.run({"-h"}).out, help.out);
    // The options after --help are still checked, so the command line is read to its end before
    // any help is printed.
    QCOMPARE(cli.run({"p.png", "--help", "--bogus-after-help"}).exitCode, 2);  // a usage error is never hidden

    const CliRun version = cli.run({"--version"});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("dotwright-cli ") + dw::kVersion + "\n");  // the project's version
}

// After "--" even a name that equals the start of an option is a picture. The dashes cannot be
// part of an identifier, so they are dropped from the array names, which become dash and hex.
void TestCli::picturesAfterDoubleDashAreTakenLiterally() {
    CliFixture cli;
    cli.writePicture("-dash.png", 3, 2, ThreeByTwo);
    cli.writePicture("--hex.png", 3, 2, ThreeByTwo);
    const CliRun run = cli.run({"--no-wrap", "--", "-dash.png", "--hex.png"});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("\r\nPROGMEM const unsigned char dash[] = { 3,2,0xA0,0x40 }; \r\n"
                                 "\r\nPROGMEM const unsigned char hex[] = { 3,2,0xA0,0x40 }; \r\n"));
    // Without the separator the same name is read as short options and ends in a usage error,
    // although the file exists.
    QCOMPARE(cli.run({"-dash.png"}).exitCode, 2);
}

void TestCli::outputFileIsWrittenWhole() {
    CliFixture cli;
    cli.writePicture("pic.png", 3, 2, ThreeByTwo);
    // The old content is longer than the new code. Writing over it without cutting the file would
    // leave its tail behind, and the comparison of the whole file would fail.
    cli.writeFile("code.h", "old code that is longer than the new code, all of it replaced");
    for (const QStringList& form :
         {QStringList{"-o", "code.h"}, QStringList{"-ocode.h"}, QStringList{"--output=code.h"}}) {
        // With an output file, standard output stays empty. The three forms of the option are the
        // separate value, the value joined to -o, and the long name with an equals sign.
        const CliRun run = cli.run(form + QStringList{"pic.png"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(cli.readFile("code.h"), kPicDefault);
    }
    // A single dash as the file name stands for standard output, so no file called "-" is meant.
    QCOMPARE(cli.run({"-o", "-", "pic.png"}).out, kPicDefault);

    // The folder is not created for the user. This counts as a failure of the run and gives 1, not
    // the 2 of a usage error, because the command line itself is well formed.
    const CliRun nowhere = cli.run({"-o", "no/such/folder/code.h", "pic.png"});
    QCOMPARE(nowhere.exitCode, 1);
    QCOMPARE(nowhere.out, QByteArray());
    QCOMPARE(nowhere.err, QByteArray("dotwright-cli: no/such/folder/code.h: cannot write the code: no such folder\n"));
}

void TestCli::bmpFolderHoldsTheNaturalPictures() {
    CliFixture cli;
    cli.writePicture("pic.png", 3, 2, ThreeByTwo);
    // Only the last suffix is taken off: logo.final.gif.png becomes logo.final.gif.bmp. The folder
    // "in" is dropped as well, so the files lie directly in the folder that --bmp names.
    cli.writePicture("in/logo.final.gif.png", 1, 1, [](int, int) { return true; });
    QDir(cli.dir.path()).mkdir("out");
    // The Arduboy code is turned, the BMP file keeps the picture's own layout.
    const CliRun run = cli.run({"--format", "arduboy", "--bmp", "out", "pic.png", "in/logo.final.gif.png"});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("2,3,"));

    const QByteArray bmp = cli.readFile("out/pic.bmp");
    // The pixels start at byte 1090, and a BMP file pads each row to four bytes. Two rows of three
    // pixels therefore add 8 bytes, and the single pixel of the other picture adds 4, which makes
    // 1094.
    QCOMPARE(bmp.size(), 1090 + 2 * 4);
    QVERIFY(bmp.startsWith("BM"));
    // Width and height are stored from byte 18 on as 32-bit numbers, lowest byte first. The length
    // is passed with the literal because it holds zero bytes, at which it would otherwise end.
    QCOMPARE(bmp.mid(18, 8), QByteArray("\x03\0\0\0\x02\0\0\0", 8));
    // Bottom row first, a set pixel as a 0 bit.
    QCOMPARE(bmp.mid(1090), QByteArray("\xA0\0\0\0\x40\0\0\0", 8));
    const QByteArray dot = cli.readFile("out/logo.final.gif.bmp");
    QCOMPARE(dot.size(), 1094);
    QCOMPARE(dot.mid(1090), QByteArray(4, '\0'));
}

// A folder to write into that is not there, or not a folder, is named
// with what was to be written; nothing is written, nothing converted.
void TestCli::missingFolders_data() {
    // The messages separate a path that exists but is a file from one that does not exist; a path
    // below a file counts as not existing. For -o the message names the output file, for --bmp and
    // --xbm the folder.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("--bmp, no such folder")
        << QStringList{"--bmp", "nowhere", "pic.png"} << QByteArray("nowhere: no such folder");
    QTest::newRow("--bmp, a file") << QStringList{"--bmp", "pic.png", "pic.png"} << QByteArray("pic.png: not a folder");
    QTest::newRow("--bmp, below a file") << QStringList{"--bmp", "pic.png/out", "pic.png"}
                                         << QByteArray("pic.png/out: no such folder");
    QTest::newRow("--xbm, no such folder")
        << QStringList{"--xbm", "no/where", "pic.png"} << QByteArray("no/where: no such folder");
    QTest::newRow("-o, no such folder") << QStringList{"-o", "out/x.h", "pic.png"}
                                        << QByteArray("out/x.h: cannot write the code: no such folder");
    QTest::newRow("-o, below a file") << QStringList{"-opic.png/x.h", "pic.png"}
                                      << QByteArray("pic.png/x.h: cannot write the code: no such folder");
    QTest::newRow("--parse -o, no such folder") << QStringList{"--parse", "code.h", "-o", "out/x.bmp"}
                                                << QByteArray("out/x.bmp: cannot write the BMP file: no such folder");
}

void TestCli::missingFolders() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    CliFixture cli;
    cli.writePicture("pic.png", 3, 2, ThreeByTwo);
    cli.writeFile("code.h", "const unsigned char a[] = { 3,2,0xA0,0x40 };\n");
    // The list of names in the folder is taken before the run and again after it. It must be the
    // same, which rules out a folder created in passing or a file left half done.
    const auto before = QDir(cli.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const CliRun run = cli.run(args);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "dotwright-cli: " + message + "\n");
    QCOMPARE(QDir(cli.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// Whether the sprite options go with the format is known once the
// preferences give it; --frame and --constants go with every format.
void TestCli::spriteOptionsFollowTheFormatInForce() {
    // The number stored as Rotate_90d selects the format when the command line gives none. With 2
    // both a mask and compression are accepted, so the check has to wait until the file has been
    // read.
    CliFixture cli;
    cli.writePicture("pic.png", 3, 2, ThreeByTwo);
    cli.writeFile("dotwright.cfg", "[Pref]\r\nRotate_90d=2\r\n");
    QCOMPARE(cli.run({"--prefs", "--mask", "plus", "--compress", "pic.png"}).exitCode, 0);
    // The format on the command line replaces the stored one, and the check then goes by the
    // replacement: xbm has no masks, so the same option that was accepted above is now refused.
    const CliRun given = cli.run({"--prefs", "--format", "xbm", "--mask", "plus", "pic.png"});
    QCOMPARE(given.exitCode, 2);
    QVERIFY2(
        given.err.startsWith("dotwright-cli: --mask needs a format with masks (arduboy2 or arduboyfx); xbm has none\n"),
        given.err.constData());
    cli.writeFile("dotwright.cfg", "[Pref]\r\nRotate_90d=5\r\n");
    QCOMPARE(cli.run({"--prefs", "--compress", "pic.png"}).exitCode, 2);
    // The preferences' own sprite options are the window's, for any format.
    cli.writeFile("dotwright.cfg", "[Pref]\r\nRotate_90d=3\r\nMask=2\r\nCompress=1\r\n");
    QCOMPARE(cli.run({"--prefs", "pic.png"}).exitCode, 0);
    // These must not be refused. Frames and constants work with the default format, a fixed array
    // name is enough for one picture, and a definition with "Bmp" can number the arrays when the
    // same picture is given twice.
    for (const QStringList& args : {QStringList{"--frame", "1x2", "--constants", "pic.png"},
                                    QStringList{"--definition", "const char a[] =", "pic.png"},
                                    QStringList{"--definition", "char Bmp[] =", "pic.png", "pic.png"}}) {
        const CliRun run = cli.run(args);
        QVERIFY2(run.exitCode == 0, run.err.constData());
    }
}

void TestCli::bmpFolderNeverReplacesWhatTheRunNeeds() {
    CliFixture cli;
    cli.writePicture("a/hero.png", 3, 2, ThreeByTwo);
    cli.writePicture("b/hero.png", 3, 2, [](int, int) { return true; });
    // Both pictures would be written as hero.bmp. The first keeps the file and the second is
    // reported, which makes the exit code 1, but its code is still written: the BMP file is an
    // extra and its failure does not cost the array.
    const CliRun twins = cli.run({"--no-wrap", "--no-size", "--bmp", ".", "a/hero.png", "b/hero.png"});
    QCOMPARE(twins.exitCode, 1);
    QCOMPARE(twins.err, QByteArray("dotwright-cli: b/hero.png: ./hero.bmp already holds a/hero.png; not replaced\n"));
    // Both arrays are written, with distinct names; the BMP file is the first picture's.
    QVERIFY(twins.out.contains("hero[]") && twins.out.contains("hero_2[]"));
    QCOMPARE(cli.readFile("hero.bmp").mid(1090), QByteArray("\xA0\0\0\0\x40\0\0\0", 8));

    // A picture of the run is never replaced by the BMP file of another.
    const QByteArray original = cli.readFile("hero.bmp");
    // hero.bmp is now an input as well. The BMP file of b/hero.png would replace it, and so would
    // its own, so both are refused and the file must stay as it was, byte for byte.
    const CliRun self = cli.run({"--bmp", ".", "b/hero.png", "hero.bmp"});
    QCOMPARE(self.exitCode, 1);
    QCOMPARE(self.err, QByteArray("dotwright-cli: b/hero.png: ./hero.bmp is a picture of this run; not replaced\n"
                                  "dotwright-cli: hero.bmp: ./hero.bmp is a picture of this run; not replaced\n"));
    QCOMPARE(cli.readFile("hero.bmp"), original);

    // A file left by an earlier run is replaced.
    QCOMPARE(cli.run({"--bmp", ".", "b/hero.png"}).exitCode, 0);
    // This picture is all black, and black is a 0 bit in the BMP file, so both rows are zero,
    // padding included. Before the run they held 0xA0 and 0x40, which shows that the file was
    // replaced.
    QCOMPARE(cli.readFile("hero.bmp").mid(1090), QByteArray(8, '\0'));
}

void TestCli::preferencesOfTheWindow() {
    CliFixture cli;
    cli.writePicture("pic.png", 3, 2, ThreeByTwo);
    // No file: the defaults, silently.
    QCOMPARE(cli.run({"--prefs", "pic.png"}).out, kPicDefault);

    // Every setting differs from its default: binary, no size, no wrapping, another definition and
    // the turned format. The blanks around the definition are there to be trimmed, and Zoom_level
    // must not disturb the reading.
    cli.writeFile("dotwright.cfg",
                  "[Pref]\r\nHexadecimal=0\r\nSize_header=0\r\nWrap_lines=0\r\n"
                  "Definition=  const char Bmp[] =  \r\nZoom_level=3\r\nRotate_90d=1\r\n");
    // The CLI's own name must not matter: the window's file is read.
    cli.writeFile("dotwright-cli.cfg", "[Pref]\r\nHexadecimal=1\r\n");
    const CliRun run = cli.run({"--prefs", "pic.png"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("\r\nconst char pic[] = { B00000001,B00000010,B00000001 }; \r\n"));
    // Options given on the command line win, in any order.
    QCOMPARE(cli.run({"--hex", "--size", "--format", "gamebuino", "--prefs", "pic.png"}).out,
             QByteArray("\r\nconst char pic[] = { 3,2,0xA0,0x40 }; \r\n"));
    // Without --prefs the file is not read.
    QCOMPARE(cli.run({"pic.png"}).out, kPicDefault);
    // A stored size stays, with a format whose library takes the size as arguments too.
    cli.writeFile("dotwright.cfg", "[Pref]\r\nSize_header=1\r\nWrap_lines=0\r\nRotate_90d=4\r\n");
    // The format chosen by 4 writes no size by default, as "xbm: no size" in settings_data()
    // shows. A size header stored as on is an explicit choice and is kept, so the table starts
    // with 3,2.
    QCOMPARE(cli.run({"--prefs", "pic.png"}).out,
             QByteArray("\r\nPROGMEM const unsigned char pic[] = { 3,2,0x02,0x05 }; \r\n"));

    // Without TEMP the window keeps its file in its own configuration folder.
    cli.writeFile("config/dotwright/dotwright.cfg", "[Pref]\r\nWrap_lines=0\r\n");
    // A decoy under the program's own name. If it were read, the code would be binary and wrapped
    // instead of hexadecimal on one line.
    cli.writeFile("config/dotwright-cli/dotwright.cfg", "[Pref]\r\nHexadecimal=0\r\n");
    // An empty TEMP counts as none, and the configuration folder is moved into the fixture, so the
    // user's own preferences can neither be read nor affect the result.
    const CliRun noTemp = cli.run({"--prefs", "pic.png"}, {}, {{"TEMP", ""}, {"XDG_CONFIG_HOME", cli.path("config")}});
    QCOMPARE(noTemp.out, QByteArray("\r\nPROGMEM const unsigned char pic[] = { 3,2,0xA0,0x40 }; \r\n"));
}

// The dialog's choices kept by the window: the ordered dither, a turn and
// large pictures scaled; the command line's own options still win.
void TestCli::conversionChoicesOfTheWindow() {
    CliFixture cli;
    QImage grey(16, 1, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    cli.save("grey.png", grey);
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(qRgb(30, 30, 30));
    cli.save("photo.png", photo);
    // These three choices have options of their own on the command line, and the runs below check
    // that each one is taken from the file only under --prefs.
    cli.writeFile("dotwright.cfg", "[Pref]\r\nWrap_lines=0\r\nDither=bayer4\r\nRotate=90\r\nScale_large=1\r\n");
    // The dither turns the 16 x 1 grey into white, black, white, black and so on. Turned, it is
    // one pixel wide and 16 high, so each pixel is a row with a byte of its own: 0x00 and 0x80 in
    // turn.
    QCOMPARE(cli.run({"--prefs", "grey.png"}).out,
             QByteArray("\r\nPROGMEM const unsigned char grey[] = { 1,16,0x00,0x80,0x00,0x80,0x00,0x80,0x00,0x80,0x00,"
                        "0x80,0x00,0x80,0x00,0x80,0x00,0x80 }; \r\n"));
    // The dither and the turn are overridden one by one, while the unwrapped lines still come from
    // the file. The plain threshold leaves a grey of 128 white, so both bytes are 0.
    QCOMPARE(cli.run({"--prefs", "--dither", "none", "--rotate", "0", "grey.png"}).out,
             QByteArray("\r\nPROGMEM const unsigned char grey[] = { 16,1,0x00,0x00 }; \r\n"));
    // 300x200 turned is 200x300: the Gamebuino fit makes it 32x48.
    const CliRun large = cli.run({"--prefs", "photo.png"});
    QCOMPARE(large.exitCode, 0);
    QVERIFY2(large.out.contains("{ 32,48,"), large.out.constData());
    // Without --prefs nothing of it counts.
    QCOMPARE(cli.run({"photo.png"}).exitCode, 1);
}

void TestCli::parseRoundTrip_data() {
    // The column "settings" is used for writing the code and again for reading it back, so the
    // reader knows the format and the mask. "parsedSize" is the size of the picture that comes
    // back.
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QSize>("parsedSize");
    QTest::newRow("gamebuino, hex") << QStringList{} << QSize(11, 10);
    QTest::newRow("gamebuino, binary, no wrap") << QStringList{"--bin", "--no-wrap"} << QSize(11, 10);
    // This format stores the picture turned, with 10,11 as its size, yet 11 x 10 must come back:
    // reading undoes the turn.
    QTest::newRow("arduboy, hex") << QStringList{"--format", "arduboy"} << QSize(11, 10);
    QTest::newRow("arduboy, binary, lf") << QStringList{"--format", "arduboy", "--bin", "--lf"} << QSize(11, 10);
    QTest::newRow("arduboy2, hex") << QStringList{"--format", "arduboy2"} << QSize(11, 10);
    QTest::newRow("arduboy2, compressed") << QStringList{"--format", "arduboy2", "--compress"} << QSize(11, 10);
    QTest::newRow("arduboy2, plus mask, inverted, binary")
        << QStringList{"--format=arduboy2", "--mask=plus", "--invert", "--bin"} << QSize(11, 10);
    QTest::newRow("arduboy2, external mask, no wrap")
        << QStringList{"--format=arduboy2", "--mask=external", "--no-wrap"} << QSize(11, 10);
    // A sheet reads back as its frames side by side, which convert back
    // into the same code.
    QTest::newRow("arduboy2, two frames") << QStringList{"--format", "arduboy2", "--frame", "11x5"} << QSize(22, 5);
}

// Goes from picture to code, from the code to a BMP file and from that file to code again. The two
// codes must be identical, so a pixel lost or shifted in either direction shows up even if the
// picture still looks plausible.
void TestCli::parseRoundTrip() {
    QFETCH(QStringList, settings);
    QFETCH(QSize, parsedSize);
    CliFixture cli;
    // 11 x 10: neither side a multiple of 8, so the padding must land right.
    cli.writePicture("sprite.png", 11, 10, [](int x, int y) { return (x * 3 + y * y) % 5 == 0 || x == 10; });
    const CliRun code = cli.run(settings + QStringList{"-o", "sprite.h", "sprite.png"});
    QCOMPARE(code.exitCode, 0);

    // The file goes to a folder of its own so that it can keep the base name "sprite". The array
    // is named after the file, and any other name would make the second code differ from sprite.h.
    // It also keeps it apart from the sprite.bmp that --bmp writes further down.
    QDir(cli.dir.path()).mkdir("back");
    // The note expected for the sheet has a reason in the numbers: a frame of 11 x 5 takes 11
    // bytes, one for each column, so two frames take 22, just as many as one frame with a mask
    // byte beside each image byte.
    const CliRun parsed = cli.run(settings + QStringList{"--parse", "sprite.h", "-o", "back/sprite.bmp"});
    // Two frames of a header's size fit a plus mask too: the reading taken is told.
    QCOMPARE(parsed.err,
             parsedSize == QSize(22, 5)
                 ? QByteArray("dotwright-cli: sprite.h: read as 2 frames; 1 frame with a plus mask also fit\n")
                 : QByteArray());
    QCOMPARE(parsed.exitCode, 0);
    QCOMPARE(parsed.out, QByteArray());
    QCOMPARE(QImage(cli.path("back/sprite.bmp")).size(), parsedSize);

    const CliRun again = cli.run(settings + QStringList{"back/sprite.bmp"});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, cli.readFile("sprite.h"));

    // The BMP file of the parsed code is the one --bmp writes for the picture.
    if (parsedSize != QSize(11, 10)) return;
    // The reference is written with the default format. That does for every row, because the BMP
    // file holds the picture's own layout whatever the format of the code is.
    QCOMPARE(cli.run({"--bmp", ".", "sprite.png"}).exitCode, 0);
    QCOMPARE(cli.readFile("back/sprite.bmp"), cli.readFile("sprite.bmp"));
}

// "CODE" stands for the name of the source, which parseSummaryAndErrors() replaces. Positions are
// line and column, both counted from 1.
void TestCli::parseSummaryAndErrors_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    // Without a size the lines of the table give the shape: two values on a line make 16 pixels
    // across, and two lines make two rows.
    QTest::newRow("size summary")
        << QByteArray("const char x[] = {\r\n  B10100000,B11000000,\r\n  B01000000,B00000001\r\n};") << 0
        << QByteArray("16x2 pixels, 4 bytes (shape guessed from the lines of the table, as no size is given)\n")
        << QByteArray();
    // Column 13 is the closing brace, the place where the missing values should have been. A
    // picture of 3x2 needs one byte for each of its two rows.
    QTest::newRow("header, no data") << QByteArray("x[] = { 3,2 };") << 1 << QByteArray()
                                     << QByteArray(
                                            "dotwright-cli: CODE:1:13: Error: 0 values, too few for 3x2: 2 needed\n");
    QTest::newRow("only the first array") << QByteArray("a[] = {8,1,0xFF};\nb[] = {8,2,0xFF,0xFF};") << 0
                                          << QByteArray("8x1 pixels, 1 bytes\n") << QByteArray();
    QTest::newRow("invalid value, line and column")
        << QByteArray("x[] = {\n  8,2,\n  0xG1,\n  0xFF\n};") << 1 << QByteArray()
        << QByteArray("dotwright-cli: CODE:3:3: Error, invalid value: 0xG1\n");
    // A CR LF pair ends one line and not two, and the blanks before the value count as columns,
    // which puts it at 3:8. 0x1FF is well formed but does not fit into a byte.
    QTest::newRow("CR LF lines") << QByteArray("x[] = {\r\n8,2,\r\n0x01,  0x1FF };") << 1 << QByteArray()
                                 << QByteArray("dotwright-cli: CODE:3:8: Error, invalid value: 0x1FF\n");
    // Both accented letters are two bytes long in UTF-8. The bad value is the 31st character but
    // begins at the 33rd byte, so counting bytes would report the wrong column.
    QTest::newRow("columns count characters")
        << QByteArray("const char \xC3\xA9t\xC3\xA9[] = { 8,1,0x01,0xG1 };") << 1 << QByteArray()
        << QByteArray("dotwright-cli: CODE:1:31: Error, invalid value: 0xG1\n");
    // The position is that of the second comma, where a value was expected.
    QTest::newRow("empty value") << QByteArray("x[] = { 8,1,,0x01 };") << 1 << QByteArray()
                                 << QByteArray("dotwright-cli: CODE:1:13: Error, empty value\n");
    QTest::newRow("no position for a syntax error")
        << QByteArray("x = { 0x01, 0x02 };") << 1 << QByteArray()
        << QByteArray("dotwright-cli: CODE: Syntax Error: '[]' not found\n");
    QTest::newRow("width 0") << QByteArray("x[] = {\n  0,2,0x01 };") << 1 << QByteArray()
                             << QByteArray("dotwright-cli: CODE:2:3: Error: first dimension (W) must be positive\n");
}

void TestCli::parseSummaryAndErrors() {
    QFETCH(QByteArray, code);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    CliFixture cli;
    // The same code is read from a file and from standard input and must give the same answer,
    // apart from the name in the messages, which is <stdin> for the latter.
    cli.writeFile("code.h", code);
    const CliRun fromFile = cli.run({"--parse", "code.h"});
    QCOMPARE(fromFile.exitCode, exitCode);
    QCOMPARE(fromFile.out, out);
    QCOMPARE(fromFile.err, QByteArray(err).replace("CODE", "code.h"));

    const CliRun fromInput = cli.run({"--parse", "-"}, code);
    QCOMPARE(fromInput.exitCode, exitCode);
    QCOMPARE(fromInput.out, out);
    QCOMPARE(fromInput.err, QByteArray(err).replace("CODE", "<stdin>"));

    // A failed parse leaves the BMP file alone.
    cli.writeFile("old.bmp", "old");
    // The code is read once more, now with a BMP file as the target. Nothing may be written until
    // the code has been read without an error.
    QCOMPARE(cli.run({"--parse", "code.h", "-o", "old.bmp"}).exitCode, exitCode);
    if (exitCode != 0) QCOMPARE(cli.readFile("old.bmp"), QByteArray("old"));
}

// A game's sprites file: a sound table first, an image with its mask, a
// table of frames and an array that reads as no picture.
void TestCli::parseNamedAndEveryArray() {
    CliFixture cli;
    // The five arrays differ in how they read: song has values above 255, ball has a size header,
    // ball_mask belongs to ball, bars needs its size from outside, and broken holds a bad number.
    // The error positions expected below depend on the line breaks in this text.
    cli.writeFile("sprites.h",
                  "const uint16_t song[] = { 262, 4, 294, 4 };\n"
                  "const uint8_t PROGMEM ball[] = { 8, 8, 0x00, 0x3C, 0x42, 0x81, 0x81, 0x42, 0x3C, 0x00 };\n"
                  "const uint8_t PROGMEM ball_mask[] = { 0x00, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x00 };\n"
                  "const uint8_t PROGMEM bars[][8] = {\n  { 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0 },\n"
                  "  { 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF }\n};\n"
                  "const uint8_t broken[] = { 8, 1, 0xZZ };\n");
    const QStringList sprites{"--format", "arduboy2", "--parse", "sprites.h"};

    // Without --array the first array that reads as a picture is taken, so song is passed over
    // instead of ending the run. ball has ten values, two of them the size, which leaves 8 bytes.
    const CliRun first = cli.run(sprites);
    QCOMPARE(first.out, QByteArray("8x8 pixels, 8 bytes\n"));
    // The table has no size of its own. 8x8 takes 8 bytes a frame, so its 16 values are two
    // frames.
    const CliRun named = cli.run(sprites + QStringList{"--array", "bars", "--parse-size", "8x8"});
    QCOMPARE(named.out, QByteArray("8x8 pixels, 16 bytes, 2 frames\n"));
    const CliRun unknown = cli.run(sprites + QStringList{"--array", "wall"});
    QCOMPARE(unknown.exitCode, 1);
    QCOMPARE(unknown.err,
             QByteArray("dotwright-cli: sprites.h: no array called wall (the arrays: song, ball, ball_mask, bars, "
                        "broken)\n"));

    // With no output, "all" only lists. An array that does not read is part of the answer and not
    // a failure, so the code is 0. The mask is listed as such instead of as a picture.
    const CliRun listed = cli.run(sprites + QStringList{"--array", "all", "--parse-size", "8x8"});
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(listed.out, QByteArray("song\t4 values\tline 1\tError, invalid value: 262\n"
                                    "ball\t10 values\tline 2\t8x8 pixels, 8 bytes\n"
                                    "ball_mask\t8 values\tline 3\tthe mask of its image\n"
                                    "bars\t16 values\tline 4\t8x8 pixels, 16 bytes, 2 frames\n"
                                    "broken\t3 values\tline 8\tError, invalid value: 0xZZ\n"));

    QDir(cli.dir.path()).mkdir("out");
    // With an output the same two arrays become failures with a position and make the code 1, yet
    // the others are still written. The mask gets no file of its own: it goes into ball.png as
    // transparency, and bars, which has none, becomes a BMP file.
    const CliRun all = cli.run(sprites + QStringList{"--array", "all", "--parse-size", "8x8", "-o", "out"});
    QCOMPARE(all.exitCode, 1);
    QCOMPARE(all.err, QByteArray("dotwright-cli: sprites.h:1:27: song: Error, invalid value: 262\n"
                                 "dotwright-cli: sprites.h:8:34: broken: Error, invalid value: 0xZZ\n"));
    QCOMPARE(QDir(cli.path("out")).entryList(QDir::Files), QStringList({"ball.png", "bars.bmp"}));
    const QImage ball(cli.path("out/ball.png"));
    QCOMPARE(ball.size(), QSize(8, 8));
    // Column 3 is 0x81 (bit 0 on top, a lit pixel 1) in a mask of 0xFF; column 0 is masked out.
    QCOMPARE(qAlpha(ball.pixel(0, 0)), 0);
    // Bit 0 of column 3 is set, so its top pixel is lit and white. Bit 3 of 0x81 is clear, so the
    // pixel at (3,3) is black, and as the mask is set there it is opaque rather than transparent.
    QCOMPARE(ball.pixel(3, 0), qRgba(255, 255, 255, 255));
    QCOMPARE(ball.pixel(3, 3), qRgba(0, 0, 0, 255));
    QCOMPARE(QImage(cli.path("out/bars.bmp")).size(), QSize(16, 8));

    // One array with its mask: a .png name keeps the mask, a BMP file says it leaves it out.
    const CliRun png = cli.run(sprites + QStringList{"--array", "ball", "-o", "ball.PNG"});
    QCOMPARE(png.err, QByteArray());
    QCOMPARE(png.exitCode, 0);
    const QImage one(cli.path("ball.PNG"));
    QCOMPARE(qAlpha(one.pixel(0, 0)), 0);
    QCOMPARE(one.pixel(3, 3), qRgba(0, 0, 0, 255));
    const CliRun bmp = cli.run(sprites + QStringList{"--array", "ball", "-o", "ball.bmp"});
    // Leaving the mask out is told on standard error but is not a failure.
    QCOMPARE(bmp.exitCode, 0);
    QCOMPARE(bmp.err, QByteArray("dotwright-cli: ball.bmp: a BMP file holds no mask: the mask of sprites.h is left out "
                                 "(a .png file keeps it)\n"));
    QCOMPARE(QImage(cli.path("ball.bmp")).size(), QSize(8, 8));
}

// Two 145 x 8 frames come back from code as one BMP file 290 wide: the
// limit of 255 is a frame's, so that file converts back into the same code.
void TestCli::wideSheetRoundTrips() {
    // The sheet of 145 x 16 holds two frames one above the other. They come back side by side, 2 *
    // 145 = 290 wide, and frames are taken in the same order from either arrangement.
    CliFixture cli;
    cli.writePicture("sheet.png", 145, 16, [](int x, int y) { return (x * 7 + y * 3) % 11 < 4; });
    const QStringList sheet{"--format", "arduboy2", "--frame", "145x8"};
    QCOMPARE(cli.run(sheet + QStringList{"-o", "sheet.h", "sheet.png"}).exitCode, 0);
    // A folder of its own lets the file keep the name "sheet", on which the array's name and so
    // the comparison with sheet.h depend.
    QDir(cli.dir.path()).mkdir("back");
    QCOMPARE(cli.run({"--format", "arduboy2", "--parse", "sheet.h", "-o", "back/sheet.bmp"}).exitCode, 0);
    QCOMPARE(QImage(cli.path("back/sheet.bmp")).size(), QSize(290, 8));

    const CliRun again = cli.run(sheet + QStringList{"back/sheet.bmp"});
    QCOMPARE(again.err, QByteArray());
    QCOMPARE(again.out, cli.readFile("sheet.h"));
    // Without frames of the size the picture is still too large.
    QCOMPARE(cli.run({"--format", "arduboy2", "back/sheet.bmp"}).exitCode, 1);
}

void TestCli::transparentSpriteSheet() {
    CliFixture cli;
    // Two 8 x 8 frames, named as the community's converter expects; the
    // left column of each frame is transparent.
    QImage sheet(16, 8, QImage::Format_ARGB32);
    // Columns 0 and 8, the first of each frame, are fully transparent. In the others every third
    // pixel along a row is white and the rest are opaque black, so the image bytes are not all
    // alike.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            sheet.setPixel(x, y, x % 8 == 0 ? 0x00000000u : (x + y) % 3 == 0 ? 0xFFFFFFFFu : 0xFF000000u);
    const QString picture = cli.save("hero_8x8.png", sheet);

    // The frame size comes from "_8x8" at the end of the file name, and that part is dropped from
    // the array's name. No --mask is given: the transparency alone brings a mask, whose bytes
    // alternate with those of the image.
    const CliRun plus = cli.run({"--format", "arduboy2", "--constants", picture});
    QCOMPARE(plus.exitCode, 0);
    QVERIFY(
        plus.out.contains("constexpr uint8_t hero_width = 8;\r\nconstexpr uint8_t hero_height = 8;\r\n"
                          "constexpr uint8_t hero_frames = 2;\r\n"));
    QVERIFY(plus.out.contains("unsigned char hero[] ="));
    QVERIFY(plus.out.contains("  // frame 1\r\n"));
    // The transparent column: image byte 0x00, mask byte 0x00, in each frame.
    QVERIFY2(plus.out.contains("  // frame 0\r\n  0x00,0x00,"), plus.out.constData());

    // Compressed, the image and the mask are separate arrays for each frame instead of alternating
    // bytes, which is why there are two tables to reach them.
    const CliRun compressed = cli.run({"--format", "arduboy2", "--mask", "auto", "--compress", picture});
    QCOMPARE(compressed.exitCode, 0);
    // A compressed frame is an array of its own, reached through the table.
    QVERIFY(compressed.out.contains("unsigned char hero_0[] = \r\n{\r\n  0x07,0x07,"));
    QVERIFY(compressed.out.contains("const uint8_t* const hero_frames[] = {hero_0, hero_1};"));
    QVERIFY(compressed.out.contains("const uint8_t* const hero_mask_frames[] = {hero_mask_0, hero_mask_1};"));
}

void TestCli::headerlessCodeWithItsSize() {
    CliFixture cli;
    cli.writeFile("logo.h", "const unsigned char logo[] PROGMEM = { 0xFF, 0x81, 0x81, 0xFF };\n");
    // One line without a header: only the size tells its shape.
    QCOMPARE(cli.run({"--format", "arduboy2", "--parse", "logo.h"}).exitCode, 1);
    // Eight rows fit into one byte for each column, so 4x8 needs exactly the four values that are
    // there.
    const CliRun parsed = cli.run({"--format", "arduboy2", "--parse-size", "4x8", "--parse", "logo.h"});
    QCOMPARE(parsed.err, QByteArray());
    QCOMPARE(parsed.out, QByteArray("4x8 pixels, 4 bytes\n"));
}

void TestCli::xbmFilesAndTheDisplayFormats() {
    CliFixture cli;
    // 9 x 2: the top row black, white, black...; the second row all white.
    const QString picture = cli.writePicture("dot-9x2.png", 9, 2, [](int x, int y) { return y == 0 && x % 2 == 0; });
    QDir(cli.dir.path()).mkdir("xbm");
    // Writes the code and an XBM file in one run. The dash in the file name is kept for the file
    // but dropped from the names inside it, since these have to be identifiers.
    const CliRun run = cli.run({"--format", "xbm", "--no-size", "--xbm", "xbm", picture});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    // The row format: 1 is a light pixel, the left pixel in bit 0, padding 0.
    QVERIFY(run.out.contains("{\r\n  0xAA,0x00,\r\n  0xFF,0x01,\r\n}; "));
    const QByteArray file = cli.readFile("xbm/dot-9x2.xbm");
    QVERIFY(file.startsWith("#define dot9x2_width 9\n#define dot9x2_height 2\n"));  // named as arrays are
    const QImage read(cli.path("xbm/dot-9x2.xbm"));                                 // Qt's own XBM reader
    QCOMPARE(read.size(), QSize(9, 2));
    // Reads the file the way another program would: the even pixels of the top row must come out
    // dark, as they were drawn, although in the array above it is the light pixels that are 1.
    for (int x = 0; x < 9; ++x) QCOMPARE(qGray(read.pixel(x, 0)) < 128, x % 2 == 0);

    // The same rows with the left pixel in the highest bit. White at 1, 3, 5 and 7 is 01010101, or
    // 0x55, and the ninth pixel of the white row is 0x80.
    const CliRun adafruit = cli.run({"--format", "adafruit", "--no-size", picture});
    QVERIFY(adafruit.out.contains("{\r\n  0x55,0x00,\r\n  0xFF,0x80,\r\n}; "));
    // One byte for each of the nine columns, the top pixel in bit 0. The bottom row is white
    // throughout and adds 0x02 everywhere; the top row adds 0x01 in the odd columns, so 0x02 and
    // 0x03 alternate.
    const CliRun pages = cli.run({"--format", "ssd1306", "--no-size", "--no-wrap", picture});
    QVERIFY(pages.out.contains("{ 0x02,0x03,0x02,0x03,0x02,0x03,0x02,0x03,0x02 }; "));
}

void TestCli::animatedGifIsASheet() {
    CliFixture cli;
    // Two 4 x 2 frames, black and white: 0110 / 1001, then 1100 / 0011 (1 white).
    const QString gif = cli.writeFile(
        "walk.gif", QByteArray::fromHex("47494638396104000200f10000000000ffffffff000000ff0021f904000a0000002c000000"
                                        "000400020000020704c3100c4130050021f904000a0000002c00000000040002000002070c"
                                        "431004c13005003b"));
    const CliRun sheet = cli.run({"--format", "arduboy2", "--constants", "--no-wrap", gif});
    QCOMPARE(sheet.err, QByteArray());
    QVERIFY(sheet.out.contains("constexpr uint8_t walk_frames = 2;"));
    // The size stands once in front of both frames, and white is 1. In the first frame column 0 is
    // black over white, or 0x02, and column 1 white over black, or 0x01. The second frame, 1100
    // over 0011, gives 0x01,0x01,0x02,0x02.
    QVERIFY(sheet.out.contains("{ 4,2,0x02,0x01,0x01,0x02,0x01,0x01,0x02,0x02 }; "));
    // The record formats write a table of bitmaps, each with its size.
    QVERIFY(cli.run({"--no-wrap", gif}).out.contains("walk[][4] = { {4,2,0x90,0x60}, {4,2,0x30,0xC0} }; "));
}

// Starts a QCoreApplication, so no display is needed to run the tests; QImage works without one.
// The moc file is included after it because the class with Q_OBJECT is declared in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
