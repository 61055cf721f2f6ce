// Files built to make a decoder slow, greedy or nondeterministic: each is
// refused with its reason, quickly and within a small amount of memory, or
// decoded without reading what would make it slow (a PNG's data past its
// last row, alone or in an icon, and its text), and the run-length BMP
// layouts decode to the same pixels every time.
#include <sys/resource.h>
#include <zlib.h>

#include <QTest>
#include <QtEndian>

#include "import/QtPicture.h"
#include "import/decoder/PictureFixtures.h"
#include "picture/PictureDecoder.h"
#include "session/PictureFolder.h"

using dw::DecodeResult;
using dw::test::DecodeStatus;
using dw::test::ReasonOf;
using dw::test::SizeOf;
using dw::test::StatusOf;

namespace {

void PutLe(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// An 8-bit (RLE8) or 4-bit (RLE4) BMP, bottom-up, palette entry i grey i*16
// (entry 0 red, so the pixels a stream skips are plain to see).
QByteArray RleBmp(int width, int height, int bits, const QByteArray& stream) {
    const int colours = 16;
    QByteArray out("BM");
    PutLe(out, static_cast<quint32>(54 + colours * 4 + stream.size()), 4);
    PutLe(out, 0, 4);
    PutLe(out, static_cast<quint32>(54 + colours * 4), 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<quint32>(width), 4);
    PutLe(out, static_cast<quint32>(height), 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<quint32>(bits), 2);
    PutLe(out, bits == 8 ? 1 : 2, 4);  // RLE8 or RLE4
    PutLe(out, static_cast<quint32>(stream.size()), 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, colours, 4);
    PutLe(out, 0, 4);
    for (int i = 0; i < colours; ++i) PutLe(out, i == 0 ? 0xff0000u : 0x111111u * static_cast<quint32>(i), 4);
    return out + stream;
}

QRgb Grey(int index) { return index == 0 ? qRgb(255, 0, 0) : qRgb(index * 17, index * 17, index * 17); }

QByteArray MngWith(const QByteArray& chunks) {
    QByteArray header;
    for (quint32 v : {12u, 9u, 1u, 0u, 0u, 0u, 0u}) {
        char word[4];
        qToBigEndian(v, word);
        header.append(word, 4);
    }
    return QByteArray("\x8aMNG\r\n\x1a\n", 8) + dw::test::PngChunk("MHDR", header) + chunks +
           dw::test::PngChunk("MEND", {});
}

QByteArray Ihdr(quint32 width, quint32 height) {
    QByteArray data(13, '\0');
    qToBigEndian(width, data.data());
    qToBigEndian(height, data.data() + 4);
    data[8] = 8;  // bit depth
    data[9] = 2;  // RGB
    return dw::test::PngChunk("IHDR", data);
}

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr QRgb kPngColour = qRgb(12, 200, 77);

// A 1x1 RGB PNG of kPngColour with `before` ahead of its data.
QByteArray OnePixelPng(const QByteArray& before, const QByteArray& data) {
    return kPngSignature + Ihdr(1, 1) + before + data + dw::test::PngChunk("IEND", {});
}

QByteArray PixelRow() {
    return QByteArray("\0", 1) + static_cast<char>(qRed(kPngColour)) + static_cast<char>(qGreen(kPngColour)) +
           static_cast<char>(qBlue(kPngColour));
}

// Its compressed data runs on for 4 MB past the one row, 4 GB once
// inflated, never ended, in IDAT chunks with wrong CRCs: read to the end,
// it fails.
QByteArray PngWithSurplus() {
    const auto [rows, surplus, end] = dw::test::DeflatedWithSurplus(PixelRow(), 4);
    return OnePixelPng({}, dw::test::PngChunk("IDAT", rows) + dw::test::IdatChunksWithWrongCrcs(surplus));
}

// Forty zTXt chunks before the data, each of 7 MB of text once inflated.
QByteArray PngAfterText() {
    const QByteArray text(7'000'000, 'x');
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    QByteArray packed(static_cast<qsizetype>(size), '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.constData()),
             static_cast<uLong>(text.size()));
    packed.resize(static_cast<qsizetype>(size));
    const QByteArray chunk = dw::test::PngChunk("zTXt", QByteArray("Comment\0\0", 9) + packed);
    uLongf rowSize = 64;
    QByteArray row(64, '\0');
    const QByteArray pixels = PixelRow();
    compress(reinterpret_cast<Bytef*>(row.data()), &rowSize, reinterpret_cast<const Bytef*>(pixels.constData()),
             static_cast<uLong>(pixels.size()));
    row.resize(static_cast<qsizetype>(rowSize));
    return OnePixelPng(chunk.repeated(40), dw::test::PngChunk("IDAT", row));
}

QByteArray ProgressiveJpeg() {
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    return dw::test::ProgressiveJpeg(picture);
}

// The last scan of a progressive JPEG repeated until the file holds
// `scans` more of them: each one is another pass over the whole picture.
QByteArray StuffedWithScans(const QByteArray& jpeg, int scans) {
    const qsizetype last = jpeg.lastIndexOf("\xff\xda");
    const qsizetype end = jpeg.lastIndexOf("\xff\xd9");
    const QByteArray scan = jpeg.mid(last, end - last);
    return jpeg.left(end) + scan.repeated(scans) + jpeg.mid(end);
}

long PeakMemoryKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

}  // namespace

class HostilePicturesTest : public QObject {
    Q_OBJECT

    dw::test::PictureFolder folder_;

private slots:
    void initTestCase() { QVERIFY(folder_.dir.isValid()); }

    void refusedQuicklyAndSmall_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<DecodeStatus>("status");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("reason");
        // One run of 16 pixels, then nothing: 15 rows were never written.
        QTest::newRow("rle8 bmp cut after 2 bytes")
            << folder_.writeFile("cut.bmp", RleBmp(16, 16, 8, QByteArray("\x10\x01", 2))) << DecodeStatus::NoPicture
            << QSize() << QByteArray("damaged picture: shorter than its pixel data");
        QTest::newRow("rle4 bmp cut in a literal run")
            << folder_.writeFile("cut4.bmp", RleBmp(16, 16, 4, QByteArray("\x00\x08\x12", 3)))
            << DecodeStatus::NoPicture << QSize() << QByteArray("damaged picture: shorter than its pixel data");
        QTest::newRow("mng frame of 20000x20000 under a 12x9 header")
            << folder_.writeFile("frame.mng",
                                 MngWith(Ihdr(20000, 20000) + dw::test::PngChunk("IDAT", QByteArray(4096, 'x'))))
            << DecodeStatus::TooLarge << QSize(20000, 20000) << QByteArray();
        QByteArray greedy = MngWith({});
        greedy.insert(greedy.size() - 12, QByteArray("\xe0\x00\x00\x00"
                                                     "DEFI"
                                                     "\0\0\0\0",
                                                     12));
        QTest::newRow("mng chunk asking for 3.7 GB")
            << folder_.writeFile("greedy.mng", greedy) << DecodeStatus::NoPicture << QSize()
            << QByteArray("damaged picture: a chunk is cut short");
        QByteArray magnified;
        {
            // Objects 0xf4ff to 0xffff, as a fuzzer found it: libmng spins on it.
            QByteArray magn("\xf4\xff\xff\xff\0\0\0\0\0\0\0\x07", 12);
            magnified = MngWith(dw::test::PngChunk("MAGN", magn) + Ihdr(12, 9));
        }
        // libmng loops for minutes over a magnification of many objects.
        QTest::newRow("mng magnified") << folder_.writeFile("magn.mng", magnified) << DecodeStatus::NoPicture << QSize()
                                       << QByteArray("damaged picture: magnified objects (MAGN) are not read");
        QTest::newRow("progressive jpeg stuffed with 5000 scans")
            << folder_.writeFile("scans.jpg", StuffedWithScans(ProgressiveJpeg(), 5000)) << DecodeStatus::NoPicture
            << QSize() << QByteArray("damaged picture: more than 100 scans");
    }

    void refusedQuicklyAndSmall() {
        QFETCH(QString, path);
        QFETCH(DecodeStatus, status);
        QFETCH(QSize, size);
        QFETCH(QByteArray, reason);
        const long before = PeakMemoryKb();
        // Refused before the reader spins: the reason says it was the check
        // ahead of the reader, and a reader that spun would meet the test's
        // timeout. Times are the benchmarks' to measure.
        const DecodeResult decoded = dw::test::DecodeFile(path);
        QCOMPARE(StatusOf(decoded), status);
        QCOMPARE(dw::ToQSize(SizeOf(decoded)), size);
        QCOMPARE(QByteArray::fromStdString(ReasonOf(decoded)), reason);
        QVERIFY(dw::test::ImageOf(decoded).isNull());
        if (!kSanitized) QVERIFY2(PeakMemoryKb() - before < 100 * 1024, "took more than 100 MB");
    }

    // Read to its end, the compressed data would take seconds and then fail:
    // as a file, and as an icon's picture, which Qt's icon reader would
    // hand to Qt's PNG reader.
    void pngDataPastTheLastRowIsNeverRead_data() {
        QTest::addColumn<QString>("path");
        const QByteArray png = PngWithSurplus();
        QTest::newRow("png") << folder_.writeFile("surplus.png", png);
        QTest::newRow("ico") << folder_.writeFile("surplus.ico", dw::test::IcoHolding(png, 1));
    }

    void pngDataPastTheLastRowIsNeverRead() {
        QFETCH(QString, path);
        const DecodeResult decoded = dw::test::DecodeFile(path);
        QCOMPARE(QByteArray::fromStdString(ReasonOf(decoded)), QByteArray());
        QCOMPARE(dw::ToQSize(SizeOf(decoded)), QSize(1, 1));
        QCOMPARE(dw::test::ImageOf(decoded).pixel(0, 0), kPngColour);
    }

    // Text is neither inflated nor kept: libpng would hold all 280 MB.
    void pngTextTakesNoMemory() {
        const QString path = folder_.writeFile("text.png", PngAfterText());
        const long before = PeakMemoryKb();
        const DecodeResult decoded = dw::test::DecodeFile(path);
        QCOMPARE(dw::test::ImageOf(decoded).pixel(0, 0), kPngColour);
        QVERIFY2(PeakMemoryKb() - before < 64 * 1024, "took more than 64 MB");
    }

    // Headers and contents that lie about the size are too large, with the
    // size they claim, never a damaged picture.
    void liarsAreTooLarge_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("magick");
        using namespace dw::test;
        QByteArray gif = GifFile({ColourPicture()});
        gif[6] = gif[7] = gif[8] = gif[9] = '\xff';  // the logical screen
        QTest::newRow("gif screen 65535x65535 over a small frame")
            << folder_.writeFile("screen.gif", gif) << QSize(65535, 65535) << false;
        // The icon's directory says 16 x 16; its PNG says otherwise.
        QByteArray ico = IcoOverPng(ColourPicture(), 16);
        const QByteArray bigPng = PngHeaderOnly(65535, 65535);
        ico = ico.left(22) + bigPng;
        qToLittleEndian<quint32>(static_cast<quint32>(bigPng.size()), ico.data() + 14);
        QTest::newRow("ico over a 65535x65535 png")
            << folder_.writeFile("liar.ico", ico) << QSize(65535, 65535) << false;
        QTest::newRow("ppm of 2147483647 x 1")
            << folder_.writeFile("liar.ppm", "P6\n2147483647 1\n255\n") << QSize(2147483647, 1) << false;
        QTest::newRow("pgm of 40000 x 40000")
            << folder_.writeFile("liar.pgm", "P5 40000 40000 255\n") << QSize(40000, 40000) << false;
        QTest::newRow("sun raster 60000x60000")
            << folder_.writeFile("liar.ras", SunHeaderOnly(60000, 60000)) << QSize(60000, 60000) << true;
        QByteArray cut = CutFile(GreyPicture());
        cut[0] = cut[1] = cut[2] = cut[3] = '\xff';
        QTest::newRow("cut 65535x65535") << folder_.writeFile("liar.cut", cut) << QSize(65535, 65535) << true;
    }

    void liarsAreTooLarge() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(bool, magick);
        if (magick && !dw::test::kHaveMagick) QSKIP("built without Magick++");
        const DecodeResult decoded = dw::test::DecodeFile(path);
        QCOMPARE(StatusOf(decoded), DecodeStatus::TooLarge);
        QCOMPARE(dw::ToQSize(SizeOf(decoded)), size);
        QVERIFY(dw::test::ImageOf(decoded).isNull());
    }

    void progressiveJpegWithItsOwnScansDecodes() {
        const DecodeResult decoded = dw::test::DecodeFile(folder_.writeFile("progressive.jpg", ProgressiveJpeg()));
        QCOMPARE(StatusOf(decoded), DecodeStatus::Ok);
        QCOMPARE(dw::ToQSize(SizeOf(decoded)), QSize(64, 48));
    }

    // Runs, literal runs, an early end of line, a jump and an early end of
    // the picture; what the stream skips takes palette entry 0.
    void runLengthBmpDecodesExactly_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("rows");  // top row first, one hex digit a pixel
        // 6 x 3, bottom row first in the stream.
        QTest::newRow("rle8") << RleBmp(6, 3, 8,
                                        QByteArray("\x06\x01\x00\x00"          // bottom row: six of 1, end of line
                                                   "\x00\x03\x02\x03\x04\x00"  // literal 2 3 4, padded
                                                   "\x00\x00"                  // end of the middle row
                                                   "\x00\x02\x04\x00"          // jump 4 right
                                                   "\x02\x0f"                  // two of 15
                                                   "\x00\x01",                 // end of the picture
                                                   20))
                              << QStringList{"0000ff", "234000", "111111"};
        QTest::newRow("rle4") << RleBmp(6, 2, 4,
                                        QByteArray("\x06\x12"          // 1 2 1 2 1 2
                                                   "\x00\x00"          // end of line
                                                   "\x00\x03\x34\x50"  // literal 3 4 5, padded
                                                   "\x00\x01",
                                                   10))
                              << QStringList{"345000", "121212"};
        // A run past the row's end is cut at the row.
        QTest::newRow("rle8 run past the row")
            << RleBmp(3, 1, 8, QByteArray("\x09\x07\x00\x01", 4)) << QStringList{"777"};
    }

    void runLengthBmpDecodesExactly() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, rows);
        const QString path = folder_.writeFile("rle.bmp", file);
        const DecodeResult decoded = dw::test::DecodeFile(path);
        QCOMPARE(StatusOf(decoded), DecodeStatus::Ok);
        QCOMPARE(dw::ToQSize(SizeOf(decoded)), QSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())));
        for (int y = 0; y < rows.size(); ++y)
            for (int x = 0; x < rows[y].size(); ++x)
                QCOMPARE(dw::test::ImageOf(decoded).pixel(x, y), Grey(rows[y].mid(x, 1).toInt(nullptr, 16)));
        QCOMPARE(dw::test::ImageOf(dw::test::DecodeFile(path)), dw::test::ImageOf(decoded));
    }
};

QTEST_MAIN(HostilePicturesTest)
#include "test_hostile_pictures.moc"
