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

using dw::PreferenceValues;
Q_DECLARE_METATYPE(PreferenceValues)

namespace {

const QByteArray kFromScratch =
    "[Pref]\r\nHexadecimal=1\r\nSize_header=1\r\nWrap_lines=0\r\n"
    "Definition=PROGMEM const unsigned char Bmp[] =\r\nZoom_level=3\r\nRotate_90d=1\r\n";

PreferenceValues Values(int hex, int size, int wrap, std::string definition, int zoom, int rotate) {
    PreferenceValues values;
    values.hexadecimal = hex;
    values.sizeHeader = size;
    values.wrapLines = wrap;
    values.definition = std::move(definition);
    values.zoomLevel = zoom;
    values.rotate90d = rotate;
    return values;
}

// Every value, the definition's bytes outside printable ASCII as %XX.
QString Describe(const std::optional<PreferenceValues>& v) {
    if (!v) return QStringLiteral("<no file>");
    QString definition;
    for (const char c : v->definition) {
        const auto byte = static_cast<unsigned char>(c);
        definition += byte >= 0x20 && byte < 0x7F && byte != '%' ? QString(QChar(byte))
                                                                 : QStringLiteral("%%1").arg(byte, 2, 16, QChar('0'));
    }
    const dw::ConversionSettings& c = v->conversion;
    return QStringLiteral("hex %1 size %2 wrap %3 zoom %4 rotate %5 definition [%6]")
               .arg(v->hexadecimal)
               .arg(v->sizeHeader)
               .arg(v->wrapLines)
               .arg(v->zoomLevel)
               .arg(v->rotate90d)
               .arg(definition) +
           QStringLiteral(" sprite %1 %2 %3 %4 %5x%6+%7 custom %8 %9 %10 screen %11")
               .arg(v->invert)
               .arg(v->mask)
               .arg(v->compress)
               .arg(v->constants)
               .arg(v->frameWidth)
               .arg(v->frameHeight)
               .arg(v->frameSpacing)
               .arg(v->customColumns)
               .arg(v->customLowFirst)
               .arg(v->customOneLight)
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

// Every number the file keeps, set to `n`.
PreferenceValues AllNumbers(int n) {
    PreferenceValues v;
    for (int* field : {&v.hexadecimal, &v.sizeHeader, &v.wrapLines, &v.zoomLevel, &v.rotate90d, &v.invert, &v.mask,
                       &v.compress, &v.constants, &v.frameWidth, &v.frameHeight, &v.frameSpacing, &v.customColumns,
                       &v.customLowFirst, &v.customOneLight, &v.screen, &v.scaleLargePictures})
        *field = n;
    return v;
}

PreferenceValues WithDefinition(std::string definition) {
    PreferenceValues v;
    v.definition = std::move(definition);
    return v;
}

PreferenceValues WithScale(dw::ScaleFit fit, int width = 0, int height = 0) {
    PreferenceValues v;
    v.conversion.scale = fit;
    v.conversion.scaleWidth = width;
    v.conversion.scaleHeight = height;
    return v;
}

// The name's bytes, as the preferences take it.
std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

mode_t Mode(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

}  // namespace

class TestPreferences : public QObject {
    Q_OBJECT

private slots:
    void savedFromScratchAndLoadedBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath("dotwright.cfg");
        const PreferenceValues values = Values(1, 1, 0, "PROGMEM const unsigned char Bmp[] =", 3, 1);
        QVERIFY(dw::SavePreferencesFile(Native(path), values));
        QCOMPARE(ReadAll(path), kFromScratch);
        QCOMPARE(Mode(path), mode_t(0600));
        QCOMPARE(Describe(dw::LoadPreferencesFile(Native(path))), Describe(values));
    }

    // The dialog's choices sit after the six keys, only once they are not
    // the defaults, and go back to a default in place.
    void conversionChoices() {
        QTemporaryDir dir;
        const QString path = dir.filePath("dotwright.cfg");
        PreferenceValues values = Values(1, 1, 0, "PROGMEM const unsigned char Bmp[] =", 3, 1);
        values.conversion.dither = dw::Dither::Atkinson;
        values.conversion.scale = dw::ScaleFit::Custom;
        values.conversion.scaleWidth = 100;
        values.conversion.scaleHeight = 30;
        values.conversion.rotation = 270;
        values.conversion.flipVertical = true;
        values.conversion.background = dw::Background::Black;
        values.scaleLargePictures = 1;
        QVERIFY(dw::SavePreferencesFile(Native(path), values));
        QCOMPARE(ReadAll(path), kFromScratch +
                                    "Dither=atkinson\r\nScale=100x30\r\nRotate=270\r\nFlip=v\r\n"
                                    "Background=black\r\nScale_large=1\r\n");
        QVERIFY(dw::LoadPreferencesFile(Native(path)) == values);

        values.conversion = {};
        values.conversion.scale = dw::ScaleFit::Arduboy;
        QVERIFY(dw::SavePreferencesFile(Native(path), values));
        QCOMPARE(ReadAll(path), kFromScratch +
                                    "Dither=none\r\nScale=fit-arduboy\r\nRotate=0\r\nFlip=none\r\n"
                                    "Background=face\r\nScale_large=1\r\n");
        QVERIFY(dw::LoadPreferencesFile(Native(path)) == values);
    }

    // What is saved reads back byte for byte, whatever a value holds; only
    // what the file never keeps differs: the blanks and tabs around the
    // definition, a line break in it (a blank), its bytes past 259.
    void valuesRoundTrip_data() {
        QTest::addColumn<PreferenceValues>("values");
        QTest::addColumn<PreferenceValues>("expected");
        const auto row = [](const char* name, const PreferenceValues& values, const PreferenceValues& expected) {
            QTest::newRow(name) << values << expected;
        };
        const auto same = [&row](const char* name, const PreferenceValues& values) { row(name, values, values); };
        same("defaults", PreferenceValues{});
        same("every number 0", AllNumbers(0));
        same("every number negative", AllNumbers(-7));
        same("every number the smallest int", AllNumbers(INT_MIN));
        same("every number the largest int", AllNumbers(INT_MAX));
        same("custom scale of the Gamebuino's box", WithScale(dw::ScaleFit::Custom, 84, 48));
        same("custom scale of the Arduboy's box", WithScale(dw::ScaleFit::Custom, 128, 64));
        same("custom scale 1x1", WithScale(dw::ScaleFit::Custom, 1, 1));
        same("custom scale 255x255", WithScale(dw::ScaleFit::Custom, 255, 255));
        same("custom scale 48x84", WithScale(dw::ScaleFit::Custom, 48, 84));
        same("Gamebuino fit", WithScale(dw::ScaleFit::Gamebuino));
        same("Arduboy fit", WithScale(dw::ScaleFit::Arduboy));
        PreferenceValues choices;
        choices.conversion = {128,  dw::Dither::Bayer8,   dw::ScaleFit::None, 0, 0, 180, true,
                              true, dw::Background::White};
        same("every other conversion choice", choices);
        same("definition ending in a vertical tab", WithDefinition("const char Bmp[] =\v"));
        same("definition ending in a form feed", WithDefinition("const char Bmp[] =\f"));
        same("definition starting with \\v\\f", WithDefinition("\v\fconst char Bmp[] ="));
        same("definition of C whitespace but blanks", WithDefinition("\v\f"));
        same("blanks inside the definition", WithDefinition("a \t\v\f b"));
        same("definition holding = ; # [ ]", WithDefinition("x=1; #y [z] = ;"));
        same("definition starting with ;", WithDefinition("; not a comment"));
        same("definition starting with #", WithDefinition("# not a comment"));
        same("definition starting with [", WithDefinition("[Pref] =x"));
        same("definition in double quotes", WithDefinition("\"const char Bmp[] =\""));
        same("definition in single quotes", WithDefinition("'x'"));
        same("definition of two quotes", WithDefinition("\"\""));
        same("definition of one quote", WithDefinition("\""));
        same("definition between quote and blank", WithDefinition("\"x \v\""));
        same("UTF-8 definition", WithDefinition("const uint8_t \xC3\xA9t\xC3\xA9[] = /* \xE2\x9C\x93 */"));
        same("definition not UTF-8", WithDefinition("\xFF\xFE Bmp[] ="));
        same("empty definition", WithDefinition(""));
        same("definition of 259 bytes", WithDefinition(std::string(258, 'd') + "\v"));
        row("blanks and tabs around the definition", WithDefinition(" \t x \t "), WithDefinition("x"));
        row("line breaks in the definition", WithDefinition("a\r\nb\nc\rd\n"), WithDefinition("a  b c d"));
        row("definition past 259 bytes", WithDefinition(std::string(300, 'd')), WithDefinition(std::string(259, 'd')));
    }

    void valuesRoundTrip() {
        QFETCH(PreferenceValues, values);
        QFETCH(PreferenceValues, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        QVERIFY(dw::SavePreferencesFile(Native(path), values));
        const std::optional<PreferenceValues> loaded = dw::LoadPreferencesFile(Native(path));
        QCOMPARE(Describe(loaded), Describe(expected));
        QVERIFY(loaded == expected);
    }

    // A file written by hand or by an earlier version reads the same once
    // saved again.
    void fileReadsTheSameAfterASave_data() {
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
        QTest::newRow("definition of a quote and a blank") << QByteArray("[Pref]\r\nDefinition=\" \r\n");
    }

    void fileReadsTheSameAfterASave() {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        QVERIFY(WriteAll(path, text));
        const std::optional<PreferenceValues> first = dw::LoadPreferencesFile(Native(path));
        QVERIFY(first.has_value());
        QVERIFY(dw::SavePreferencesFile(Native(path), *first));
        QCOMPARE(Describe(dw::LoadPreferencesFile(Native(path))), Describe(first));
    }

    void unknownConversionWordsTakeDefaults() {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        QVERIFY(WriteAll(path, "[Pref]\r\nDither=FS\r\nScale=300x2\r\nRotate=45\r\nFlip=HV\r\nBackground=grey\r\n"));
        const std::optional<PreferenceValues> loaded = dw::LoadPreferencesFile(Native(path));
        QVERIFY(loaded.has_value());
        dw::ConversionSettings expected;
        expected.dither = dw::Dither::FloydSteinberg;
        expected.flipHorizontal = true;
        expected.flipVertical = true;
        QVERIFY(loaded->conversion == expected);
    }

    void missingFoldersAreCreatedPrivately() {
        QTemporaryDir dir;
        const QString path = dir.filePath("config/dotwright/dotwright.cfg");
        QVERIFY(dw::SavePreferencesFile(Native(path), PreferenceValues{}));
        QCOMPARE(Mode(dir.filePath("config")), mode_t(0700));
        QCOMPARE(Mode(dir.filePath("config/dotwright")), mode_t(0700));
        QCOMPARE(Describe(dw::LoadPreferencesFile(Native(path))), Describe(PreferenceValues{}));
    }

    void definitionSavedAndLoadedWithoutOuterSpaces() {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        PreferenceValues values;
        values.definition = "   const uint8_t Bmp[] =  ";
        QVERIFY(dw::SavePreferencesFile(Native(path), values));
        QVERIFY(ReadAll(path).contains("\r\nDefinition=const uint8_t Bmp[] =\r\n"));
        QCOMPARE(dw::LoadPreferencesFile(Native(path))->definition, std::string("const uint8_t Bmp[] ="));
    }

    void saveKeepsTheRestOfTheFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        QVERIFY(WriteAll(path, "; mine\n[Other]\nZoom_level=7\n[PREF]\nzoom_level=1\nExtra=x\n"));
        QVERIFY(QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(dw::SavePreferencesFile(Native(path), Values(0, 0, 1, "x", 3, 0)));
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
            const FileSizeLimit limit(40);
            QVERIFY(limit.ok());
            saved = dw::SavePreferencesFile(Native(path), Values(0, 0, 0, std::string(200, 'd'), 1, 0));
        }
        QVERIFY(!saved);
        QCOMPARE(ReadAll(path), kFromScratch);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.cfg"});
    }

    void load_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        const std::string def = PreferenceValues{}.definition;
        auto row = [](const char* name, const QByteArray& text, const PreferenceValues& v) {
            QTest::newRow(name) << text << Describe(v);
        };
        row("empty file", "", PreferenceValues{});
        row("missing section", "[Other]\r\nZoom_level=4\r\n", PreferenceValues{});
        row("missing keys take defaults", "[Pref]\r\nZoom_level=4\r\n", Values(1, 1, 1, def, 4, 0));
        row("empty values are empty, not defaults",
            "[Pref]\r\nHexadecimal=\r\nSize_header=\r\nWrap_lines=\r\nDefinition=\r\nZoom_level=\r\nRotate_90d=\r\n",
            Values(0, 0, 0, "", 0, 0));
        row("no range tests", "[Pref]\r\nHexadecimal=5\r\nZoom_level=9\r\nRotate_90d=2\r\n",
            Values(5, 1, 1, def, 9, 2));
        row("leading decimal number",
            "[Pref]\r\nZoom_level=3abc\r\nHexadecimal=abc\r\nSize_header=-1\r\nWrap_lines=+2\r\nRotate_90d=1.5\r\n",
            Values(0, -1, 2, def, 3, 1));
        row("no hexadecimal or sign alone", "[Pref]\r\nZoom_level=0x4\r\nHexadecimal=-\r\n",
            Values(0, 1, 1, def, 0, 0));
        row("huge numbers clamped",
            "[Pref]\r\nZoom_level=99999999999999999999999\r\nHexadecimal=-99999999999999999999\r\n"
            "Size_header=-2147483648\r\n",
            Values(INT_MIN, INT_MIN, 1, def, INT_MAX, 0));
        row("definition cut to 259 characters", "[Pref]\r\nDefinition=" + QByteArray(300, 'd') + "\r\n",
            Values(1, 1, 1, std::string(259, 'd'), 2, 0));
        row("definition cut, then trimmed", "[Pref]\r\nDefinition=" + QByteArray(258, 'd') + " tail\r\n",
            Values(1, 1, 1, std::string(258, 'd'), 2, 0));
        row("cut never splits a character", "[Pref]\r\nDefinition=" + QByteArray(258, 'd') + "\xC3\xA9\r\n",
            Values(1, 1, 1, std::string(258, 'd'), 2, 0));
        row("quoted definition", "[Pref]\r\nDefinition=\" const char Bmp[] = \"\r\n",
            Values(1, 1, 1, "const char Bmp[] =", 2, 0));
        row("LF file, names in any case", "[pref]\nzoom_LEVEL=4\nDEFINITION=x\n", Values(1, 1, 1, "x", 4, 0));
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
        QVERIFY(WriteAll(target, kFromScratch));
        const QByteArray native = QFile::encodeName(path);
        if (kind == "link") QVERIFY(QFile::link(target, path));
        if (kind == "dangling") QVERIFY(QFile::link(dir.filePath("nowhere"), path));
        if (kind == "fifo") QVERIFY(::mkfifo(native.constData(), 0600) == 0);
        if (kind == "folder") QVERIFY(QDir().mkdir(path));
        if (kind == "large") QVERIFY(WriteAll(path, kFromScratch + QByteArray(70000, ';')));
        const mode_t before = Mode(path);

        QCOMPARE(Describe(dw::LoadPreferencesFile(Native(path))), QStringLiteral("<no file>"));
        if (kind == "missing") return;
        QVERIFY(!dw::SavePreferencesFile(Native(path), PreferenceValues{}));
        QCOMPARE(Mode(path), before);
        QCOMPARE(ReadAll(target), kFromScratch);
        QVERIFY(!QFile::exists(dir.filePath("nowhere")));
    }

    void fileOfAnotherUserRefused() {
        if (::geteuid() != 0) QSKIP("only root can give a file to another user");
        QTemporaryDir dir;
        const QString path = dir.filePath("p.cfg");
        QVERIFY(WriteAll(path, kFromScratch));
        QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        QCOMPARE(Describe(dw::LoadPreferencesFile(Native(path))), QStringLiteral("<no file>"));
        QVERIFY(!dw::SavePreferencesFile(Native(path), Values(0, 0, 0, "x", 1, 0)));
        QCOMPARE(ReadAll(path), kFromScratch);
    }

    void pathExists() {
        QTemporaryDir dir;
        QVERIFY(WriteAll(dir.filePath("file"), "x"));
        QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
        QVERIFY(dw::PathExists(Native(dir.filePath("file"))));
        QVERIFY(dw::PathExists(Native(dir.path())));
        QVERIFY(dw::PathExists(Native(dir.filePath("dangling"))));
        QVERIFY(!dw::PathExists(Native(dir.filePath("nowhere"))));
        QVERIFY(!dw::PathExists(Native(dir.filePath("file/below"))));
        QVERIFY(!dw::PathExists(std::string()));
    }

    void baseName_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("base");
        QTest::newRow("no dot") << "/usr/bin/dotwright"
                                << "dotwright";
        QTest::newRow("last extension only") << "/opt/my.tool.bin"
                                             << "my.tool";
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
        const QByteArray saved[] = {qgetenv("TEMP"), qgetenv("XDG_CONFIG_HOME"), qgetenv("HOME")};
        const bool had[] = {qEnvironmentVariableIsSet("TEMP"), qEnvironmentVariableIsSet("XDG_CONFIG_HOME"),
                            qEnvironmentVariableIsSet("HOME")};
        const auto path = [] { return QString::fromStdString(dw::PreferencesPath()); };

        qputenv("TEMP", "/some/temp");
        QCOMPARE(path(), QStringLiteral("/some/temp/test_preferences.cfg"));
        qputenv("TEMP", "");
        qputenv("XDG_CONFIG_HOME", "/my/config/");
        QCOMPARE(path(), QStringLiteral("/my/config/dotwright/test_preferences.cfg"));
        qunsetenv("TEMP");
        qunsetenv("XDG_CONFIG_HOME");
        qputenv("HOME", "/home/me//");
        QCOMPARE(path(), QStringLiteral("/home/me/.config/dotwright/test_preferences.cfg"));
        qunsetenv("HOME");
        QCOMPARE(path(), QStringLiteral("/.config/dotwright/test_preferences.cfg"));

        const char* names[] = {"TEMP", "XDG_CONFIG_HOME", "HOME"};
        for (int i = 0; i < 3; ++i)
            if (had[i]) qputenv(names[i], saved[i]);
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
