// --guess run as a process: every line it prints, given to --parse, reads
// the picture --guess-bmp wrote for it.
#include <QTest>

#include "CliRunner.h"
#include "bitmap/FileList.h"
#include "codec/Generator.h"
#include "codec/guess/Drawings.h"

using namespace dw;
using namespace dw::test;

namespace {

// Runs one single-frame picture through the generator with the default definition, so the text
// handed to --guess has the form the program itself writes. Only the format, and the size option
// that follows from it, differ between calls.
QByteArray CodeOf(const Bitmap& picture, OutputFormat format) {
    OutputSettings settings;
    settings.format = format;
    CodeOptions options;
    options.size = SizeInDataByDefault(format);
    const std::string code =
        GenerateCodeText({PictureEntry::of({Frame{picture}})}, std::string(kPlaceholderEntry) + "\r",
                         kDefaultDefinition, options, settings);
    return QByteArray::fromStdString(code);
}

}  // namespace

// Qt Test runs each slot once for every row of its _data partner. Each run makes its own
// CliFixture, so no row depends on files written by another.
class TestCliGuess : public QObject {
    Q_OBJECT
private slots:
    void printedOptionsReadTheSamePicture_data();
    void printedOptionsReadTheSamePicture();
    void failures_data();
    void failures();
};

void TestCliGuess::printedOptionsReadTheSamePicture_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QStringList>("arrayOption");
    QTest::addColumn<QByteArray>("best");  // what the first line starts with
    // The tab closing the expected text pins the whole option list: a first line with a further
    // option after 32x16 would not match.
    QTest::newRow("adafruit, no header") << CodeOf(Inverted(Creature(32, 16, 5)), OutputFormat::Adafruit)
                                         << QStringList{} << QByteArray("--format adafruit --parse-size 32x16\t");
    QTest::newRow("arduboy2, a header") << CodeOf(Inverted(Scene(32, 32)), OutputFormat::Arduboy2) << QStringList{}
                                        << QByteArray("--format arduboy2\t");
    // A sound table before the picture: the array is named in every line.
    QTest::newRow("xbm after a sound table")
        << QByteArray("const uint8_t tune[] = { 0x90, 0x45, 0x80, 0x90, 0x48, 0x80, 0xF0 };\n") +
               CodeOf(Inverted(Lettering(64, 16)), OutputFormat::Xbm)
        << QStringList{"--array", "Bmp"} << QByteArray("--format xbm --parse-size 64x16 --array Bmp\t");
}

// Guesses once, then feeds the options of selected lines back through --parse and compares the two
// BMPs byte for byte.
void TestCliGuess::printedOptionsReadTheSamePicture() {
    QFETCH(QByteArray, code);
    QFETCH(QStringList, arrayOption);
    QFETCH(QByteArray, best);
    CliFixture cli;
    cli.writeFile("code.h", code);
    QVERIFY(QDir(cli.dir.path()).mkpath("guessed"));
    // The array option goes to --guess only. The later --parse runs get it from the printed line,
    // which therefore has to repeat it.
    const CliRun guessed = cli.run(QStringList{"--guess", "code.h", "--guess-bmp", "guessed"} + arrayOption);
    QCOMPARE(guessed.err, QByteArray());
    QCOMPARE(guessed.exitCode, 0);
    const QList<QByteArray> lines = guessed.out.split('\n');
    QVERIFY(lines.size() > 4);
    QVERIFY2(lines.front().startsWith(best), lines.front().constData());
    QVERIFY(QDir(cli.dir.path()).mkpath("parsed"));
    // The first few and the last: the options of each, as --parse takes them.
    for (const qsizetype i : {qsizetype{0}, qsizetype{1}, qsizetype{2}, qsizetype{3}, lines.size() - 2}) {
        const QList<QByteArray> fields = lines[i].split('\t');
        QCOMPARE(fields.size(), 2);
        bool isNumber = false;
        // Just the flag matters here: the second field must be a number, but its value is not
        // compared.
        fields[1].toDouble(&isNumber);
        QVERIFY(isNumber);
        // Splitting at single spaces turns "--format adafruit --parse-size 32x16" into four
        // arguments, as a shell would.
        QStringList options = QString::fromLatin1(fields[0]).split(' ');
        const QString bmp = QString("parsed/%1.bmp").arg(i + 1);
        const CliRun parsed = cli.run(QStringList{"--parse", "code.h", "-o", bmp} + options);
        QVERIFY2(parsed.exitCode == 0, parsed.err.constData());
        QCOMPARE(cli.readFile(bmp), cli.readFile(QString("guessed/%1.bmp").arg(i + 1)));
    }
}

// Exit code 1 goes with input or output that fails while working, 2 with options that do not fit
// together.
void TestCliGuess::failures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no array") << QStringList{"--guess", "prose.txt"} << 1
                              << QByteArray("dotwright-cli: prose.txt: Syntax Error");
    QTest::newRow("no such array") << QStringList{"--guess", "code.h", "--array", "hero"} << 1
                                   << QByteArray("dotwright-cli: code.h: no array called hero");
    // The array is found, but its elements are character literals, so the error differs from that
    // for prose without an array.
    QTest::newRow("nothing reads") << QStringList{"--guess", "names.h"} << 1
                                   << QByteArray("dotwright-cli: names.h: no layout reads the array names");
    // The expected text stops after the colon, leaving the reason that follows open.
    QTest::newRow("no such folder") << QStringList{"--guess", "code.h", "--guess-bmp", "missing"} << 1
                                    << QByteArray("dotwright-cli: missing/1.bmp: ");
    QTest::newRow("bmp without guess") << QStringList{"--guess-bmp", "out", "p.png"} << 2
                                       << QByteArray("dotwright-cli: --guess-bmp goes with --guess");
    QTest::newRow("guess with parse") << QStringList{"--guess", "code.h", "--parse", "code.h"} << 2
                                      << QByteArray("dotwright-cli: --guess prints its readings");
}

void TestCliGuess::failures() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    CliFixture cli;
    cli.writeFile("prose.txt", "Once upon a time.\n");
    cli.writeFile("code.h", CodeOf(Ball(16, 16), OutputFormat::Gamebuino));
    cli.writeFile("names.h", "const unsigned char names[] = { 'a', 'b' };\n");
    const CliRun run = cli.run(args);
    // Checked before the exit code, so a mismatch shows what the process really printed.
    QVERIFY2(run.err.startsWith(message), run.err.constData());
    QCOMPARE(run.exitCode, exitCode);
}

QTEST_GUILESS_MAIN(TestCliGuess)
#include "test_cli_guess.moc"
