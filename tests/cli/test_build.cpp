// dotwright-cli --build: a manifest's options give the arrays the same
// options give on the command line; its faults name the manifest's line and
// write nothing; outputs are written only when their bytes change; the
// depfile is read back by make.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include "CliRunner.h"

using namespace dw::test;

namespace {

// The macro must be a string literal, as the compiler joins it to the slash; with the slash in
// place, file names can be appended directly.
const QString kInput = QStringLiteral(DOTWRIGHT_GOLDEN_INPUT "/");

// The golden pictures the cases read, copied into the run's folder under art/.
void CopyPictures(const CliFixture& cli) {
    // QFile::copy makes no folders, so art/ has to exist before the first copy.
    QDir().mkpath(cli.path("art"));
    for (const char* name : {"ring.png", "dot.png", "bars.png", "ball_8x8.png", "hero_8x6_1.png", "photo.png",
                             "blink.gif", "check er-1.png"})
        QVERIFY(QFile::copy(kInput + name, cli.path(QStringLiteral("art/") + name)));
}

// The code as a header holds it: lines without their trailing blanks and
// their CR, binary values as C writes them.
QByteArray AsInAHeader(const QByteArray& code) {
    // The CRs go first: in "1, \r\n" the blank stands before the CR, and the next pattern finds it
    // only once it stands right before the newline.
    QString text = QString::fromUtf8(code);
    text.remove(u'\r');
    text.replace(QRegularExpression(QStringLiteral("[ \t]+\n")), QStringLiteral("\n"));
    // B00011000 becomes 0b00011000. The word boundaries leave longer names alone, such as a B
    // followed by nine digits.
    text.replace(QRegularExpression(QStringLiteral("\\bB([01]{8})\\b")), QStringLiteral("0b\\1"));
    return text.toUtf8();
}

// Dates a file back to a fixed moment in 2001, far enough that a later write shows even where file
// times are coarse. ReadWrite opens without truncating, so the contents stay.
void SetOld(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000), QFileDevice::FileModificationTime));
}

// A new QFileInfo for each call, since one that is kept may answer with the time it read earlier.
QDateTime ModifiedAt(const QString& path) { return QFileInfo(path).lastModified(); }

}  // namespace

// Each test function, and each data row of one, works in a new CliFixture, so no output of an
// earlier row can make a later one pass.
class TestBuild : public QObject {
    Q_OBJECT
private slots:
    void optionsAsOnTheCommandLine_data();
    void optionsAsOnTheCommandLine();
    void faultsNameTheirLine_data();
    void faultsNameTheirLine();
    void headerHoldsEveryPictureAndItsIndex();
    void fxDataAsOnTheCommandLine();
    void writesOnlyWhatChanged();
    void depfileIsReadByMake();
};

// The args column must spell out the result of merging the picture's options over the defaults,
// not both sets. A switch set to false there turns into its --no- form, as size = false does into
// --no-size.
void TestBuild::optionsAsOnTheCommandLine_data() {
    QTest::addColumn<QByteArray>("defaults");  // the [defaults] table's lines
    QTest::addColumn<QByteArray>("picture");   // the entry in pictures = [...]
    QTest::addColumn<QStringList>("args");     // the same on the command line
    QTest::newRow("a plain file name") << QByteArray() << QByteArray("\"art/ring.png\"") << QStringList{};
    QTest::newRow("defaults: format, bin, no size, no wrap")
        << QByteArray("format = \"arduboy\"\nbin = true\nsize = false\nwrap = false") << QByteArray("\"art/bars.png\"")
        << QStringList{"--format", "arduboy", "--bin", "--no-size", "--no-wrap"};
    // hex in the picture has to undo bin from the defaults, so --bin is absent from the arguments.
    QTest::newRow("an opposite's name: hex, no-size")
        << QByteArray("bin = true") << QByteArray("{ file = \"art/ring.png\", hex = true, no-size = true }")
        << QStringList{"--hex", "--no-size"};
    // The default mask "none" loses to the picture's "plus", while the format, which the picture
    // leaves out, still comes from the defaults.
    QTest::newRow("sprites: mask and constants over the defaults")
        << QByteArray("format = \"arduboy2\"\nmask = \"none\"")
        << QByteArray("{ file = \"art/hero_8x6_1.png\", mask = \"plus\", constants = true }")
        << QStringList{"--format", "arduboy2", "--mask", "plus", "--constants"};
    QTest::newRow("compress, external mask") << QByteArray("format = \"arduboy2\"")
                                             << QByteArray(
                                                    "{ file = \"art/ball_8x8.png\", compress = true, mask = "
                                                    "\"external\" }")
                                             << QStringList{"--format", "arduboy2", "--compress", "--mask", "external"};
    QTest::newRow("frames of an animation") << QByteArray("format = \"arduboy2\"") << QByteArray("\"art/blink.gif\"")
                                            << QStringList{"--format", "arduboy2"};
    // The threshold is a bare TOML number here, and has to act as the text "100" does on the
    // command line.
    QTest::newRow("conversion: dither, scale, threshold as a number")
        << QByteArray("dither = \"fs\"\nscale = \"32x16\"")
        << QByteArray("{ file = \"art/photo.png\", threshold = 100 }")
        << QStringList{"--dither", "fs", "--scale", "32x16", "--threshold", "100"};
    QTest::newRow("rotate, flip, invert, background")
        << QByteArray("rotate = 90\nflip = \"h\"")
        << QByteArray("{ file = \"art/ring.png\", invert = true, background = \"black\" }")
        << QStringList{"--rotate", "90", "--flip", "h", "--invert", "--background", "black"};
    // Within one entry a list adds up, so both flips apply; the next row shows that defaults and
    // picture do not add up.
    QTest::newRow("a list gives an option twice: both flips")
        << QByteArray() << QByteArray("{ file = \"art/ring.png\", flip = [\"h\", \"v\"] }")
        << QStringList{"--flip", "h", "--flip", "v"};
    // Only the vertical flip is expected. Were the two values joined, the result would be that of
    // the row above.
    QTest::newRow("a picture's option replaces the default's whole")
        << QByteArray("flip = \"h\"") << QByteArray("{ file = \"art/ring.png\", flip = \"v\" }")
        << QStringList{"--flip", "v"};
    QTest::newRow("definition, xbm") << QByteArray("format = \"xbm\"\ndefinition = \"const uint8_t Bmp[] PROGMEM =\"")
                                     << QByteArray("\"art/ring.png\"")
                                     << QStringList{"--format", "xbm", "--definition", "const uint8_t Bmp[] PROGMEM ="};
    QTest::newRow("a frame grid") << QByteArray("format = \"arduboy2\"")
                                  << QByteArray("{ file = \"art/ring.png\", frame = \"3x3\" }")
                                  << QStringList{"--format", "arduboy2", "--frame", "3x3"};
}

// Builds a header from the manifest, converts the same picture with the plain command, and looks
// for the second result inside the first. Both runs must succeed, so a row cannot pass on two
// matching failures.
void TestBuild::optionsAsOnTheCommandLine() {
    QFETCH(QByteArray, defaults);
    QFETCH(QByteArray, picture);
    QFETCH(QStringList, args);
    CliFixture cli;
    CopyPictures(cli);
    cli.writeFile("dotwright.toml",
                  "[defaults]\n" + defaults + "\n[[header]]\npath = \"sprites.h\"\npictures = [ " + picture + " ]\n");
    const CliRun build = cli.run({"--build"});
    QVERIFY2(build.exitCode == 0, build.err.constData());

    // Takes the path from the entry up to its closing quote: { file = "art/ring.png", flip = "v" }
    // gives art/ring.png. A row must therefore name a picture under art/, and only the first one
    // is compared.
    const QString file = QRegularExpression(QStringLiteral("art/[^\"]+")).match(QString::fromUtf8(picture)).captured();
    const CliRun alone = cli.run(args + QStringList{file});
    QVERIFY2(alone.exitCode == 0, alone.err.constData());
    const QByteArray header = cli.readFile("sprites.h");
    // Contained, not equal: the header also holds its heading comment and the index of its
    // pictures.
    QVERIFY2(header.contains(AsInAHeader(alone.out)), header.constData());
}

void TestBuild::faultsNameTheirLine_data() {
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QByteArray>("error");  // after "dotwright-cli: "
    const QByteArray header = "[[header]]\npath = \"sprites.h\"\n";
    QTest::newRow("unknown key at the top") << QByteArray("colours = 2\n" + header + "pictures = [\"art/dot.png\"]\n")
                                            << QByteArray("dotwright.toml:1: unknown key 'colours'");
    QTest::newRow("unknown option in the defaults")
        << QByteArray("[defaults]\nformat = \"arduboy2\"\nzoom = 2\n" + header + "pictures = [\"art/dot.png\"]\n")
        << QByteArray("dotwright.toml:3: unknown option 'zoom' in [defaults]");
    QTest::newRow("a run's own option is no manifest key")
        << QByteArray("[defaults]\nheader = true\n" + header + "pictures = [\"art/dot.png\"]\n")
        << QByteArray("dotwright.toml:2: unknown option 'header' in [defaults]");
    QTest::newRow("unknown key in a picture")
        << QByteArray(header + "pictures = [\n  \"art/dot.png\",\n  { file = \"art/ring.png\", colour = 1 },\n]\n")
        << QByteArray("dotwright.toml:5: unknown key 'colour' in a picture");
    QTest::newRow("unknown key in a header") << QByteArray(header + "pictures = [\"art/dot.png\"]\nfolder = \"x\"\n")
                                             << QByteArray("dotwright.toml:4: unknown key 'folder' in a [[header]]");
    QTest::newRow("a wrong value") << QByteArray(header +
                                                 "pictures = [\n  { file = \"art/dot.png\", dither = \"best\" },\n]\n")
                                   << QByteArray(
                                          "dotwright.toml:4: invalid dither 'best' (use none, fs, atkinson, "
                                          "bayer4 or bayer8)");
    QTest::newRow("a switch given a word")
        << QByteArray("[defaults]\ninvert = \"yes\"\n" + header + "pictures = [\"art/dot.png\"]\n")
        << QByteArray("dotwright.toml:2: 'invert' is true or false");
    QTest::newRow("a missing picture") << QByteArray(header +
                                                     "pictures = [\n  \"art/dot.png\",\n  \"art/gone.png\",\n]\n")
                                       << QByteArray("dotwright.toml:5: art/gone.png: ko: cannot read (no such file)");
    // No format is set in this manifest, so the message names gamebuino, the one used by default.
    QTest::newRow("an option for another format")
        << QByteArray(header + "pictures = [\n  { file = \"art/dot.png\", mask = \"plus\" },\n]\n")
        << QByteArray("dotwright.toml:4: --mask needs a format with masks (arduboy2 or arduboyfx); gamebuino has none");
    QTest::newRow("a name that is no identifier")
        << QByteArray(header + "pictures = [\n  { file = \"art/dot.png\", name = \"2 dots\" },\n]\n")
        << QByteArray("dotwright.toml:4: name '2 dots' is not a C identifier");
    QTest::newRow("a definition without its name")
        << QByteArray("[defaults]\ndefinition = \"const char x[] =\"\n" + header + "pictures = [\n\"art/dot.png\"]\n")
        << QByteArray("dotwright.toml:6: definition has no \"Bmp\" to name the array");
    QTest::newRow("a picture without file") << QByteArray(header + "pictures = [\n  { name = \"dot\" },\n]\n")
                                            << QByteArray("dotwright.toml:4: a picture without 'file'");
    // A missing key has no line of its own, so the line of its table's heading stands in, here and
    // in the fx row below.
    QTest::newRow("a header without path") << QByteArray("[[header]]\npictures = [\"art/dot.png\"]\n")
                                           << QByteArray("dotwright.toml:1: a [[header]] without 'path'");
    QTest::newRow("an fx without folder") << QByteArray("[[fx]]\npictures = [\"art/dot.png\"]\n")
                                          << QByteArray("dotwright.toml:1: a [[fx]] without 'folder'");
    QTest::newRow("two headers of one path")
        << QByteArray(header + "pictures = [\"art/dot.png\"]\n" + header + "pictures = [\"art/ring.png\"]\n")
        << QByteArray("dotwright.toml:4: a second [[header]] writes sprites.h");
    // Nothing in the manifest can be pointed at, so the message carries the file's name without a
    // line.
    QTest::newRow("no header") << QByteArray("[defaults]\nformat = \"arduboy2\"\n")
                               << QByteArray("dotwright.toml: no [[header]] or [[fx]] to write");
    // Here and in the next row the output path is also something the build reads. The message
    // starts with that path, and the checks at the end of the test make sure the file kept its
    // bytes.
    QTest::newRow("a header onto its own picture")
        << QByteArray("[[header]]\npath = \"art/dot.png\"\npictures = [\"art/dot.png\"]\n")
        << QByteArray("art/dot.png: is an input of this build; not replaced");
    QTest::newRow("a header onto the manifest")
        << QByteArray("[[header]]\npath = \"dotwright.toml\"\npictures = [\"art/dot.png\"]\n")
        << QByteArray("dotwright.toml: is an input of this build; not replaced");
    // The list is never closed. Only the place is expected, and the wording after it is left open.
    QTest::newRow("not TOML") << QByteArray(header + "pictures = [\"art/dot.png\"\n")
                              << QByteArray("dotwright.toml:3: ");
}

// Runs a faulty manifest and expects exit code 1, a single line of error and all files as they
// were.
void TestBuild::faultsNameTheirLine() {
    QFETCH(QByteArray, manifest);
    QFETCH(QByteArray, error);
    CliFixture cli;
    CopyPictures(cli);
    cli.writeFile("dotwright.toml", manifest);
    // An earlier output is put in place, so a build that writes or empties it before finding the
    // fault is noticed.
    cli.writeFile("sprites.h", "old");
    const CliRun run = cli.run({"--build"});
    QCOMPARE(run.exitCode, 1);
    // Compares the beginning only, which lets a row leave out the end of a message.
    QVERIFY2(run.err.startsWith("dotwright-cli: " + error), run.err.constData());
    // One newline means one message: the run reports a single fault and adds nothing after it.
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(cli.readFile("sprites.h"), QByteArray("old"));
    QCOMPARE(cli.readFile("dotwright.toml"), manifest);
    QCOMPARE(cli.readFile("art/dot.png"), ReadAll(kInput + "dot.png"));
}

// Follows one manifest through listing, a build into another tree and a build in place, then
// checks the names in the headers and the index that lists them.
void TestBuild::headerHoldsEveryPictureAndItsIndex() {
    CliFixture cli;
    CopyPictures(cli);
    // The manifest in a folder of its own: its paths are its folder's.
    cli.writeFile("game/dotwright.toml",
                  "[defaults]\nformat = \"arduboy2\"\n"
                  "[[header]]\npath = \"gen/sprites.h\"\n"
                  "pictures = [\"../art/ring.png\", { file = \"../art/dot.png\", name = "
                  "\"sprites_all\" }, { file = \"../art/bars.png\", name = \"bars2\" }]\n"
                  "[[header]]\npath = \"other.h\"\npictures = [\"../art/ring.png\"]\n");
    QDir().mkpath(cli.path("game/gen"));
    const CliRun list = cli.run({"--list-outputs", "game/dotwright.toml"});
    QCOMPARE(list.exitCode, 0);
    // Paths are listed as seen from the folder of the run: the manifest's folder game/ is put
    // before gen/sprites.h.
    QCOMPARE(list.out, QByteArray("game/gen/sprites.h\ngame/other.h\n"));
    // Listing must not write. This has to be checked before the first build in place, which makes
    // the file.
    QVERIFY(!QFileInfo::exists(cli.path("game/gen/sprites.h")));
    // A build tree of its own: the outputs go there, the pictures stay the manifest's.
    QCOMPARE(cli.run({"--list-outputs", "--outdir", "tree", "game/dotwright.toml"}).out,
             QByteArray("tree/gen/sprites.h\ntree/other.h\n"));
    // The test makes no tree/ folder, so the build has to make it and gen/ inside it.
    QCOMPARE(cli.run({"--build", "--outdir", "tree", "game/dotwright.toml"}).exitCode, 0);
    QVERIFY(cli.readFile("tree/gen/sprites.h").contains("sprites_count = 3;"));

    const CliRun run = cli.run({"--build", "game/dotwright.toml"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QByteArray header = cli.readFile("game/gen/sprites.h");
    // The heading gives bare file names, although the manifest reaches them through ../art/.
    QVERIFY(header.startsWith("// Dotwright: ring.png, dot.png, bars.png; Arduboy2, hex, size, wrap,"));
    // The index keeps its name; the picture that asked for it gives way.
    QVERIFY(header.contains("PROGMEM const unsigned char ring[] =\n"));
    // The index of sprites.h is sprites_all, the very name dot.png asks for, so the picture gets
    // _2.
    QVERIFY(header.contains("PROGMEM const unsigned char sprites_all_2[] =\n"));
    QVERIFY(header.contains("PROGMEM const unsigned char bars2[] =\n"));
    // The index follows the manifest's order and uses the final names, so sprites_all_2 and not
    // the name asked for.
    QVERIFY2(header.contains("PROGMEM const unsigned char* const sprites_all[] =\n{\n  ring,\n  sprites_all_2,\n  "
                             "bars2,\n};\nconstexpr uint8_t sprites_count = 3;\n"),
             header.constData());
    // A single picture gets an index too. ring keeps its plain name although sprites.h has one as
    // well: names are told apart within a header, not across them.
    QVERIFY(cli.readFile("game/other.h").contains("const unsigned char* const other_all[] =\n{\n  ring,\n};\n"));
    // Stable: a second build writes the same bytes.
    cli.writeFile("game/gen/sprites.h", "");
    // The header was emptied just before, so equal bytes can only come from this build writing
    // them again.
    QCOMPARE(cli.run({"--build", "game/dotwright.toml"}).exitCode, 0);
    QCOMPARE(cli.readFile("game/gen/sprites.h"), header);
}

// Builds two fx folders from one manifest and compares the first, byte for byte, with what --fx
// writes for the same pictures in the same order.
void TestBuild::fxDataAsOnTheCommandLine() {
    CliFixture cli;
    CopyPictures(cli);
    cli.writeFile("dotwright.toml",
                  "[defaults]\nformat = \"arduboy2\"\n"
                  "[[fx]]\nfolder = \"fx\"\npictures = [\"art/ball_8x8.png\", \"art/hero_8x6_1.png\"]\n"
                  "[[fx]]\nfolder = \"named\"\npictures = [{ file = \"art/ring.png\", name = "
                  "\"player\" }]\n");
    const CliRun list = cli.run({"--list-outputs"});
    QCOMPARE(list.out, QByteArray("fx/fxdata-data.bin\nfx/fxdata.bin\nfx/fxdata.h\nnamed/fxdata-data.bin\n"
                                  "named/fxdata.bin\nnamed/fxdata.h\n"));
    // Neither fx/ nor named/ exists yet; the build makes both.
    const CliRun build = cli.run({"--build"});
    QVERIFY2(build.exitCode == 0, build.err.constData());

    QDir().mkpath(cli.path("alone"));
    QCOMPARE(cli.run({"--fx", "alone", "--format", "arduboy2", "art/ball_8x8.png", "art/hero_8x6_1.png"}).exitCode, 0);
    for (const char* file : {"fxdata.bin", "fxdata-data.bin", "fxdata.h"})
        QCOMPARE(cli.readFile(QStringLiteral("fx/") + file), cli.readFile(QStringLiteral("alone/") + file));
    // The constant takes the name given in the manifest, player, and not the file's ring.
    QVERIFY(cli.readFile("named/fxdata.h").contains("constexpr uint24_t player = 0x000000;"));
}

// Tells a written file from an untouched one by its time: both headers are dated back, so a time
// that still matches means no write took place.
void TestBuild::writesOnlyWhatChanged() {
    CliFixture cli;
    CopyPictures(cli);
    const QByteArray manifest =
        "[[header]]\npath = \"a.h\"\npictures = [\"art/ring.png\"]\n"
        "[[header]]\npath = \"b.h\"\npictures = [\"art/dot.png\"]\n";
    cli.writeFile("dotwright.toml", manifest);
    QCOMPARE(cli.run({"--build"}).exitCode, 0);
    SetOld(cli.path("a.h"));
    SetOld(cli.path("b.h"));
    // Read back from the file instead of using the constant, so both sides of the later
    // comparisons come from the file system.
    const QDateTime old = ModifiedAt(cli.path("a.h"));
    QCOMPARE(cli.run({"--build"}).exitCode, 0);
    QCOMPARE(ModifiedAt(cli.path("a.h")), old);
    QCOMPARE(ModifiedAt(cli.path("b.h")), old);

    // Another option for b.h's picture: b.h alone is written again.
    const QByteArray before = cli.readFile("b.h");
    // The manifest names dot.png once, so b.h's entry alone changes; a.h must then stay untouched
    // although the manifest itself is newer.
    QByteArray changed = manifest;
    changed.replace("\"art/dot.png\"", "{ file = \"art/dot.png\", bin = true }");
    cli.writeFile("dotwright.toml", changed);
    QCOMPARE(cli.run({"--build"}).exitCode, 0);
    QCOMPARE(ModifiedAt(cli.path("a.h")), old);
    // The new time shows that b.h was written, the next check that bin changed its bytes.
    QVERIFY(ModifiedAt(cli.path("b.h")) != old);
    QVERIFY(cli.readFile("b.h") != before);
}

// Lets make judge the depfile: after one build everything must be up to date, and touching an
// input must make just the headers that read it out of date.
void TestBuild::depfileIsReadByMake() {
    const QString make = QStandardPaths::findExecutable(QStringLiteral("make"));
    if (make.isEmpty()) QSKIP("make is not installed");
    CliFixture cli;
    CopyPictures(cli);
    // Names make must read escaped: a blank, '#' and '$'.
    QVERIFY(QFile::copy(kInput + "dot.png", cli.path("art/odd #1 $x.png")));
    cli.writeFile("dotwright.toml",
                  "[[header]]\npath = \"a.h\"\npictures = [\"art/ring.png\"]\n"
                  "[[header]]\npath = \"b.h\"\npictures = [\"art/check er-1.png\", \"art/odd #1 "
                  "$x.png\"]\n");
    // The rule names no inputs, so make learns them from deps.d alone. The dash in -include keeps
    // the first run going, when that file does not exist yet.
    cli.writeFile("Makefile", "all: a.h b.h\na.h b.h:\n\t\"$(CLI)\" --build --depfile deps.d\n-include deps.d\n");
    // Runs make in the fixture's folder and hands it the program under test as CLI, which the
    // Makefile's recipe calls. Returns make's exit code.
    const auto runMake = [&](const QStringList& args) {
        QProcess process;
        process.setWorkingDirectory(cli.dir.path());
        process.start(make, QStringList{"CLI=" + cli.program} + args);
        process.waitForFinished(60000);
        return process.exitCode();
    };
    QCOMPARE(runMake({"-s"}), 0);
    QVERIFY(cli.readFile("deps.d").contains("odd\\ \\#1\\ $$x.png"));
    // With -q make runs nothing and answers by exit code: 0 when up to date, 1 when something
    // would be rebuilt.
    QCOMPARE(runMake({"-q"}), 0);  // up to date

    // Ten seconds ahead, so the input is newer than the headers just built even where file times
    // are coarse.
    const QDateTime later = QDateTime::currentDateTime().addSecs(10);
    for (const char* input : {"art/odd #1 $x.png", "dotwright.toml"}) {
        QFile file(cli.path(input));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(later, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(runMake({"-q", "b.h"}), 1);
        // Both headers depend on the manifest, but the picture belongs to b.h alone, so a.h must
        // stay up to date for it.
        QCOMPARE(runMake({"-q", "a.h"}), QByteArray(input) == "dotwright.toml" ? 1 : 0);
        // Makes this input older than the headers again. Otherwise the picture would still hold
        // b.h out of date in the next round, and the manifest's check would prove nothing.
        SetOld(cli.path(input));
    }
}

// The test only starts processes and reads files, so a QCoreApplication is enough and no display
// is needed.
QTEST_GUILESS_MAIN(TestBuild)
#include "test_build.moc"
