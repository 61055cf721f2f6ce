// dotwright-cli's frames: --png and --gif write each picture's frames as a
// sheet PNG and an animated GIF, read back here with Qt's readers (not
// ours) as the same frames, delays and transparency; the sheet PNG converts
// back to the same code, and so does a game's table of frames read back. A
// frame grid that fits no whole frame is a usage error naming the picture's
// size and the grid.
#include <QDir>
#include <QImageReader>
#include <QTest>

#include "cli/CliRunner.h"
#include "import/decoder/PictureFixtures.h"

using dw::test::CliFixture;
using dw::test::CliRun;

namespace {

constexpr QRgb kClear = 0x00000000u;

// Three 4 x 3 frames: each a different pattern; the first pixel of the
// middle one transparent.
QImage FramePicture(int f) {
    QImage frame(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) frame.setPixel(x, y, (x + y + f) % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    if (f == 1) frame.setPixel(0, 0, kClear);
    return frame;
}

// Black, white, or transparent, as the files must hold them.
QRgb Plain(QRgb pixel) {
    if (qAlpha(pixel) < 128) return kClear;
    return qGray(pixel) < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

}  // namespace

class CliFramesTest : public QObject {
    Q_OBJECT

private slots:
    void sheetAndAnimationReadBack() {
        CliFixture cli;
        // A sheet of three frames with a pixel of spacing, named so.
        QImage sheet(3 * 5 + 1, 5, QImage::Format_ARGB32);
        sheet.fill(qRgb(255, 255, 255));
        for (int f = 0; f < 3; ++f)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x) sheet.setPixel(1 + f * 5 + x, 1 + y, FramePicture(f).pixel(x, y));
        cli.save("walk_4x3_1.png", sheet);
        QVERIFY(QDir(cli.dir.path()).mkdir("out"));
        const CliRun run = cli.run({"--format", "arduboy2", "--png", "out", "--gif", "out", "walk_4x3_1.png"});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);

        // The sheet: frames left to right with the spacing, named by its grid.
        const QImage written(cli.path("out/walk_4x3_1.png"));
        QCOMPARE(written.size(), sheet.size());
        for (int f = 0; f < 3; ++f)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x)
                    QCOMPARE(Plain(written.pixel(1 + f * 5 + x, 1 + y)), Plain(FramePicture(f).pixel(x, y)));
        // ... which converts back to the same code.
        const CliRun again = cli.run({"--format", "arduboy2", "out/walk_4x3_1.png"});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out, run.out);

        // The animation: every frame, 8 a second without delays, looping.
        QImageReader gif(cli.path("out/walk.gif"));
        QCOMPARE(gif.imageCount(), 3);
        QCOMPARE(gif.loopCount(), -1);
        for (int f = 0; f < 3; ++f) {
            const QImage frame = gif.read();
            QCOMPARE(frame.size(), QSize(4, 3));
            QCOMPARE(gif.nextImageDelay(), 130);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x)
                    QVERIFY2(Plain(frame.pixel(x, y)) == Plain(FramePicture(f).pixel(x, y)),
                             qPrintable(QStringLiteral("frame %1 pixel %2,%3").arg(f).arg(x).arg(y)));
        }
    }

    void animationKeepsItsDelays() {
        CliFixture cli;
        QVERIFY(QDir(cli.dir.path()).mkdir("out"));
        const QList<QImage> frames{FramePicture(0).convertToFormat(QImage::Format_RGB32),
                                   FramePicture(2).convertToFormat(QImage::Format_RGB32)};
        cli.writeFile("blink.gif", dw::test::GifFile(frames, {25, 7}));
        const CliRun run = cli.run({"--format", "ssd1306", "--gif", "out", "--png", "out", "blink.gif"});
        QCOMPARE(run.exitCode, 0);
        QImageReader gif(cli.path("out/blink.gif"));
        QCOMPARE(gif.imageCount(), 2);
        QList<int> delays;
        for (int f = 0; f < 2; ++f) {
            QVERIFY(!gif.read().isNull());
            delays << gif.nextImageDelay();
        }
        QCOMPARE(delays, (QList<int>{250, 70}));
        // The frames of the animation side by side, without spacing.
        QCOMPARE(QImage(cli.path("out/blink_4x3.png")).size(), QSize(8, 3));
    }

    // A game's table of Gamebuino bitmaps, one frame a row with its own
    // size: read into a BMP of the frames side by side, which converts back
    // with --frame to the same table.
    void gameTableOfFramesReadsBack() {
        CliFixture cli;
        QVERIFY(QDir(cli.dir.path()).mkdir("out"));
        const QByteArray rows =
            "{7,5,B00111000,B11010110,B11111110,B00101000,B11000110}, "
            "{7,5,B00111000,B11010110,B11111110,B01000100,B10000010}";
        cli.writeFile("images.ino", "const byte PROGMEM invader[2][7] = {\n  " +
                                        QByteArray(rows).replace(", ", ",\n  ") +
                                        "\n};\nconst byte sound[] = { 3, 9, 27 };\n");
        const CliRun parsed = cli.run({"--parse", "images.ino", "--array", "invader", "-o", "out/invader.bmp"});
        QVERIFY2(parsed.exitCode == 0, parsed.err.constData());
        const CliRun back = cli.run({"--bin", "--no-wrap", "--frame", "7x5", "out/invader.bmp"});
        QCOMPARE(back.err, QByteArray());
        QCOMPARE(back.out, "\r\nPROGMEM const unsigned char invader[][7] = { " + rows + " }; \r\n");
    }

    // Frames wider together than a bitmap: the sheet --png writes of them
    // reads back as the same frames, a transparent pixel and all.
    void wideSheetReadsBack_data() {
        QTest::addColumn<bool>("transparent");
        QTest::newRow("opaque") << false;
        QTest::newRow("with a transparent pixel") << true;
    }

    void wideSheetReadsBack() {
        QFETCH(bool, transparent);
        CliFixture cli;
        QVERIFY(QDir(cli.dir.path()).mkdir("out"));
        QImage sheet(3 * 100, 3, QImage::Format_ARGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < sheet.width(); ++x)
                sheet.setPixel(x, y, (x * 7 + y) % 5 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        if (transparent) sheet.setPixel(150, 1, kClear);
        cli.save("wide_100x3.png", sheet);
        const QStringList options{"--format", "arduboy2"};
        const CliRun run = cli.run(options + QStringList{"--png", "out", "wide_100x3.png"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(QImage(cli.path("out/wide_100x3.png")).size(), sheet.size());
        const CliRun again = cli.run(options + QStringList{"out/wide_100x3.png"});
        QVERIFY2(again.exitCode == 0, again.err.constData());
        QCOMPARE(again.out, run.out);
    }

    // A sheet wider than the decoder reads would not load back: refused,
    // with the reason, and the animation still written.
    void sheetTooWideToReadBackIsRefused() {
        CliFixture cli;
        QVERIFY(QDir(cli.dir.path()).mkdir("out"));
        QList<QImage> frames;
        for (int f = 0; f < 33; ++f) {
            QImage frame(255, 1, QImage::Format_RGB32);
            frame.fill(f % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            frames << frame;
        }
        cli.writeFile("long.gif", dw::test::GifFile(frames, {}));
        const CliRun run = cli.run({"--png", "out", "--gif", "out", "long.gif"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("long.gif: too wide with its 33 frames (8415 columns, more than the 8192 read back)"),
                 run.err.constData());
        QCOMPARE(QDir(cli.path("out")).entryList(QDir::Files), QStringList{"long.gif"});
    }

    void gridFittingNoFrameIsAUsageError_data() {
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<QString>("said");
        QTest::newRow("too wide") << QStringList{"--frame", "17x4"}
                                  << "--frame 17x4 leaves no whole frame in a.png (16x8)";
        QTest::newRow("too high") << QStringList{"--frame", "4x9"}
                                  << "--frame 4x9 leaves no whole frame in a.png (16x8)";
        QTest::newRow("the spacing around it") << QStringList{"--frame", "16x8", "--spacing", "1"}
                                               << "--frame 16x8 --spacing 1 leaves no whole frame in a.png (16x8)";
    }

    void gridFittingNoFrameIsAUsageError() {
        QFETCH(QStringList, grid);
        QFETCH(QString, said);
        CliFixture cli;
        QImage picture(16, 8, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 0));
        cli.save("a.png", picture);
        for (const char* format : {"arduboy2", "adafruit"}) {
            const CliRun run = cli.run(QStringList{"--format", format} + grid + QStringList{"-o", "a.h", "a.png"});
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.contains(said.toUtf8()), run.err.constData());
            QVERIFY(!QFile::exists(cli.path("a.h")));
        }
        // A grid that fits converts.
        QCOMPARE(cli.run(QStringList{"--frame", "8x8", "a.png"}).exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(CliFramesTest)
#include "test_cli_frames.moc"
