// The decoder as both programs use it: never started beforehand, reading
// on several threads at once under one ParallelDecoding, and telling its
// batch the memory each step takes before it takes it.
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>
#include <latch>
#include <thread>
#include <vector>

#include "import/QtPicture.h"
#include "import/decoder/PictureFixtures.h"
#include "picture/PictureDecoder.h"
#include "session/PictureFolder.h"
#ifdef DOTWRIGHT_HAVE_MAGICK
#include "picture/MagickDecoder.h"
#endif

using dw::DecodeResult;
using dw::test::DecodeStatus;
using Status = dw::test::DecodeStatus;
using dw::test::StatusOf;

namespace {

using dw::test::kHaveMagick;

QByteArray Written(const QImage& picture, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(picture);
    return bytes;
}

}  // namespace

class PictureParallelTest : public QObject {
    Q_OBJECT

    dw::test::PictureFolder folder_;

private slots:
    // First of all: nothing has started Magick++ when several threads read
    // their first pictures at once (as a batch does), and every one of them
    // already meets the policy.
    void magickStartsWithItsPolicyOnFirstUse() {
        if (!kHaveMagick) QSKIP("built without Magick++");
#ifdef DOTWRIGHT_HAVE_MAGICK
        const QString pcx = folder_.writeFile("first.pcx", dw::test::PcxFile(dw::test::ColourPicture()));
        constexpr int kThreads = 6;
        std::vector<DecodeResult> scripts(kThreads, dw::Failure{});
        std::vector<DecodeResult> pictures(kThreads, dw::Failure{});
        {
            const dw::ParallelDecoding parallel;
            std::latch ready(kThreads);
            std::vector<std::thread> threads;
            for (std::size_t t = 0; t < kThreads; ++t)
                threads.emplace_back([&, t] {
                    ready.arrive_and_wait();
                    // Half of them reach the script coder first.
                    if (t % 2 == 0) pictures[t] = dw::test::DecodeFile(pcx);
                    scripts[t] = dw::DecodeWithMagick("viewbox 0 0 4 4\nfill black\nrectangle 0,0 3,3\n", "MVG");
                    if (t % 2 == 1) pictures[t] = dw::test::DecodeFile(pcx);
                });
            for (std::thread& thread : threads) thread.join();
        }
        for (std::size_t t = 0; t < kThreads; ++t) {
            QCOMPARE(StatusOf(scripts[t]), Status::NoPicture);
            QCOMPARE(StatusOf(pictures[t]), Status::Ok);
        }
#endif
    }

    // Every thread gets what one thread alone gets, the 1 MB limit included
    // (the icon's hidden picture is made only past it).
    void threadsDecodeAsOneThreadDoes() {
        using namespace dw::test;
        const QImage colour = ColourPicture();
        const QString hiddenLarge = folder_.writeFile("big3.ico", IcoOverPng(PlainPicture(8193, 1), 16));
        QStringList paths{
            hiddenLarge,
            folder_.writeFile("a.png", QtWritten(colour, "png")),
            folder_.writeFile("a.gif", GifFile({colour})),
            folder_.writeFile("a.jpg", QtWritten(colour, "jpeg")),
            folder_.writeFile("a.bmp", QtWritten(colour, "bmp")),
            folder_.writeFile("a.tif", QtWritten(colour, "tiff")),
            folder_.writeFile("a.pbm", QtWritten(MonoPicture(), "pbm")),
            folder_.writeFile("banded.png", QtWritten(BandedPicture(), "png")),
            folder_.writeFile("bomb.png", PngHeaderOnly(60000, 60000)),
            folder_.writeFile("notes.png", "not a picture\n"),
        };
        if (kHaveMagick) {
            paths << folder_.writeFile("a.pcx", PcxFile(colour)) << folder_.writeFile("a.psd", PsdFile(colour))
                  << folder_.writeFile("b.tga", TgaRle(BandedPicture()));
        }
        std::vector<DecodeResult> alone;
        for (const QString& path : paths) alone.push_back(dw::test::DecodeFile(path));
        QCOMPARE(StatusOf(alone.front()), Status::TooLarge);

        constexpr int kThreads = 6;
        constexpr int kRounds = 4;
        std::vector<std::vector<DecodeResult>> seen(kThreads);
        {
            const dw::ParallelDecoding parallel;
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
                threads.emplace_back([&, t] {
                    // Each thread starts at another picture.
                    for (qsizetype i = 0; i < kRounds * paths.size(); ++i)
                        seen[static_cast<std::size_t>(t)].push_back(
                            dw::test::DecodeFile(paths[(t + i) % paths.size()]));
                });
            for (std::thread& thread : threads) thread.join();
        }
        for (int t = 0; t < kThreads; ++t)
            for (qsizetype i = 0; i < kRounds * paths.size(); ++i) {
                const qsizetype picture = (t + i) % paths.size();
                QVERIFY2(seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)] ==
                             alone[static_cast<std::size_t>(picture)],
                         qPrintable(paths[picture]));
            }
    }

    // Twice the file before it is read, then the file and what the reader
    // allocates for the size the header states: 4 bytes a pixel for our
    // readers and a colour JPEG (which Qt reads straight into the picture),
    // 12 for Qt's other readers and ImageMagick; the largest picture they
    // read where no header size is read here, nothing for a picture too
    // large or no picture at all.
    void memoryGateIsToldBeforeEachStep_data() {
        using namespace dw::test;
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("decoding");  // the second step, besides the file
        QTest::addColumn<bool>("magick");      // decoded by ImageMagick
        const QImage colour = PlainPicture(300, 200);
        const QImage mono = PlainPicture(300, 200, qRgb(0, 0, 0));
        QImage transparent = colour;
        transparent.setPixel(0, 0, qRgba(0, 0, 0, 0));
        const qint64 pixels = 300 * 200;
        const std::pair<const char*, QByteArray> stated[] = {
            {"a.gif", GifFile({colour})},
            {"g.jpg", QtWritten(colour.convertToFormat(QImage::Format_Grayscale8), "jpeg")},
            {"a.webp", Written(colour, "webp", 100)},  // lossless
            {"b.webp", Written(colour, "webp", 80)},   // lossy
            {"c.webp", Written(transparent, "webp", 80)},
            {"a.tif", QtWritten(colour, "tiff")},
            {"a.wbmp", QtWritten(mono, "wbmp")},
            {"a.xpm", QtWritten(colour, "xpm")},
            {"a.xbm", QtWritten(mono, "xbm")},
        };
        QTest::newRow("png") << QtWritten(colour, "png") << QStringLiteral("a.png") << 4 * pixels << false;
        QTest::newRow("bmp") << QtWritten(colour, "bmp") << QStringLiteral("a.bmp") << 4 * pixels << false;
        QTest::newRow("iff") << IlbmFile(MonoPicture()) << QStringLiteral("a.iff") << qint64{4 * 13 * 7} << false;
        QTest::newRow("colour jpeg") << QtWritten(colour, "jpeg") << QStringLiteral("a.jpg") << 4 * pixels << false;
        for (const auto& [name, file] : stated)
            QTest::newRow(name) << file << QString::fromLatin1(name) << 12 * pixels << false;
        QTest::newRow("tga, no size read")
            << TgaTrueVision(colour) << QStringLiteral("a.tga") << qint64{12 * dw::kMaxDecodedPixels} << false;
        QTest::newRow("pcx, no size read")
            << PcxFile(colour) << QStringLiteral("a.pcx") << qint64{12 * dw::kMaxDecodedPixels} << true;
        QTest::newRow("png too large") << PngHeaderOnly(9000, 9000) << QStringLiteral("big.png") << qint64{0} << false;
        QTest::newRow("not a picture") << QByteArray("not a picture\n") << QStringLiteral("notes.png") << qint64{0}
                                       << false;
    }

    void memoryGateIsToldBeforeEachStep() {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(qint64, decoding);
        QFETCH(bool, magick);
        QVERIFY(!file.isEmpty());
        std::vector<std::uint64_t> told;
        const DecodeResult decoded =
            dw::DecodePictureFile(QFile::encodeName(folder_.writeFile(name, file)).toStdString(),
                                  [&told](std::uint64_t bytes) { told.push_back(bytes); });
        const auto size = static_cast<std::uint64_t>(file.size());
        QCOMPARE(told, (std::vector<std::uint64_t>{2 * size, size + static_cast<std::uint64_t>(decoding)}));
        if (decoding > 0 && (!magick || kHaveMagick)) QCOMPARE(StatusOf(decoded), Status::Ok);
    }

    void memoryGateIsNotToldOfAFileNotRead() {
        bool told = false;
        dw::DecodePictureFile(folder_.path("missing.png").toStdString(), [&told](std::uint64_t) { told = true; });
        QVERIFY(!told);
    }

    void allocationLimitHeldThenRestored() {
        const int before = QImageReader::allocationLimit();
        const QString png = folder_.writeFile("limit.png", dw::test::QtWritten(dw::test::ColourPicture(), "png"));
        {
            const dw::ParallelDecoding outer;
            QCOMPARE(QImageReader::allocationLimit(), 320);
            {
                const dw::ParallelDecoding inner;
                QCOMPARE(StatusOf(dw::test::DecodeFile(png)), Status::Ok);
            }
            QCOMPARE(QImageReader::allocationLimit(), 320);
        }
        QCOMPARE(QImageReader::allocationLimit(), before);
    }
};

QTEST_MAIN(PictureParallelTest)
#include "test_picture_parallel.moc"
