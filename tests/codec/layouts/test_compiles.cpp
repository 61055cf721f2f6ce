// Every generated array, pasted unchanged into a tiny translation unit,
// compiles with g++ -Wall -Wextra -Werror (with what an Arduino sketch has:
// PROGMEM and the B00000000 ... B11111111 constants).
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "codec/Generator.h"
#include "codec/generator/PatternRecord.h"

using namespace dw;

class CompilesTest : public QObject {
    Q_OBJECT

private slots:
    void everyArrayCompiles();
};

void CompilesTest::everyArrayCompiles() {
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("g++"));
    // A machine without the compiler reports a skip, not a failure.
    if (compiler.isEmpty()) QSKIP("g++ is not installed");

    std::string unit = "#include <stdint.h>\n#define PROGMEM\n";
    for (int v = 0; v < 256; ++v) {
        std::string digits;
        // Walks from bit 7 down so the highest bit is written first: 5 becomes B00000101.
        for (int bit = 7; bit >= 0; --bit) digits.push_back((v >> bit) & 1 ? '1' : '0');
        unit += "#define B" + digits + " " + std::to_string(v) + "\n";
    }

    // Two frames, each with a mask, so the mask modes set below have something to act on.
    const PictureEntry masked = PictureEntry::of({{test::PatternBitmap(20, 13), test::PatternBitmap(20, 13, 7)},
                                                  {test::PatternBitmap(20, 13, 3), test::PatternBitmap(20, 13, 9)}});
    const std::vector<PictureEntry> pictures{PictureEntry::of({test::PatternBitmap(1, 1)}),
                                             PictureEntry::of({test::PatternBitmap(9, 2)}),
                                             PictureEntry::of({test::PatternBitmap(128, 64)}), masked};
    // Counts across all three loops to keep the entry names, and so the array names, distinct; a
    // repeated name would be a redefinition error.
    int n = 0;
    for (const OutputLayout& layout : OutputLayouts())
        for (int variant = 0; variant < 16; ++variant)
            for (const PictureEntry& picture : pictures) {
                // The low three bits of variant are the code options and bit 3 turns on constants
                // and compression together. Variant 13 (1101) gives true, false, true with both
                // on.
                const CodeOptions options{(variant & 1) != 0, (variant & 2) != 0, (variant & 4) != 0};
                OutputSettings output;
                output.format = layout.format;
                output.constants = (variant & 8) != 0;
                output.compress = (variant & 8) != 0;
                // Three does not divide sixteen, so each mask mode meets constants and compression
                // both on and off. Variant 13 leaves remainder 1 and takes Plus.
                output.mask = variant % 3 == 0   ? MaskMode::External
                              : variant % 3 == 1 ? MaskMode::Plus
                                                 : MaskMode::Auto;
                const std::string entry = "/sprites/sheet" + std::to_string(n++) + "_10x13.png";
                unit +=
                    GenerateCodeText({test::CutAs(picture, entry)}, entry + "\r", kDefaultDefinition, options, output);
            }
    unit += "int main() { return 0; }\n";

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("arrays.cpp")));
    // Opened without the Text flag, so line ends reach the compiler as they were generated.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(unit.data(), static_cast<qint64>(unit.size()));
    // Flushes the buffered data; without it g++ could see a truncated file.
    file.close();

    QProcess gxx;
    // g++ reports on standard error, which readAll would not return unless the channels are
    // merged.
    gxx.setProcessChannelMode(QProcess::MergedChannels);
    gxx.start(compiler, {QStringLiteral("-fsyntax-only"), QStringLiteral("-Wall"), QStringLiteral("-Wextra"),
                         QStringLiteral("-Werror"), file.fileName()});
    // Blocks for up to two minutes. Waiting this way needs no event loop, which is why the test
    // can run without an application object.
    QVERIFY(gxx.waitForFinished(120000));
    QVERIFY2(gxx.exitCode() == 0, gxx.readAll().left(4000).constData());
}

QTEST_APPLESS_MAIN(CompilesTest)
#include "test_compiles.moc"
