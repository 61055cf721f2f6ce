// Every header dotwright-cli writes (--header, --build) compiles alone: a file that includes
// nothing but it builds as C and C++ with the host's compilers and for the
// AVR with avr-g++ as the Arduino IDE calls it.
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include "CliRunner.h"

using namespace dw::test;

namespace {

// Lets the command-line tool write sprites.h once per test row, then compiles a small source that
// includes just that header with one compiler setup after another, warnings counting as errors. A
// row carries arguments and a manifest: with an empty manifest the arguments are options for
// --header, otherwise the manifest becomes dotwright.toml and the arguments are passed as they
// stand. The compilers start only after the tool has ended with exit code 0. One that cannot be
// found fails the test if the install script names its package, and is skipped with a warning if
// not.
struct Compiler {
    QString program;
    QString package;  // the Debian package that brings it
    QStringList arguments;
    QString source;  // the file name, which tells the language
};

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. The arguments go before the source name on the command line, which is why "-x c++" takes
// effect on use.cpp. With -c nothing is linked, so the source needs no main.
const QList<Compiler>& Compilers() {
    static const QList<Compiler> compilers{
        {"gcc", "gcc", {"-std=c11", "-Wall", "-Wextra", "-Werror", "-c"}, "use.c"},
        {"g++", "g++", {"-std=c++17", "-Wall", "-Wextra", "-Werror", "-c"}, "use.cpp"},
        {"clang", "clang", {"-std=c11", "-Wall", "-Wextra", "-Werror", "-c"}, "use.c"},
        {"clang", "clang", {"-x", "c++", "-std=c++17", "-Wall", "-Wextra", "-Werror", "-c"}, "use.cpp"},
        {"avr-g++",
         "gcc-avr",
         {"-std=gnu++11", "-mmcu=atmega32u4", "-Os", "-Wall", "-Wextra", "-Werror", "-c"},
         "use.cpp"},
    };
    return compilers;
}

// The packages the README's install command gives the tests.
QByteArray InstallScript() {
    // A script that cannot be opened gives an empty array, which the caller must tell apart from a
    // script that lacks a package.
    QFile file(QStringLiteral(DOTWRIGHT_SOURCE "/scripts/install-deps.sh"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Finds the package as a whole word, so that one name inside a longer one does not count. Looking
// for "gcc" in "gcc-avr g++", the hit at 0 is followed by '-', which is no edge, and the result is
// false.
bool Installs(const QByteArray& script, const QString& package) {
    const QByteArray word = package.toUtf8();
    // A hit inside a longer word does not end the search; it goes on one byte later, since the
    // whole word may still follow.
    for (qsizetype at = script.indexOf(word); at >= 0; at = script.indexOf(word, at + 1)) {
        const auto edge = [](char c) { return c == ' ' || c == '"' || c == '\n'; };
        const bool before = at == 0 || edge(script[at - 1]);
        const bool after = at + word.size() >= script.size() || edge(script[at + word.size()]);
        if (before && after) return true;
    }
    return false;
}

// Headers that --build writes: every picture's arrays and the index.
void AddManifestRows(const QString& in) {
    // arg() puts the input folder in place of each %1, so the three paths need one argument. The
    // folder must end in a slash, as the file names follow it directly.
    const QByteArray pictures = QString(
                                    "\"%1ring.png\", { file = \"%1hero_8x6_1.png\", mask = \"plus\", constants = "
                                    "true }, { file = \"%1ball_8x8.png\", bin = true, compress = true }")
                                    .arg(in)
                                    .toUtf8();
    // The path has to be sprites.h, because that is the name the compiled source includes.
    QTest::newRow("manifest: arrays, constants, index")
        << QStringList{"--build"}
        << "[defaults]\nformat = \"arduboy2\"\n[[header]]\npath = \"sprites.h\"\npictures = [" + pictures + "]\n";
    QTest::newRow("manifest: a Gamebuino table of frames in the index")
        << QStringList{"--build"}
        << "[[header]]\npath = \"sprites.h\"\npictures = [{ file = \"" + in.toUtf8() +
               "hero_8x6_1.png\", constants = true }, \"" + in.toUtf8() + "ring.png\"]\n";
    // The second picture has no folder: it is the copy of dot.png that compilesAlone() puts into
    // the fixture's directory.
    QTest::newRow("manifest: index without PROGMEM")
        << QStringList{"--build"}
        << "[defaults]\nformat = \"xbm\"\ndefinition = \"const uint8_t Bmp[] =\"\n[[header]]\npath = "
           "\"sprites.h\"\npictures = [\"" +
               in.toUtf8() + "ring.png\", \"B00000001.png\"]\n";
}

}  // namespace

class TestHeaderCompiles : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the two slots by name: the one ending in _data fills the table, then the other
    // runs once for each row.
    void compilesAlone_data();
    void compilesAlone();
};

void TestHeaderCompiles::compilesAlone_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("manifest");  // for --build, which writes sprites.h
    const QString in = QStringLiteral(DOTWRIGHT_GOLDEN_INPUT "/");
    // An empty manifest marks a --header row; compilesAlone() puts "--header -o sprites.h" before
    // these arguments.
    QTest::newRow("gamebuino hex") << QStringList{in + "ring.png"} << QByteArray();
    QTest::newRow("arduboy binary, no size")
        << QStringList{"--format", "arduboy", "--bin", "--no-size", in + "bars.png"} << QByteArray();
    QTest::newRow("arduboy2 sheet, constants, mask")
        << QStringList{"--format", "arduboy2", "--constants", "--mask", "plus", in + "hero_8x6_1.png"} << QByteArray();
    QTest::newRow("arduboy2 compressed, external mask, binary, one line")
        << QStringList{"--format", "arduboy2", "--compress", "--mask",
                       "external", "--bin",    "--no-wrap",  in + "ball_8x8.png"}
        << QByteArray();
    QTest::newRow("gamebuino frames, binary, constants")
        << QStringList{"--bin", "--constants", in + "hero_8x6_1.png"} << QByteArray();
    QTest::newRow("animation's frames with constants")
        << QStringList{"--format", "arduboy2", "--constants", in + "blink.gif"} << QByteArray();
    QTest::newRow("xbm, uint8_t without PROGMEM")
        << QStringList{"--format", "xbm", "--definition", "uint8_t Bmp[] =", in + "ring.png"} << QByteArray();
    QTest::newRow("adafruit, PROGMEM after the name")
        << QStringList{"--format", "adafruit", "--definition", "const uint8_t Bmp[] PROGMEM =", in + "tile.bmp"}
        << QByteArray();
    QTest::newRow("ssd1306 batch, a file named like a binary value")
        << QStringList{"--format", "ssd1306", "--bin", in + "dot.png", "B00000001.png"} << QByteArray();
    AddManifestRows(in);
}

void TestHeaderCompiles::compilesAlone() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, manifest);
    // Each row gets a fixture of its own. QFile::copy does not overwrite, so the copy below would
    // fail in a directory that already held the file.
    CliFixture cli;
    // A name the Arduino binary values also spell stays a name.
    QVERIFY(QFile::copy(QStringLiteral(DOTWRIGHT_GOLDEN_INPUT "/dot.png"), cli.path("B00000001.png")));
    if (!manifest.isEmpty()) cli.writeFile("dotwright.toml", manifest);
    const CliRun run = cli.run(manifest.isEmpty() ? QStringList{"--header", "-o", "sprites.h"} + args : args);
    QVERIFY2(run.exitCode == 0, run.err.constData());

    // An empty script has to fail here. Installs() would find no package in it, and each missing
    // compiler would pass as a mere skip.
    const QByteArray script = InstallScript();
    QVERIFY(!script.isEmpty());
    for (const Compiler& compiler : Compilers()) {
        const QString found = QStandardPaths::findExecutable(compiler.program);
        if (found.isEmpty()) {
            // Missing is a fault where the install command brings it.
            QVERIFY2(!Installs(script, compiler.package),
                     qPrintable(compiler.program + " is missing; run scripts/install-deps.sh --tests"));
            qWarning("%s not found, skipped", qPrintable(compiler.program));
            continue;
        }
        // Several setups share the names use.c and use.cpp, so the file is written afresh for each
        // one.
        QFile source(cli.path(compiler.source));
        QVERIFY(source.open(QIODevice::WriteOnly | QIODevice::Truncate));
        source.write("#include \"sprites.h\"\n");
        // Closing flushes the line to disk before the compiler opens the file.
        source.close();
        QProcess process;
        // The source and use.o are given as relative names, which resolve against this directory.
        process.setWorkingDirectory(cli.dir.path());
        process.start(found, compiler.arguments + QStringList{compiler.source, "-o", "use.o"});
        // A compiler that does not start, or is still running after 60 seconds, fails here.
        QVERIFY(process.waitForFinished(60000));
        // The exit code means something only after a normal exit, so a crash is tested first. The
        // compiler's own messages go into the failure text.
        QVERIFY2(
            process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            qPrintable(compiler.program + " " + compiler.arguments.join(' ') + ":\n" + process.readAllStandardError()));
    }
}

// The tests need no window, so the main function creates an application object without a GUI and
// runs where there is no display.
QTEST_GUILESS_MAIN(TestHeaderCompiles)
#include "test_header_compiles.moc"
