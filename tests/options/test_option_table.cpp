// The table of options: every key reads back what it stores, under the
// names earlier versions wrote; every command-line option sets its own
// field and wins over the preferences there; --help lists every one.
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "WholeFiles.h"
#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "cli/Settings.h"
#include "export/Preferences.h"
#include "options/OptionTable.h"

using namespace dw;

// Checks the option table from three sides: the preferences file, the command line and the help
// text. Sample() supplies a set of options with the table's stored ones off their defaults, and
// kSampleFile is the exact file it must produce. ParsedCases() pairs argument lists with the
// change each makes to default options, and both the field test and the coverage test read it.
// Arguments() turns such a list into what the command-line reader takes. Declaring Options as a
// metatype lets whole option sets travel in a test data column.
Q_DECLARE_METATYPE(Options)

namespace {

// Every option at a value other than its default.
Options Sample() {
    Options v;
    // Binary code true is what the file shows as Hexadecimal=0: the key holds the opposite of the
    // field.
    v.code = {true, false, false};
    v.definition = "static char Bmp[] =";
    v.zoom = 7;
    v.output.format = OutputFormat::Ssd1306;
    v.output.invert = true;
    v.output.mask = MaskMode::External;
    v.output.compress = true;
    v.output.constants = true;
    // The three numbers all differ, so a mix-up between width, height and spacing would show in
    // the file: 255, 254 and 64 in that order.
    v.output.frames = {255, 254, 64};
    v.output.custom = {ByteAxis::Column, FirstPixel::LowBit, false};
    v.screen = 2;
    // The values are given by position, so a field added or moved in the struct shifts them. The
    // last three are gamma in hundredths (45 is written as Gamma=0.45), contrast 40 and brightness
    // -35.
    v.conversion = {60,   Dither::Bayer8,    ScaleFit::Custom, 255, 1,  270, true,
                    true, Background::Black, FitMode::Fill,    45,  40, -35};
    v.scaleLargePictures = true;
    v.parseSize = {9, 4};
    return v;
}

// The file the sample gives: the keys and words of every earlier version.
const QByteArray kSampleFile =
    "[Pref]\r\nHexadecimal=0\r\nSize_header=0\r\nWrap_lines=0\r\nDefinition=static char Bmp[] =\r\n"
    "Zoom_level=7\r\nRotate_90d=5\r\nInvert=1\r\nMask=3\r\nCompress=1\r\nConstants=1\r\nFrame_width=255\r\n"
    "Frame_height=254\r\nFrame_spacing=64\r\nCustom_columns=1\r\nCustom_low_first=1\r\nCustom_one_light=0\r\n"
    "Screen=2\r\nDither=bayer8\r\nScale=255x1\r\nFit=fill\r\nRotate=270\r\nFlip=hv\r\nBackground=black\r\n"
    "Brightness=-35\r\nContrast=40\r\nGamma=0.45\r\nScale_large=1\r\n";

// One command line and the options it must give. The same case is run without preferences and over
// the sample, and its arguments also count as proof that an option is covered.
struct Parsed {
    const char* name;
    QStringList args;
    std::function<void(Options&)> change;  // from the defaults
};

// One case at least for every option of the table and for its opposite.
std::vector<Parsed> ParsedCases() {
    // Where an option is followed by its opposite, the change is empty: the later one must bring
    // the default back. The case with two gammas likewise expects only the last, 1000 for 10.00,
    // while .1 must still be read without an error. Mixed spellings such as XBM, Plus and 8X0 show
    // that case does not matter.
    return {
        {"bin", {"--bin"}, [](Options& o) { o.code.binary = true; }},
        {"hex after bin", {"--bin", "--hex"}, [](Options&) {}},
        {"no-size", {"--no-size"}, [](Options& o) { o.code.size = false; }},
        {"size after no-size", {"--no-size", "--size"}, [](Options&) {}},
        {"no-wrap", {"--no-wrap"}, [](Options& o) { o.code.wrap = false; }},
        {"wrap after no-wrap", {"--no-wrap", "--wrap"}, [](Options&) {}},
        {"definition", {"--definition", " char Bmp[] = "}, [](Options& o) { o.definition = " char Bmp[] = "; }},
        // Without preferences the size follows the format: drawXBM takes it as arguments.
        {"format",
         {"--format=XBM"},
         [](Options& o) {
             o.output.format = OutputFormat::Xbm;
             o.code.size = false;
         }},
        {"invert", {"--invert"}, [](Options& o) { o.output.invert = true; }},
        {"mask", {"--mask", "Plus"}, [](Options& o) { o.output.mask = MaskMode::Plus; }},
        {"compress", {"--compress"}, [](Options& o) { o.output.compress = true; }},
        {"constants", {"--constants"}, [](Options& o) { o.output.constants = true; }},
        {"frame",
         {"--frame", "8X0"},
         [](Options& o) {
             // A height of 0 is accepted, and the spacing stays 0 because only the frame size was
             // given.
             o.output.frames = {8, 0, 0};
         }},
        {"spacing", {"--spacing", "3"}, [](Options& o) { o.output.frames.spacing = 3; }},
        {"threshold", {"--threshold", "0"}, [](Options& o) { o.conversion.threshold = 0; }},
        {"dither", {"--dither", "Atkinson"}, [](Options& o) { o.conversion.dither = Dither::Atkinson; }},
        {"scale box",
         {"--scale", "20x30"},
         [](Options& o) { o.conversion = {128, Dither::None, ScaleFit::Custom, 20, 30, 0, false, false, {}}; }},
        {"scale fit", {"--scale", "fit-arduboy"}, [](Options& o) { o.conversion.scale = ScaleFit::Arduboy; }},
        {"fit",
         {"--scale", "20x30", "--fit", "Fill"},
         [](Options& o) {
             // Uses the reader's own result for 20x30, so this case differs from a plain scale
             // only in the fit.
             ReadScale("20x30", o.conversion);
             o.conversion.fit = FitMode::Fill;
         }},
        {"brightness down", {"--brightness", "-100"}, [](Options& o) { o.conversion.brightness = -100; }},
        {"brightness up", {"--brightness=+7"}, [](Options& o) { o.conversion.brightness = 7; }},
        {"contrast", {"--contrast", "100"}, [](Options& o) { o.conversion.contrast = 100; }},
        {"gamma", {"--gamma", "2.2"}, [](Options& o) { o.conversion.gamma = 220; }},
        {"gamma at its ends", {"--gamma", ".1", "--gamma", "10.00"}, [](Options& o) { o.conversion.gamma = 1000; }},
        {"rotate", {"--rotate", "90"}, [](Options& o) { o.conversion.rotation = 90; }},
        {"flip once", {"--flip", "v"}, [](Options& o) { o.conversion.flipVertical = true; }},
        {"flip twice",
         {"--flip", "H", "--flip", "v"},
         [](Options& o) { o.conversion.flipHorizontal = o.conversion.flipVertical = true; }},
        {"background", {"--background", "white"}, [](Options& o) { o.conversion.background = Background::White; }},
        {"parse-size",
         {"--parse", "code.h", "--parse-size", "12x5"},
         [](Options& o) {
             o.parseSize = {12, 5};
         }},
    };
}

// Adds the picture p.png to each list that has no --parse; the parse case names its own input,
// code.h.
std::vector<std::string> Arguments(const QStringList& args) {
    std::vector<std::string> list;
    for (const QString& arg : args) list.push_back(arg.toStdString());
    if (!args.contains("--parse")) list.push_back("p.png");
    return list;
}

}  // namespace

// Holds no state, so each slot builds its own options. Qt Test calls a slot ending in _data first,
// to fill the rows its partner then fetches one by one.
class TestOptionTable : public QObject {
    Q_OBJECT
private slots:
    void everyKeyReadsBackWhatItStores_data();
    void everyKeyReadsBackWhatItStores();
    void theKeysAreTheEarlierVersionsKeys();
    void everyOptionSetsItsField_data();
    void everyOptionSetsItsField();
    void everyOptionHasACase();
    void toneAndFitRefuseOtherValues_data();
    void toneAndFitRefuseOtherValues();
    void givenOptionsWinOverThePreferences();
    void helpListsEveryOption();
};

// The column carries an index into the table, not the row itself. Rows without a key have no place
// in the preferences file and are left out.
void TestOptionTable::everyKeyReadsBackWhatItStores_data() {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < OptionRows().size(); ++i)
        if (OptionRows()[i].key != nullptr) QTest::newRow(OptionRows()[i].key) << static_cast<int>(i);
}

void TestOptionTable::everyKeyReadsBackWhatItStores() {
    QFETCH(int, row);
    const OptionRow& option = OptionRows()[static_cast<std::size_t>(row)];
    const std::string stored = option.store(Sample());
    // Without this check a load that does nothing could pass: an option left at its default reads
    // back the same whether or not it was loaded.
    QVERIFY2(stored != option.store(Options{}), "the sample leaves this option at its default");
    // Loads into fresh defaults, so the value can only come from the stored text. Comparing the
    // text stored again works for every row, whatever the type of its field.
    Options loaded;
    option.load(loaded, stored);
    QCOMPARE(option.store(loaded), stored);
}

void TestOptionTable::theKeysAreTheEarlierVersionsKeys() {
    QTemporaryDir dir;
    const QString path = dir.filePath("dotwright.cfg");
    QVERIFY(SavePreferencesFile(path.toStdString(), Sample()));
    // Compares byte for byte, so the order of the keys and the line ends count too, not just the
    // values.
    QCOMPARE(ReadAll(path), kSampleFile);
    Options expected = Sample();
    // The sample's threshold of 60 and parse size of 9x4 have no key in the file, so loading must
    // give their defaults.
    expected.conversion.threshold = kDefaultThreshold;  // neither is kept
    expected.parseSize = {};
    QVERIFY(LoadPreferencesFile(path.toStdString()) == expected);
}

void TestOptionTable::everyOptionSetsItsField_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Options>("expected");
    for (const Parsed& parsed : ParsedCases()) {
        // Each case starts from fresh defaults, so no change leaks into the next.
        Options expected;
        parsed.change(expected);
        QTest::newRow(parsed.name) << parsed.args << expected;
    }
}

void TestOptionTable::everyOptionSetsItsField() {
    QFETCH(QStringList, args);
    QFETCH(Options, expected);
    const cli::CommandLineResult read = cli::ReadCommandLine(Arguments(args));
    // Comparing with an empty string, rather than testing for one, prints the error message when a
    // case fails.
    QCOMPARE(QString::fromStdString(read.usageError), QString());
    QVERIFY(cli::ResolveOptions(read.commandLine, std::nullopt) == expected);
    // The same over preferences of other values: the option alone wins.
    const Options sample = Sample();
    // The expected result is the sample with just the given rows taken from the expected options.
    // After --invert, for example, the sample's zoom of 7 must survive, though the expected
    // options hold the default zoom.
    Options overSample = sample;
    for (const OptionRow* row : read.commandLine.givenRows) row->take(overSample, expected);
    QVERIFY(cli::ResolveOptions(read.commandLine, sample) == overSample);
}

void TestOptionTable::everyOptionHasACase() {
    QStringList covered;
    for (const Parsed& parsed : ParsedCases())
        for (const QString& arg : parsed.args) covered << arg.section(u'=', 0, 0);
    // A new row in the table fails here until ParsedCases() has a case for its option and, if it
    // has one, for its opposite.
    for (const OptionRow& row : OptionRows())
        for (const char* option : {row.text.option, row.text.offOption})
            if (option != nullptr) QVERIFY2(covered.contains(QString("--") + option), option);
}

// The numbers lie just past the limits that ParsedCases() accepts: 101 against 100 for contrast,
// 0.09 against .1 and 10.01 against 10.00 for gamma.
void TestOptionTable::toneAndFitRefuseOtherValues_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("brightness above 100") << QStringList{"--brightness", "101"};
    QTest::newRow("brightness below -100") << QStringList{"--brightness", "-101"};
    QTest::newRow("contrast with a fraction") << QStringList{"--contrast", "1.5"};
    QTest::newRow("contrast a lone sign") << QStringList{"--contrast", "-"};
    QTest::newRow("gamma 0") << QStringList{"--gamma", "0"};
    QTest::newRow("gamma below 0.1") << QStringList{"--gamma", "0.09"};
    QTest::newRow("gamma above 10") << QStringList{"--gamma", "10.01"};
    QTest::newRow("gamma of three decimals") << QStringList{"--gamma", "1.005"};
    QTest::newRow("gamma ending in a point") << QStringList{"--gamma", "2."};
    QTest::newRow("gamma negative") << QStringList{"--gamma", "-1"};
    QTest::newRow("fit of another word") << QStringList{"--fit", "crop"};
}

void TestOptionTable::toneAndFitRefuseOtherValues() {
    QFETCH(QStringList, args);
    const cli::CommandLineResult read = cli::ReadCommandLine(Arguments(args));
    QVERIFY(!read.usageError.empty());
    // The message must name the option, here without its dashes (gamma for --gamma), so an error
    // about something else does not pass.
    QVERIFY2(QString::fromStdString(read.usageError).contains(args.front().mid(2)), read.usageError.c_str());
}

// What the preferences hold stays unless an option gives it: a flip given
// replaces both flips, a frame size keeps the spacing.
void TestOptionTable::givenOptionsWinOverThePreferences() {
    const cli::CommandLineResult read =
        cli::ReadCommandLine({"--flip", "h", "--frame", "4x4", "--format", "arduboy2", "p.png"});
    QVERIFY(read.usageError.empty());
    Options expected = Sample();
    // The sample flips both ways. With --flip h the horizontal flip stays true and the vertical
    // one must go.
    expected.conversion.flipVertical = false;
    // 4x4 replaces 255x254, while 64 is the sample's spacing.
    expected.output.frames = {4, 4, 64};
    expected.output.format = OutputFormat::Arduboy2;
    QVERIFY(cli::ResolveOptions(read.commandLine, Sample()) == expected);

    // A format the window's list lacks selects none there: the turned layout.
    Options none;
    // No format is given on the command line, so the one in the preferences must come through even
    // with this flag set.
    none.noFormat = true;
    none.output.format = OutputFormat::Arduboy;
    QCOMPARE(cli::ResolveOptions(cli::ReadCommandLine({"p.png"}).commandLine, none).output.format,
             OutputFormat::Arduboy);
}

void TestOptionTable::helpListsEveryOption() {
    const QString help = QString::fromStdString(cli::HelpText());
    for (const OptionRow& row : OptionRows()) {
        for (const char* option : {row.text.option, row.text.offOption})
            if (option != nullptr) QVERIFY2(help.contains(QString("--") + option), option);
        // A default is looked for in square brackets after a space, and only for rows that have a
        // command-line option and a default to show. Simplifying the help turns line breaks and
        // runs of spaces into single spaces, so wrapped text still matches.
        const std::string byDefault = OptionDefault(row);
        if (row.text.option != nullptr && !byDefault.empty())
            QVERIFY2(help.simplified().contains(QString::fromStdString(" [" + byDefault + "]")), row.name);
    }
    // These options are not rows of the table, so the loop above does not reach them.
    for (const cli::RunOption& run : cli::RunOptions())
        QVERIFY2(help.contains(QString("--") + run.text.option), run.text.option);
    // Each output layout must appear as its key, a colon and its help text.
    for (const OutputLayout& layout : OutputLayouts())
        QVERIFY2(help.simplified().contains(QString(layout.key) + ": " + layout.help), layout.key);
}

// Runs with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(TestOptionTable)
#include "test_option_table.moc"
