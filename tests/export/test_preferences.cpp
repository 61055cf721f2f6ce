// The preferences file: its exact text, reading back, and names we refuse.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>

#include "WholeFiles.h"
#include "export/FileSizeLimit.h"
#include "export/Preferences.h"

using dw::Options;
using dw::OutputFormat;
// Lets Options travel in a QVariant, which addColumn<Options> and QFETCH in valuesRoundTrip rely
// on. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(Options)

namespace {

// The exact bytes of a new file with the conversion left at its defaults: six keys in this order,
// each line ended by CR LF. Here Hexadecimal=1 is Hex and Rotate_90d=1 is the Arduboy format.
// Several tests also use it as the old content that a refused or failed save must leave alone.
const QByteArray kFromScratch =
    "[Pref]\r\nHexadecimal=1\r\nSize_header=1\r\nWrap_lines=0\r\n"
    "Definition=PROGMEM const unsigned char Bmp[] =\r\nZoom_level=3\r\nRotate_90d=1\r\n";

// The radix the controls show.
enum class Radix { Hex, Bin, Neither };

// Radix and format each split into a value and a "nothing selected" flag. Radix::Neither gives
// binary false with noRadix true, and a format of nullopt stores Arduboy with noFormat true, so
// the flag has to be looked at before the value.
Options Values(Radix radix, bool size, bool wrap, std::string definition, int zoom,
               std::optional<OutputFormat> format) {
    Options values;
    values.code = {radix == Radix::Bin, size, wrap};
    values.noRadix = radix == Radix::Neither;
    values.definition = std::move(definition);
    values.zoom = zoom;
    values.output.format = format.value_or(OutputFormat::Arduboy);
    values.noFormat = !format;
    return values;
}

// Every option the file keeps, the definition's bytes outside printable
// ASCII as %XX.
QString Describe(const dw::Result<Options>& v) {
    // A failed load becomes a text of its own, so refusedNames can compare it like any other
    // result.
    if (!v) return QStringLiteral("<no file>");
    QString definition;
    // The cast to unsigned char comes first because a plain char may be negative from 0x80 up,
    // which would spoil the range check. The percent sign is escaped too, so a definition holding
    // the text %0b (shown as %250b) cannot be mistaken for a vertical tab (shown as %0b).
    for (const char c : v->definition) {
        const auto byte = static_cast<unsigned char>(c);
        definition += byte >= 0x20 && byte < 0x7F && byte != '%' ? QString(QChar(byte))
                                                                 : QStringLiteral("%%1").arg(byte, 2, 16, QChar('0'));
    }
    // The flag wins over the value: with noRadix set, code.binary is not shown at all.
    const QString radix = v->noRadix ? "neither" : v->code.binary ? "bin" : "hex";
    const QString format = v->noFormat ? "none" : dw::LayoutOf(v->output.format).key;
    const dw::OutputSettings& o = v->output;
    const dw::ConversionSettings& c = v->conversion;
    // Each piece fills its own %1, %2 and so on before the pieces are joined. The definition goes
    // in last in its piece, since an escape such as %25 inside it would look like a place marker
    // to a later arg().
    return QStringLiteral("%1 size %2 wrap %3 zoom %4 format %5 definition [%6]")
               .arg(radix)
               .arg(v->code.size)
               .arg(v->code.wrap)
               .arg(v->zoom)
               .arg(format)
               .arg(definition) +
           QStringLiteral(" sprite %1 %2 %3 %4 %5x%6+%7 custom %8 %9 %10 screen %11")
               .arg(o.invert)
               .arg(static_cast<int>(o.mask))
               .arg(o.compress)
               .arg(o.constants)
               .arg(o.frames.width)
               .arg(o.frames.height)
               .arg(o.frames.spacing)
               .arg(static_cast<int>(o.custom.axis))
               .arg(static_cast<int>(o.custom.first))
               .arg(o.custom.lightIsOne)
               .arg(v->screen) +
           QStringLiteral(" dither %1 scale %2 %3x%4 turn %5 flip %6%7 background %8 scale large %9")
               .arg(static_cast<int>(c.dither))
               .arg(static_cast<int>(c.scale))
               .arg(c.scaleWidth)
               .arg(c.scaleHeight)
               .arg(c.rotation)
               .arg(c.flipHorizontal)
               .arg(c.flipVertical)
               .arg(static_cast<int>(c.background))
               .arg(v->scaleLargePictures);
}

// Every option the file keeps at the far end of its range from its default.
Options FarValues(int zoom) {
    Options v = Values(Radix::Bin, false, false, "x", zoom, OutputFormat::Custom);
    v.output.invert = true;
    v.output.mask = dw::MaskMode::External;
    v.output.compress = true;
    v.output.constants = true;
    // The largest sizes the file gives back: load_data reads a width of 300 as 255 and a spacing
    // of 65 as 64.
    v.output.frames = {255, 255, 64};
    v.output.custom = {dw::ByteAxis::Column, dw::FirstPixel::LowBit, false};
    v.screen = 2;
    // The custom scale of 255x1 puts one side high and the other low, so swapped sides would show.
    // Describe does not print the leading 128.
    v.conversion = {128, dw::Dither::Bayer8, dw::ScaleFit::Custom, 255, 1, 270, true, true, dw::Background::Black};
    v.scaleLargePictures = true;
    return v;
}

// All but the definition stays at its default, so a failing row points at the definition alone.
Options WithDefinition(std::string definition) {
    Options v;
    v.definition = std::move(definition);
    return v;
}

// The sides matter for ScaleFit::Custom. The named fits are built with 0x0, and the round trip
// expects 0x0 back.
Options WithScale(dw::ScaleFit fit, int width = 0, int height = 0) {
    Options v;
    v.conversion.scale = fit;
    v.conversion.scaleWidth = width;
    v.conversion.scaleHeight = height;
    return v;
}

// A file where every number the file keeps but Hexadecimal's (a number
// other than 0 and 1 there is read back as 0, see load) is `n`.
QByteArray EveryNumber(long long n) {
    // The parameter is a long long so that 99999999999, which no int can hold, still reaches the
    // file digit for digit.
    QByteArray text = "[Pref]\r\n";
    for (const char* key : {"Size_header", "Wrap_lines", "Zoom_level", "Rotate_90d", "Invert", "Mask", "Compress",
                            "Constants", "Frame_width", "Frame_height", "Frame_spacing", "Custom_columns",
                            "Custom_low_first", "Custom_one_light", "Screen", "Scale_large"})
        text += QByteArray(key) + "=" + QByteArray::number(n) + "\r\n";
    return text;
}

// The name's bytes, as the preferences take it.
std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Uses lstat, so a symbolic link reports its own mode and not its target's. The mask drops the
// file type and keeps the permission bits; a name that cannot be looked up gives 0.
mode_t Mode(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

}  // namespace

// Qt Test runs the private slots one by one, and a slot with a _data partner once per row of that
// partner. Every test that writes a file makes its own QTemporaryDir, so no test sees another's
// files. The exception to this separation is pathFollowsTempThenTheConfigFolder, which changes the
// environment of the whole process.
class TestPreferences : public QObject {
    Q_OBJECT

private slots:
    void savedFromScratchAndLoadedBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath("dotwright.cfg");
        const Options values =
            Values(Radix::Hex, true, false, "PROGMEM const unsigned char Bmp[] =", 3, OutputFormat::Arduboy);
        QVERIFY(dw::SavePreferencesFile(Native(path), values));
        QCOMPARE(ReadAll(path), kFromScratch);
        // A file the save creates is for its owner alone. One that was there before keeps its
        // mode, see saveKeepsTheRestOfTheFile.
        QCOMPARE(Mode(path), mode_t(0600));
        // Compares the descriptions and not the structs, so a failure prints the options that
        // differ.
        QCOMPARE(Describe(dw::LoadPreferencesFile(Native(path))), Describe(values));
    }

    // The dialog's choices sit after the six keys, only once they are not
    // the defaults, and go back to a default in place.
    void conversionChoices() {
        QTemporaryDir dir;
        const QString path = dir.filePath("dotwright.cfg");
        Options values =
            Values(Radix::Hex, true, false, "PROGMEM const unsigned char Bmp[] =", 3, OutputFormat::Arduboy);
        // Every conversion choice that has a key moves off its default here, so each of the six
        // extra lines must appear: the two scale sides join as 100x30, and the vertical flip alone
        // is written as v.
        values.conversion.dither = dw::Dither::Atkinson;
        values.conversion.scale = dw::ScaleFit::Custom;
        values.conversion.scaleWidth = 100;
        values.conversion.scaleHeight = 30;
        values.conversion.rotation = 270;
        values.conversion.flipVertical = true;
        values.conversion.background = dw::Background::Black;
        values.scaleLargePictures = true;
        QVERIFY(dw::SavePreferencesFile(Native(path), values));
        QCOMPARE(ReadAll(path), kFromScratch +
                                    "Dither=atkinson\r\nScale=100x30\r\nRotate=270\r\nFlip=v\r\n"
                                    "Background=black\r\nScale_large=1\r\n");
        QVERIFY(dw::LoadPreferencesFile(Native(path)) == values);

        // The second save goes to the same file. Dither, rotation, flip and background are
        // defaults again, yet their lines must stay and take the words none, 0, none and face;
        // dropping or appending lines would change the text compared below.
        values.conversion = {};
        // Scale goes to a named fit instead of its default, which also checks that a fit is
        // written as a word and that 100x30 does not linger.
        values.conversion.scale = dw::ScaleFit::Arduboy;
        QVERIFY(dw::SavePreferencesFile(Native(path), values));
        QCOMPARE(ReadAll(path), kFromScratch +
                                    "Dither=none\r\nScale=fit-arduboy\r\nRotate=0\r\nFlip=none\r\n"
                                    "Background=face\r\nScale_large=1\r\n");
        QVERIFY(dw::LoadPreferencesFile(Native(path)) == values);
    }

    // What is saved reads back as it was, whatever a value holds; only what
    // the file never keeps differs: the blanks and tabs around the
    // definition, a line break in it (a blank), its bytes past 259, and
    // neither Bin nor Hex, which the window has always saved as Bin.
    void valuesRoundTrip_data() {
        // Each row holds what is saved and what must come back. Most rows use `same`, where the
        // two are equal; `row` is for the few values the file changes.
        QTest::addColumn<Options>("values");
        QTest::addColumn<Options>("expected");
        const auto row = [](const char* name, const Options& values, const Options& expected) {
            QTest::newRow(name) << values << expected;
        };
        const auto same = [&row](const char* name, const Options& values) { row(name, values, values); };
        same("defaults", Options{});
        // The FarValues rows differ in zoom alone. Zoom has no narrower range in the file than an
        // int, so both ends of int must survive.
        same("every option far from its default", FarValues(0));
        same("the smallest zoom", FarValues(INT_MIN));
        same("the largest zoom", FarValues(INT_MAX));
        same("a negative zoom", FarValues(-7));
        same("no format selected", Values(Radix::Hex, true, true, "x", 2, std::nullopt));
        // Saving loses the noRadix flag, so the expected side is Bin with every other option
        // unchanged.
        row("neither Bin nor Hex", Values(Radix::Neither, true, true, "x", 2, OutputFormat::Gamebuino),
            Values(Radix::Bin, true, true, "x", 2, OutputFormat::Gamebuino));
        // A custom size equal to a named fit's box must come back as Custom and not as that fit,
        // although the two describe the same box. The 48x84 row below has the sides swapped and so
        // matches neither box.
        same("custom scale of the Gamebuino's box", WithScale(dw::ScaleFit::Custom, 84, 48));
        same("custom scale of the Arduboy's box", WithScale(dw::ScaleFit::Custom, 128, 64));
        same("custom scale 1x1", WithScale(dw::ScaleFit::Custom, 1, 1));
        same("custom scale 255x255", WithScale(dw::ScaleFit::Custom, 255, 255));
        same("custom scale 48x84", WithScale(dw::ScaleFit::Custom, 48, 84));
        same("Gamebuino fit", WithScale(dw::ScaleFit::Gamebuino));
        same("Arduboy fit", WithScale(dw::ScaleFit::Arduboy));
        Options choices;
        choices.conversion = {128,  dw::Dither::Bayer8,   dw::ScaleFit::None, 0, 0, 180, true,
                              true, dw::Background::White};
        same("every other conversion choice", choices);
        // Only blanks and tabs are trimmed from the ends. A vertical tab or form feed is
        // whitespace to isspace(), so trimming with it would eat these bytes, and the definition
        // made of nothing else would come back empty.
        same("definition ending in a vertical tab", WithDefinition("const char Bmp[] =\v"));
        same("definition ending in a form feed", WithDefinition("const char Bmp[] =\f"));
        same("definition starting with \\v\\f", WithDefinition("\v\fconst char Bmp[] ="));
        same("definition of C whitespace but blanks", WithDefinition("\v\f"));
        same("blanks inside the definition", WithDefinition("a \t\v\f b"));
        // These characters have a meaning in an INI file. Within a value they are plain text, even
        // as its first character.
        same("definition holding = ; # [ ]", WithDefinition("x=1; #y [z] = ;"));
        same("definition starting with ;", WithDefinition("; not a comment"));
        same("definition starting with #", WithDefinition("# not a comment"));
        same("definition starting with [", WithDefinition("[Pref] =x"));
        // Loading takes a pair of quotes off a value, as the "quoted definition" row of load_data
        // shows. A definition that has quotes of its own must therefore be saved in a way that
        // brings them back, down to a lone quote or an empty pair.
        same("definition in double quotes", WithDefinition("\"const char Bmp[] =\""));
        same("definition in single quotes", WithDefinition("'x'"));
        same("definition of two quotes", WithDefinition("\"\""));
        same("definition of one quote", WithDefinition("\""));
        same("definition between quote and blank", WithDefinition("\"x \v\""));
        same("UTF-8 definition", WithDefinition("const uint8_t \xC3\xA9t\xC3\xA9[] = /* \xE2\x9C\x93 */"));
        // The definition is bytes, not text: neither saving nor loading may replace what is not
        // valid UTF-8.
        same("definition not UTF-8", WithDefinition("\xFF\xFE Bmp[] ="));
        same("empty definition", WithDefinition(""));
        // 258 letters and a vertical tab make exactly 259 bytes, the most that is kept. The last
        // byte must survive both the cut and the trimming.
        same("definition of 259 bytes", WithDefinition(std::string(258, 'd') + "\v"));
        row("blanks and tabs around the definition", WithDefinition(" \t x \t "), WithDefinition("x"));
        // Each CR and each LF turns into one blank, so the CR LF after a gives two blanks. The
        // final LF also becomes a blank, which is then trimmed as an outer one: the result is "a
        // b c d".
        row("line breaks in the definition", WithDefinition("a\r\nb\nc\rd\n"), WithDefinition("a  b c d"));
        row("definition past 259 bytes", WithDefinition(std::string(300, 'd')), WithDefinition(std::string(259, 'd')));
    }

    void valuesRoundTrip() {
        QFETCH(Options, values);
        QFETCH(Options, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        QVERIFY(dw::SavePreferencesFile(Native(path), values));
        const dw::Result<Options> loaded = dw::LoadPreferencesFile(Native(path));
        // The descriptions come first because they say what differs. The == after them also covers
        // fields that Describe leaves out.
        QCOMPARE(Describe(loaded), Describe(expected));
        QVERIFY(loaded == expected);
    }

    // A file written by hand or by an earlier version reads the same once
    // saved again.
    void fileReadsTheSameAfterASave_data() {
        // The texts are spelled in ways a save need not use itself: leading zeros, capitals,
        // quotes, numbers out of range. What each one means is not fixed here; load_data does that
        // for many such values.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("custom scale with a leading zero") << QByteArray("[Pref]\r\nScale=084x48\r\n");
        QTest::newRow("the Gamebuino fit as its box") << QByteArray("[Pref]\r\nScale=84x48\r\n");
        QTest::newRow("custom scale of the Arduboy's box") << QByteArray("[Pref]\r\nScale=128X064\r\n");
        QTest::newRow("numbers with leading zeros") << QByteArray("[Pref]\r\nZoom_level=007\r\nFrame_width=-08\r\n");
        QTest::newRow("words in capitals") << QByteArray("[Pref]\r\nDither=FS\r\nFlip=VH\r\nBackground=BLACK\r\n");
        QTest::newRow("definition with a vertical tab, unquoted")
            << QByteArray("[Pref]\r\nDefinition=const char Bmp[] =\v\r\n");
        QTest::newRow("quoted definition with blanks inside the quotes")
            << QByteArray("[Pref]\r\nDefinition= \"  const char Bmp[] =\v \" \r\n");
        // A single quote with no partner, followed by a blank: there is no pair to take off.
        QTest::newRow("definition of a quote and a blank") << QByteArray("[Pref]\r\nDefinition=\" \r\n");
        QTest::newRow("every number 0") << EveryNumber(0);
        QTest::newRow("every number negative") << EveryNumber(-7);
        QTest::newRow("every number the smallest int") << EveryNumber(INT_MIN);
        QTest::newRow("every number the largest int") << EveryNumber(INT_MAX);
        QTest::newRow("every number past the int range") << EveryNumber(99999999999LL);
    }

    void fileReadsTheSameAfterASave() {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        QVERIFY(WriteAll(path, text));
        // The first load sets the expectation. Its values are saved over the same file and loaded
        // again, so any value that the save writes in a form the load understands differently
        // shows up as a difference.
        const dw::Result<Options> first = dw::LoadPreferencesFile(Native(path));
        QVERIFY(first.ok());
        QVERIFY(dw::SavePreferencesFile(Native(path), *first));
        QCOMPARE(Describe(dw::LoadPreferencesFile(Native(path))), Describe(first));
    }

    void unknownConversionWordsTakeDefaults() {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        // Mixes known and unknown words so that one bad value is seen not to spoil its neighbours.
        // FS and HV are known whatever their case. A scale side of 300, a turn of 45 and the
        // background grey are not, and each falls back to its default.
        QVERIFY(WriteAll(path, "[Pref]\r\nDither=FS\r\nScale=300x2\r\nRotate=45\r\nFlip=HV\r\nBackground=grey\r\n"));
        const dw::Result<Options> loaded = dw::LoadPreferencesFile(Native(path));
        QVERIFY(loaded.ok());
        dw::ConversionSettings expected;
        expected.dither = dw::Dither::FloydSteinberg;
        expected.flipHorizontal = true;
        expected.flipVertical = true;
        QVERIFY(loaded->conversion == expected);
    }

    void missingFoldersAreCreatedPrivately() {
        QTemporaryDir dir;
        // Neither folder exists yet, so the save has to make both levels. Each is checked on its
        // own, since a helper could easily make only the last one private.
        const QString path = dir.filePath("config/dotwright/dotwright.cfg");
        QVERIFY(dw::SavePreferencesFile(Native(path), Options{}));
        QCOMPARE(Mode(dir.filePath("config")), mode_t(0700));
        QCOMPARE(Mode(dir.filePath("config/dotwright")), mode_t(0700));
        QCOMPARE(Describe(dw::LoadPreferencesFile(Native(path))), Describe(Options{}));
    }

    void definitionSavedAndLoadedWithoutOuterSpaces() {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        Options values;
        values.definition = "   const uint8_t Bmp[] =  ";
        QVERIFY(dw::SavePreferencesFile(Native(path), values));
        // The line ends on both sides are part of the search, so a blank left before or after the
        // definition would make it fail.
        QVERIFY(ReadAll(path).contains("\r\nDefinition=const uint8_t Bmp[] =\r\n"));
        QCOMPARE(dw::LoadPreferencesFile(Native(path))->definition, std::string("const uint8_t Bmp[] ="));
    }

    void saveKeepsTheRestOfTheFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        // Zoom_level stands in two sections and the file uses bare LF. The save must change only
        // the one in [PREF], finding section and key whatever their case.
        QVERIFY(WriteAll(path, "; mine\n[Other]\nZoom_level=7\n[PREF]\nzoom_level=1\nExtra=x\n"));
        // This is mode 0644, wider than the 0600 of a new file, so a save that reset the mode
        // would be noticed below.
        QVERIFY(QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(
            dw::SavePreferencesFile(Native(path), Values(Radix::Bin, false, true, "x", 3, OutputFormat::Gamebuino)));
        // The comment, the other section, the unknown key and the spelling zoom_level stay, while
        // all line ends become CR LF. The five missing keys follow the section's last line in
        // their usual order. No conversion keys appear, as those options are at their defaults.
        QCOMPARE(ReadAll(path), QByteArray("; mine\r\n[Other]\r\nZoom_level=7\r\n[PREF]\r\nzoom_level=3\r\nExtra=x\r\n"
                                           "Hexadecimal=0\r\nSize_header=0\r\nWrap_lines=1\r\nDefinition=x\r\n"
                                           "Rotate_90d=0\r\n"));
        QCOMPARE(Mode(path), mode_t(0644));
    }

    void failedWriteKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        QVERIFY(WriteAll(path, kFromScratch));
        bool saved = true;
        {
            // The definition alone has 200 bytes, so the new text cannot fit into 40 and the write
            // fails partway. The inner block ends the limit's life before the file is checked.
            const FileSizeLimit limit(40);
            QVERIFY(limit.ok());
            saved = dw::SavePreferencesFile(Native(path), Values(Radix::Bin, false, false, std::string(200, 'd'), 1,
                                                                 OutputFormat::Gamebuino))
                        .ok();
        }
        QVERIFY(!saved);
        QCOMPARE(ReadAll(path), kFromScratch);
        // Hidden files are listed too, so a temporary file left behind by the failed save would be
        // found whatever its name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.cfg"});
    }

    // What a file gives, as the window shows it: numbers past a control's
    // range select nothing, the default or the nearest end.
    void load_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        const std::string def = Options{}.definition;
        // Keeps the expectation as a description, so `load` only has to compare two strings.
        const auto row = [](const char* name, const QByteArray& text, const Options& v) {
            QTest::newRow(name) << text << Describe(v);
        };
        // What a [Pref] section gives when it sets the zoom alone; the defaults are Hex, size and
        // wrap on, and the Gamebuino format.
        const auto plain = [&def](int zoom) {
            return Values(Radix::Hex, true, true, def, zoom, OutputFormat::Gamebuino);
        };
        row("empty file", "", Options{});
        // Keys of another section do not count: the zoom of 4 is ignored.
        row("missing section", "[Other]\r\nZoom_level=4\r\n", Options{});
        row("missing keys take defaults", "[Pref]\r\nZoom_level=4\r\n", plain(4));
        // A key without a value reads as 0 or as empty text, unlike a key that is not there. So
        // Hexadecimal gives Bin where its default is Hex, and the zoom is 0 where its default is
        // 2.
        row("empty values are empty, not defaults",
            "[Pref]\r\nHexadecimal=\r\nSize_header=\r\nWrap_lines=\r\nDefinition=\r\nZoom_level=\r\nRotate_90d=\r\n",
            Values(Radix::Bin, false, false, "", 0, OutputFormat::Gamebuino));
        // Each option treats an odd number in its own way. Hexadecimal=5 is neither 0 nor 1 and
        // selects no radix, Rotate_90d=9 names no format and selects none, Size_header=7 counts as
        // on because it is not 0, and the zoom of 9 is kept.
        row("numbers past the controls' ranges",
            "[Pref]\r\nHexadecimal=5\r\nZoom_level=9\r\nRotate_90d=9\r\nSize_header=7\r\n",
            Values(Radix::Neither, true, true, def, 9, std::nullopt));
        row("a format by its index", "[Pref]\r\nRotate_90d=2\r\n",
            Values(Radix::Hex, true, true, def, 2, OutputFormat::Arduboy2));
        // The mask 5 falls back to Auto, while the frame numbers go to the nearest end: 300 to
        // 255, -4 to 0 and 65 to 64. Screen=3 leaves the default.
        Options clamped;
        clamped.output.mask = dw::MaskMode::Auto;
        clamped.output.frames = {255, 0, 64};
        row("sprite numbers past their ranges",
            "[Pref]\r\nMask=5\r\nFrame_width=300\r\nFrame_height=-4\r\nFrame_spacing=65\r\nScreen=3\r\n", clamped);
        // The number is the leading sign and digits, the rest is ignored: 3abc is 3, 1.5 is 1 and
        // so Arduboy, and abc has no digits and is 0, which is Bin. Both -1 and +2 are not 0, so
        // size and wrap are on.
        row("leading decimal number",
            "[Pref]\r\nZoom_level=3abc\r\nHexadecimal=abc\r\nSize_header=-1\r\nWrap_lines=+2\r\nRotate_90d=1.5\r\n",
            Values(Radix::Bin, true, true, def, 3, OutputFormat::Arduboy));
        // 0x4 stops at the x and gives 0, and a minus without digits is 0 as well.
        row("no hexadecimal or sign alone", "[Pref]\r\nZoom_level=0x4\r\nHexadecimal=-\r\n",
            Values(Radix::Bin, true, true, def, 0, OutputFormat::Gamebuino));
        // Numbers too long for an int stop at its ends and do not wrap round. A wrapped
        // Hexadecimal might land on 0 or 1 and select a radix; the clamped one selects none.
        row("huge numbers clamped",
            "[Pref]\r\nZoom_level=99999999999999999999999\r\nHexadecimal=-99999999999999999999\r\n"
            "Size_header=-2147483648\r\n",
            Values(Radix::Neither, true, true, def, INT_MAX, OutputFormat::Gamebuino));
        row("definition cut to 259 characters", "[Pref]\r\nDefinition=" + QByteArray(300, 'd') + "\r\n",
            WithDefinition(std::string(259, 'd')));
        // Shows the order of the two steps. The cut at 259 leaves 258 letters and the blank, and
        // the trimming then takes the blank. Trimming first would leave it at the end.
        row("definition cut, then trimmed", "[Pref]\r\nDefinition=" + QByteArray(258, 'd') + " tail\r\n",
            WithDefinition(std::string(258, 'd')));
        // The last character takes two bytes, 260 in all, so a cut at 259 would leave half of it.
        // It is dropped whole, which leaves 258.
        row("cut never splits a character", "[Pref]\r\nDefinition=" + QByteArray(258, 'd') + "\xC3\xA9\r\n",
            WithDefinition(std::string(258, 'd')));
        // The quotes go first and the blanks inside them after, so quoting does not protect outer
        // blanks.
        row("quoted definition", "[Pref]\r\nDefinition=\" const char Bmp[] = \"\r\n",
            WithDefinition("const char Bmp[] ="));
        row("LF file, names in any case", "[pref]\nzoom_LEVEL=4\nDEFINITION=x\n",
            Values(Radix::Hex, true, true, "x", 4, OutputFormat::Gamebuino));
    }
    void load() {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        QVERIFY(WriteAll(path, text));
        QCOMPARE(Describe(dw::LoadPreferencesFile(Native(path))), expected);
    }

    // Someone else may plant anything at the name in a shared temporary folder.
    void refusedNames_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file of ours") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("too large") << "large";
        QTest::newRow("missing") << "missing";
    }
    void refusedNames() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        const QString target = dir.filePath("target.cfg");
        // The link row points here, so a load or save that followed the link would read these
        // options or overwrite them. The last checks look at this file in every row.
        QVERIFY(WriteAll(target, kFromScratch));
        const QByteArray native = QFile::encodeName(path);
        if (kind == "link") QVERIFY(QFile::link(target, path));
        if (kind == "dangling") QVERIFY(QFile::link(dir.filePath("nowhere"), path));
        // Nobody writes to this FIFO. Opening it for reading in the ordinary blocking way would
        // wait for a writer, so a wrong load hangs the test instead of failing it.
        if (kind == "fifo") QVERIFY(::mkfifo(native.constData(), 0600) == 0);
        if (kind == "folder") QVERIFY(QDir().mkdir(path));
        // The text starts with valid preferences, so the size alone is the reason to refuse it.
        if (kind == "large") QVERIFY(WriteAll(path, kFromScratch + QByteArray(70000, ';')));
        const mode_t before = Mode(path);

        QCOMPARE(Describe(dw::LoadPreferencesFile(Native(path))), QStringLiteral("<no file>"));
        // A missing file is refused only when loading. A save would rightly create it, so the
        // checks below do not apply.
        if (kind == "missing") return;
        QVERIFY(!dw::SavePreferencesFile(Native(path), Options{}));
        QCOMPARE(Mode(path), before);
        QCOMPARE(ReadAll(target), kFromScratch);
        // QFile::exists follows links, so this asks for the target itself: the save must not have
        // created a file through the dangling link.
        QVERIFY(!QFile::exists(dir.filePath("nowhere")));
    }

    void fileOfAnotherUserRefused() {
        // Root can read and write the file whatever its mode, so the refusals below come from the
        // owner and not from missing permissions.
        if (::geteuid() != 0) QSKIP("only root can give a file to another user");
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        QVERIFY(WriteAll(path, kFromScratch));
        QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        QCOMPARE(Describe(dw::LoadPreferencesFile(Native(path))), QStringLiteral("<no file>"));
        QVERIFY(
            !dw::SavePreferencesFile(Native(path), Values(Radix::Bin, false, false, "x", 1, OutputFormat::Gamebuino)));
        QCOMPARE(ReadAll(path), kFromScratch);
    }

    void pathExists() {
        QTemporaryDir dir;
        QVERIFY(WriteAll(dir.filePath("file"), "x"));
        QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
        QVERIFY(dw::PathExists(Native(dir.filePath("file"))));
        QVERIFY(dw::PathExists(Native(dir.path())));
        // The name itself counts, not what it leads to: a link is there even if its target is not.
        QVERIFY(dw::PathExists(Native(dir.filePath("dangling"))));
        QVERIFY(!dw::PathExists(Native(dir.filePath("nowhere"))));
        // A name below a regular file cannot exist. The system reports that with another error
        // than a plain missing name, and both must give false.
        QVERIFY(!dw::PathExists(Native(dir.filePath("file/below"))));
        QVERIFY(!dw::PathExists(std::string()));
    }

    void baseName_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("base");
        QTest::newRow("no dot") << "/usr/bin/dotwright"
                                << "dotwright";
        // Only the part after the last dot goes, so my.tool.bin keeps its first dot.
        QTest::newRow("last extension only") << "/opt/my.tool.bin"
                                             << "my.tool";
        // The dot must be looked for in the last part of the path. Searching the whole path would
        // cut at the dot of v1.2 and lose the name.
        QTest::newRow("dot in the folder") << "/opt/v1.2/dotwright"
                                           << "dotwright";
    }
    void baseName() {
        QFETCH(QString, executable);
        QFETCH(QString, base);
        QCOMPARE(QString::fromStdString(dw::PreferencesBaseName(executable.toStdString())), base);
    }

    // TEMP first, else the window's configuration folder.
    void pathFollowsTempThenTheConfigFolder() {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so `had`
        // records which it was.
        const QByteArray saved[] = {qgetenv("TEMP"), qgetenv("XDG_CONFIG_HOME"), qgetenv("HOME")};
        const bool had[] = {qEnvironmentVariableIsSet("TEMP"), qEnvironmentVariableIsSet("XDG_CONFIG_HOME"),
                            qEnvironmentVariableIsSet("HOME")};
        // A lambda, so that the path is worked out anew after each change of the environment.
        const auto path = [] { return QString::fromStdString(dw::PreferencesPath()); };

        qputenv("TEMP", "/some/temp");
        // Under TEMP the file lies directly in the folder; the dotwright subfolder belongs to the
        // configuration folder only.
        QCOMPARE(path(), QStringLiteral("/some/temp/test_preferences.cfg"));
        // An empty TEMP counts as unset, and the slash that ends XDG_CONFIG_HOME must not appear
        // twice in the path.
        qputenv("TEMP", "");
        qputenv("XDG_CONFIG_HOME", "/my/config/");
        QCOMPARE(path(), QStringLiteral("/my/config/dotwright/test_preferences.cfg"));
        qunsetenv("TEMP");
        qunsetenv("XDG_CONFIG_HOME");
        // With neither variable left, .config in the home folder is used. Both of the slashes at
        // the end of HOME are dropped.
        qputenv("HOME", "/home/me//");
        QCOMPARE(path(), QStringLiteral("/home/me/.config/dotwright/test_preferences.cfg"));
        qunsetenv("HOME");
        QCOMPARE(path(), QStringLiteral("/.config/dotwright/test_preferences.cfg"));

        const char* names[] = {"TEMP", "XDG_CONFIG_HOME", "HOME"};
        // Puts back only what was set before. All three are unset at this point, so a variable
        // that was not set needs nothing more.
        for (int i = 0; i < 3; ++i)
            if (had[i]) qputenv(names[i], saved[i]);
    }
};

// Guiless: the tests run on a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
