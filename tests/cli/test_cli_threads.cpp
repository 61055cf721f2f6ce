// dotwright-cli converting batches on every CPU at once. Without a Qt
// application the first thread to use Qt becomes Qt's main thread; were it a
// worker of the batch, the program would corrupt its heap at exit. Batches
// that mix Qt's formats, and one whose first picture (ours, slow) keeps the
// main thread busy so that a worker reads the first of Qt's, must each end
// cleanly and write what a run on one CPU writes.
#include <sched.h>

#include <QTest>
#include <cstdlib>

#include "cli/CliRunner.h"

using dw::test::CliFixture;
using dw::test::CliRun;

namespace {

// One white pixel, read by Qt's XPM reader.
const QByteArray kTinyXpm = "/* XPM */\nstatic char *one[] = {\"1 1 1 1\", \"a c #FFFFFF\", \"a\"};\n";

// A run of the program confined to one CPU, which it then converts on alone.
CliRun RunOnOneCpu(const CliFixture& cli, const QStringList& args) {
    cpu_set_t all;
    if (::sched_getaffinity(0, sizeof all, &all) != 0) return {};
    std::size_t first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ::sched_setaffinity(0, sizeof one, &one);  // this thread's, which the child inherits
    CliRun run = cli.run(args);
    ::sched_setaffinity(0, sizeof all, &all);
    return run;
}

}  // namespace

class CliThreadsTest : public QObject {
    Q_OBJECT

    CliFixture cli_;

private slots:
    void initTestCase() {
        QImage ramp(24, 16, QImage::Format_RGB32);
        for (int y = 0; y < ramp.height(); ++y)
            for (int x = 0; x < ramp.width(); ++x) ramp.setPixel(x, y, qRgb(x * 10, y * 15, 255 - x * 10));
        cli_.writeFile("one.xpm", kTinyXpm);
        cli_.save("ramp.jpg", ramp);
        cli_.save("ramp.webp", ramp);
        cli_.save("ramp.pgm", ramp.convertToFormat(QImage::Format_Grayscale8));
        cli_.save("ramp.xbm", ramp.convertToFormat(QImage::Format_Mono));
        // Tens of milliseconds of our own PNG reader and of scaling.
        QImage large(1500, 1500, QImage::Format_RGB32);
        large.fill(qRgb(200, 40, 90));
        cli_.save("large.png", large);
    }

    void batchesOnEveryCpu_data() {
        QTest::addColumn<QStringList>("pictures");
        QTest::newRow("XPM+XPM") << QStringList{"one.xpm", "one.xpm"};
        QTest::newRow("XPM+XBM") << QStringList{"one.xpm", "ramp.xbm"};
        QTest::newRow("JPEG+XPM") << QStringList{"ramp.jpg", "one.xpm"};
        QTest::newRow("WebP+PGM") << QStringList{"ramp.webp", "ramp.pgm"};
        QTest::newRow("a worker reads Qt's first") << QStringList{"large.png", "one.xpm", "ramp.webp", "ramp.jpg"};
        QStringList copies;
        for (int i = 0; i < 4; ++i)
            copies << "one.xpm"
                   << "ramp.jpg"
                   << "ramp.webp"
                   << "ramp.pgm"
                   << "ramp.xbm";
        QTest::newRow("many copies") << copies;
    }
    void batchesOnEveryCpu() {
        QFETCH(QStringList, pictures);
        const QStringList args = QStringList{"--scale", "64x48"} + pictures;
        const CliRun alone = RunOnOneCpu(cli_, args);
        QCOMPARE(alone.exitCode, 0);
        QCOMPARE(alone.out.count("PROGMEM"), pictures.size());
        // The fault shows in a fraction of the runs.
        constexpr int kRuns = 10;
        for (int i = 0; i < kRuns; ++i) {
            const CliRun run = cli_.run(args);
            QCOMPARE(run.exitCode, 0);  // -1 for a crash
            QCOMPARE(run.err, QByteArray());
            QCOMPARE(run.out, alone.out);
        }
    }

    // Memcheck sees the fault in every run: Qt reads the freed data of the
    // worker's thread at exit.
    void noInvalidAccessUnderMemcheck() {
        const QByteArray valgrind = qgetenv("DOTWRIGHT_VALGRIND");
        if (valgrind.isEmpty()) QSKIP("DOTWRIGHT_VALGRIND names no valgrind");
        CliFixture checked;
        checked.launcher = {QString::fromLocal8Bit(valgrind), "-q", "--error-exitcode=99"};
        checked.writeFile("one.xpm", kTinyXpm);
        QFile::copy(cli_.path("large.png"), checked.path("large.png"));
        QFile::copy(cli_.path("ramp.jpg"), checked.path("ramp.jpg"));
        const CliRun run = checked.run({"--scale", "64x48", "large.png", "one.xpm", "ramp.jpg"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.out.count("PROGMEM"), 3);
    }
};

QTEST_GUILESS_MAIN(CliThreadsTest)
#include "test_cli_threads.moc"
