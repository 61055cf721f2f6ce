// dotwright-cli over a table of cases: every format, code option, sprite,
// mask and conversion option, the preferences, batches, the BMP and XBM
// folders and reading code back, each run's exit status, standard output,
// standard error and written files compared byte for byte with the files
// under expected/cli.
#include <QTest>

#include "Golden.h"
#include "cli/CliRunner.h"

using namespace dw::test;

namespace {

// The command as a shell would take it, for the reader of an expected file.
QString CommandText(const QStringList& args) {
    // This text is for display alone: the run gets the argument list itself, so the quoting here
    // never changes what the program receives.
    QString text = QStringLiteral("$ dotwright-cli");
    for (const QString& arg : args) {
        // An argument with a character outside this set is shown in single quotes, so {"--lf",
        // "check er-1.png"} reads $ dotwright-cli --lf 'check er-1.png'. An empty argument also
        // gets quotes, as it would otherwise be invisible in the line.
        const bool plain =
            !arg.isEmpty() && QRegularExpression(QStringLiteral("^[A-Za-z0-9_./=+-]+$")).match(arg).hasMatch();
        text += u' ' + (plain ? arg : u'\'' + arg + u'\'');
    }
    return text;
}

// The name becomes the row's data tag and then its file, expected/cli/NAME.txt. It must therefore
// be unique and made of lower-case letters and digits joined by single hyphens, or CheckGolden
// refuses it. A renamed row fails until its new file is written, and the file under the old name
// stays behind.
void Row(const char* name, const QStringList& args, const QString& preferences = {}, const QString& input = {}) {
    // The values must follow the order and types of the columns added in outputs_data: args,
    // preferences, input.
    QTest::newRow(name) << args << preferences << input;
}

}  // namespace

// Qt Test pairs the two slots by name: outputs_data fills the table, then outputs runs once for
// each row with that row's values. A new case needs a new Row and an expected file, and no new
// slot.
class TestGoldenCli : public QObject {
    Q_OBJECT
private slots:
    void outputs_data();
    void outputs();
};

// The columns have to be added before the first Row, since a row streams its values into them. An
// empty preferences or input value, the default in Row, means that outputs copies no preference
// file or gives empty standard input.
void TestGoldenCli::outputs_data() {
    // The preference file, from input/prefs, that the run finds as the
    // window's; the file of input/ given on standard input.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("preferences");
    QTest::addColumn<QString>("input");

    // Each format with the window's defaults, on pictures of odd sizes.
    const QStringList small{"ring.png", "bars.png", "dot.png"};
    // No --format is given, so this row also holds the format the program chooses by itself.
    Row("gamebuino", small);
    // The explicit QStringList is needed for the joining: a bare braced list cannot be an operand
    // of +.
    Row("arduboy", QStringList{"--format", "arduboy"} + small + QStringList{"screen.png"});
    Row("arduboy2", QStringList{"--format", "arduboy2"} + small + QStringList{"screen.png"});
    Row("adafruit", QStringList{"--format", "adafruit"} + small);
    Row("xbm", QStringList{"--format", "xbm"} + small);
    Row("ssd1306", QStringList{"--format", "ssd1306"} + small + QStringList{"screen.png"});
    Row("custom-columns", {"--format", "custom", "--prefs", "ring.png", "bars.png"}, "custom-columns.cfg");
    Row("custom-rows", {"--prefs", "ring.png", "bars.png"}, "custom-rows.cfg");
    Row("gamebuino-largest", {"big.png"});
    Row("arduboy-largest", {"--format", "arduboy", "--no-wrap", "big.png"});
    // The value is joined to the option with = here, while the rows above pass it as a separate
    // argument; both spellings stay covered.
    Row("ssd1306-largest", {"--format=ssd1306", "big.png"});

    // The code options, alone and together.
    Row("gamebuino-bin-no-size-no-wrap", {"--bin", "--no-size", "--no-wrap", "ring.png", "bars.png"});
    Row("arduboy-bin-lf", {"--format", "arduboy", "--bin", "--lf", "ring.png"});
    Row("arduboy2-no-size-no-wrap-lf", {"--format", "arduboy2", "--no-size", "--no-wrap", "--lf", "ring.png"});
    Row("adafruit-bin-invert", {"--format", "adafruit", "--bin", "--invert", "ring.png"});
    Row("xbm-invert-no-wrap", {"--format", "xbm", "--invert", "--no-wrap", "bars.png"});
    Row("ssd1306-invert-no-size", {"--format", "ssd1306", "--invert", "--no-size", "bars.png"});
    Row("gamebuino-invert", {"--invert", "bars.png"});
    Row("arduboy-invert", {"--format", "arduboy", "--invert", "bars.png"});
    Row("arduboy2-invert-bin", {"--format", "arduboy2", "--invert", "--bin", "bars.png"});
    Row("definition", {"--definition", "static const uint8_t Bmp[] PROGMEM = /* Bmp */", "ring.png", "bars.png"});
    Row("definition-without-name", {"--definition", "const char table[] =", "--lf", "dot.png"});
    // Three opposite pairs, the later of each being the one that should count.
    Row("last-option-wins", {"--bin", "--hex", "--no-size", "--size", "--no-wrap", "--wrap", "dot.png"});
    Row("output-file", {"-o", "sprites.h", "--lf", "ring.png", "bars.png"});
    Row("header-gamebuino", {"--header", "--bin", "ring.png", "bars.png"});
    Row("header-arduboy2", {"--header", "--format", "arduboy2", "--no-wrap", "ball_8x8.png", "check er-1.png"});
    Row("header-xbm-invert",
        {"--header", "--format", "xbm", "--invert", "--definition", "uint8_t Bmp[] =", "ring.png"});

    // Batches: names from the files, distinct; failures reported and skipped.
    Row("names", {"check er-1.png", "dot.png", "more/dot.png", "hero_8x6_1.png", "--", "-dot.png"});
    // A good picture stands last on purpose: its output shows that the run goes on after the
    // failures before it.
    Row("batch-with-failures", {"ring.png", "notes.png", "missing.png", "wide.png", "bars.png"});
    Row("single-failure", {"notes.png"});
    Row("too-large", {"--format", "arduboy2", "wide.png"});

    // Every picture reader, as each picture comes.
    // A GIF runs alone: decoded on a helper thread of a batch, it often makes
    // the run abort at exit, once the output is written (Qt's GIF plugin is
    // torn down after that thread's data).
    Row("readers", {"tile.bmp", "mono.bmp", "cat.iff", "logo.xbm", "grey.png", "photo.png"});
    Row("readers-arduboy2", {"--format", "arduboy2", "tile.bmp", "mono.bmp", "cat.iff", "logo.xbm"});
    Row("gif", {"blink.gif"});

    // Sprites: frames from the name or the options, masks, compression.
    Row("sheet-from-name", {"--format", "arduboy2", "--constants", "hero_8x6_1.png"});
    // The same picture as in the row above, whose name carries 8x6, now with a frame height of 3
    // from the options.
    Row("sheet-from-options",
        {"--format", "arduboy2", "--frame", "8x3", "--spacing", "1", "--constants", "hero_8x6_1.png"});
    Row("frames-leave-a-rest", {"--format", "arduboy2", "--frame", "4x4", "ring.png"});
    Row("frames-whole-picture", {"--format", "arduboy2", "--frame", "0x0", "--constants", "ball_8x8.png"});
    Row("spacing-alone", {"--format", "arduboy2", "--spacing", "2", "ring.png"});
    Row("arduboyfx", {"--format", "arduboyfx", "--constants", "hero_8x6_1.png", "ball_8x8.png", "half.png"});
    Row("sheet-other-formats", {"--format", "ssd1306", "--constants", "hero_8x6_1.png", "ball_8x8.png"});
    Row("sheet-record-formats", {"--constants", "hero_8x6_1.png", "ball_8x8.png"});
    Row("sheet-turned-record", {"--format", "arduboy", "--constants", "--bin", "--no-wrap", "hero_8x6_1.png"});
    Row("animation", {"--format", "arduboy2", "--constants", "blink.gif"});
    Row("mask-auto", {"--format", "arduboy2", "--constants", "ball_8x8.png", "half.png", "ring.png"});
    Row("mask-plus", {"--format", "arduboy2", "--mask", "plus", "ball_8x8.png", "ring.png"});
    Row("mask-external", {"--format", "arduboy2", "--mask", "external", "--constants", "ball_8x8.png", "ring.png"});
    Row("mask-none", {"--format", "arduboy2", "--mask=none", "ball_8x8.png"});
    Row("mask-other-formats", {"--format", "adafruit", "--mask", "plus", "ball_8x8.png"});
    Row("compress", {"--format", "arduboy2", "--compress", "ring.png", "screen.png", "dot.png"});
    Row("compress-mask-auto", {"--format", "arduboy2", "--compress", "--constants", "ball_8x8.png"});
    Row("compress-mask-external-bin",
        {"--format", "arduboy2", "--compress", "--mask", "external", "--bin", "--no-wrap", "half.png"});
    Row("compress-largest", {"--format", "arduboy2", "--compress", "big.png"});
    Row("compress-other-formats", {"--format", "gamebuino", "--compress", "ring.png"});

    // The conversion of pictures that are not black and white.
    const QStringList grey{"grey.png", "photo.png", "tile.bmp"};
    Row("threshold-default", grey);
    Row("threshold-low", QStringList{"--threshold", "60"} + grey);
    Row("threshold-high", QStringList{"--threshold=200"} + grey);
    Row("threshold-bw-untouched", {"--threshold", "255", "ring.png"});
    Row("dither-fs", QStringList{"--dither", "fs"} + grey);
    Row("dither-atkinson", QStringList{"--dither", "atkinson", "--threshold", "100"} + grey);
    Row("dither-bayer4", QStringList{"--dither", "bayer4"} + grey);
    Row("dither-bayer8", QStringList{"--dither", "bayer8", "--format", "arduboy2"} + grey);
    Row("scale-gamebuino", {"--scale", "84x48", "wide.png"});
    Row("scale-arduboy", {"--scale", "fit-arduboy", "--dither", "fs", "--format", "arduboy", "wide.png"});
    Row("scale-up", {"--scale", "20x30", "ring.png", "bars.png"});
    Row("scale-down-bw", {"--scale", "21x12", "screen.png"});
    Row("scale-fill", {"--scale", "84x48", "--fit", "fill", "wide.png"});
    Row("scale-stretch", {"--scale", "40x40", "--fit", "stretch", "--dither", "fs", "wide.png", "ring.png"});
    Row("tone",
        QStringList{"--gamma", "1.8", "--contrast", "20", "--brightness", "-10", "--dither", "atkinson"} + grey);
    Row("rotate-90", {"--rotate", "90", "bars.png", "ring.png"});
    Row("rotate-180-flip-h", {"--rotate", "180", "--flip", "h", "bars.png", "ring.png"});
    Row("rotate-270-flip-v", {"--rotate", "270", "--flip", "v", "--format", "arduboy", "bars.png"});
    // The option is repeated, once for each direction; unlike the pairs in last-option-wins, the
    // two are meant to add up.
    Row("flip-both", {"--flip", "h", "--flip", "v", "bars.png", "hero_8x6_1.png"});
    Row("rotate-sheet", {"--rotate", "90", "--format", "arduboy2", "hero_8x6_1.png"});
    Row("background-face", {"--format", "adafruit", "half.png", "ball_8x8.png"});
    Row("background-white", {"--background", "white", "--format", "adafruit", "half.png", "ball_8x8.png"});
    Row("background-black", {"--background", "black", "--format", "arduboy2", "half.png", "ball_8x8.png"});

    // The window's preferences, and options given here winning over them.
    Row("prefs-seed", {"--prefs", "ring.png", "bars.png"}, "seed.cfg");
    Row("prefs-sprites", {"--prefs", "hero_8x6_1.png", "ball_8x8.png"}, "sprites.cfg");
    Row("prefs-conversion", {"--prefs", "wide.png", "photo.png", "ring.png"}, "convert.cfg");
    // Starts from the same convert.cfg as the row above, so the two expected files show what the
    // options change. The window's stored-preferences case uses that file too: an edit to it can
    // change three expected files.
    Row("prefs-overridden",
        {"--prefs", "--format", "adafruit", "--bin", "--size", "--rotate", "180", "--dither", "none", "wide.png",
         "bars.png"},
        "convert.cfg");
    Row("prefs-hand-edited", {"--prefs", "ring.png", "bars.png"}, "hand-edited.cfg");
    // --prefs with an empty preferences column: outputs copies no file, so the program is asked
    // for preferences that were not put there.
    Row("prefs-missing", {"--prefs", "bars.png"});

    // The BMP and XBM folders.
    Row("bmp-folder", {"--bmp", "out", "ring.png", "bars.png", "dot.png", "screen.png"});
    Row("bmp-folder-natural",
        {"--bmp", "out/", "--format", "arduboy", "--rotate", "90", "ball_8x8.png", "photo.png", "hero_8x6_1.png"});
    Row("bmp-folder-animation", {"--bmp", "out", "--format", "arduboy2", "blink.gif"});
    Row("bmp-folder-same-name", {"--bmp", "out", "dot.png", "more/dot.png"});
    Row("xbm-folder", {"--xbm", "out", "--format", "xbm", "ring.png", "logo.xbm", "check er-1.png"});
    Row("xbm-folder-invert", {"--xbm", "out", "--bmp", "out", "--invert", "--format", "ssd1306", "bars.png"});

    // Code read back, in each format, into a BMP file or its size.
    Row("parse-gamebuino", {"--parse", "code/gamebuino.txt", "-o", "out/ring.bmp"});
    Row("parse-arduboy", {"--parse", "code/arduboy.txt", "--format", "arduboy", "-o", "out/bars.bmp"});
    Row("parse-arduboy2-frames", {"--parse", "code/arduboy2-frames.txt", "--format", "arduboy2", "-o", "out/ball.bmp"});
    Row("parse-arduboy2-compressed", {"--parse", "code/arduboy2-compressed.txt", "--format", "arduboy2", "--parse-size",
                                      "8x8", "-o", "out/ball.bmp"});
    Row("parse-adafruit-size",
        {"--parse", "code/adafruit-no-size.txt", "--format", "adafruit", "--parse-size", "9x9", "-oout/ring.bmp"});
    Row("parse-xbm-file", {"--parse", "logo.xbm", "--format", "xbm", "--parse-size", "12x5", "-o", "out/logo.bmp"});
    Row("parse-ssd1306", {"--parse", "code/ssd1306.txt", "--format", "ssd1306", "--output", "out/screen.bmp"});
    Row("parse-custom", {"--parse", "code/custom.txt", "--prefs", "--format", "custom", "-o", "out/hero.bmp"},
        "custom-columns.cfg");
    // The same code as parse-arduboy2-frames without -o, so the result shows in the standard
    // output or error and not in a BMP file.
    Row("parse-summary", {"--parse", "code/arduboy2-frames.txt", "--format", "arduboy2"});
    Row("parse-other-format", {"--parse", "code/gamebuino.txt", "--format", "ssd1306"});
    // The {} leaves the preferences empty so that the last argument lands in the input column;
    // outputs feeds that file to the run, and - reads it.
    Row("parse-stdin", {"--parse", "-", "--format", "arduboy", "-o", "out/bars.bmp"}, {}, "code/arduboy.txt");
    // The -o is there although the code is broken: if the failed run left a file in out, it would
    // appear in the transcript.
    Row("parse-error", {"--parse", "code/broken.txt", "-o", "out/broken.bmp"});
    Row("parse-no-size", {"--parse", "code/adafruit-no-size.txt", "--format", "adafruit"});

    // The help and the usage errors.
    Row("help", {"--help"});
    Row("usage-unknown-option", {"--colour", "ring.png"});
    Row("usage-custom-without-prefs", {"--format", "custom", "ring.png"});
    Row("usage-parse-with-pictures", {"--parse", "code/gamebuino.txt", "ring.png"});
}

// Prepares a folder, runs the command once and turns all that came of it into one transcript for
// CheckGolden. A failed QVERIFY returns at once, so a case whose set-up failed is neither compared
// nor written.
void TestGoldenCli::outputs() {
    QFETCH(QStringList, args);
    QFETCH(QString, preferences);
    QFETCH(QString, input);

    CliFixture cli;
    QVERIFY(CopyInputs(cli.dir.path()));
    // mkdir returns false for a folder that already exists, so the committed inputs must not bring
    // an out folder of their own.
    QVERIFY(QDir(cli.dir.path()).mkdir(QStringLiteral("out")));
    // Qt's copy does not overwrite, so this fails if a file already stands at the preferences
    // path.
    if (!preferences.isEmpty())
        QVERIFY(QFile::copy(cli.path(QStringLiteral("prefs/") + preferences), cli.preferencesPath()));
    // Taken after the whole set-up and before the run; earlier, the copied inputs would be listed
    // as written by the program. The comparison later is by content: a file rewritten with the
    // same bytes, or deleted, leaves no trace in the transcript.
    const auto before = FilesUnder(cli.dir.path());

    const CliRun run = cli.run(args, input.isEmpty() ? QByteArray() : cli.readFile(input));
    // This check comes before CheckGolden so that a crash cannot become the expected output when
    // updating. Ordinary error statuses pass and are recorded, as the usage rows need.
    QVERIFY2(run.exitCode >= 0, "dotwright-cli did not end normally: a crash is no output to keep");
    Transcript transcript;
    transcript.line(CommandText(args));
    if (!preferences.isEmpty()) transcript.line(QStringLiteral("(preferences: prefs/") + preferences + u')');
    if (!input.isEmpty()) transcript.line(QStringLiteral("(standard input: ") + input + u')');
    transcript.line(QStringLiteral("exit %1").arg(run.exitCode));
    // The folder's path would otherwise tie the text to one run: a path such as FOLDER/ring.png
    // becomes $DIR/ring.png. The two streams are kept in separate sections, so their order
    // relative to each other is not recorded. Written files do not get this replacement.
    transcript.section(QStringLiteral("stdout"), WithoutFolder(run.out, cli.dir.path()));
    transcript.section(QStringLiteral("stderr"), WithoutFolder(run.err, cli.dir.path()));
    // The files come from a map sorted by name, so the order in which the file system lists them
    // does not affect the comparison.
    AddWrittenFiles(transcript, cli.dir.path(), before);
    // Keep this call last: a QFAIL inside CheckGolden returns from CheckGolden alone, and
    // statements after it here would still run.
    CheckGolden(QStringLiteral("cli"), QString::fromLatin1(QTest::currentDataTag()), transcript.bytes());
}

// A core application without a GUI is enough for this test. The class is declared in this source
// file, so the moc output has to be included below it.
QTEST_GUILESS_MAIN(TestGoldenCli)
#include "test_golden_cli.moc"
