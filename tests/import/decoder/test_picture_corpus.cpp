// Broken and hostile files: each gives its one expected outcome, never a
// crash or a hang. Under valgrind every pixel of what decodes is checked
// for uninitialised memory. Header bombs hold no pixel data, so a TooLarge
// with the stated size shows the refusal came from the header.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#endif

#include "import/QtPicture.h"
#include "import/decoder/PictureFixtures.h"
#include "picture/LoadFailure.h"
#include "picture/PictureDecoder.h"
#include "session/PictureFolder.h"

using dw::DecodeResult;
using dw::test::DecodeStatus;
using Status = dw::test::DecodeStatus;
using dw::test::SizeOf;
using dw::test::StatusOf;
using dw::test::WhatOf;

namespace {

using dw::test::kHaveMagick;

// Under memcheck: an error for every pixel byte that was never written
// (the valgrind package brings the header). Elsewhere nothing.
void CheckPixelsWritten(const QImage& image) {
#if __has_include(<valgrind/memcheck.h>)
    // The range runs over whole scan lines; the decoder's 32-bit images have no padding in them.
    // constBits() looks at the decoder's own buffer, where bits() could first detach a copy.
    VALGRIND_CHECK_MEM_IS_DEFINED(image.constBits(), image.sizeInBytes());
#else
    Q_UNUSED(image);
#endif
}

// A count past the end gives the bytes back whole, so a row that keeps too much would test an
// uncut file and fail by decoding.
QByteArray Head(const QByteArray& bytes, qsizetype keep) { return bytes.left(keep); }

// At 64 x 48, the largest size used here, x * 4 ends at 252 and y * 5 at 235, so neither ramp
// wraps. The product reaches 63 * 47 = 2961 and needs the modulo.
QImage Gradient(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    return picture;
}

QByteArray HalfOf(const QByteArray& bytes) { return bytes.left(bytes.size() / 2); }

// A Qt-written JPEG whose frame header states another size.
QByteArray JpegStating(quint16 width, quint16 height) {
    QByteArray jpeg = dw::test::QtWritten(dw::test::ColourPicture(), "jpeg");
    // FF C0 opens the frame header of a baseline JPEG. Two bytes of marker, two of length and one
    // of sample precision come first, so the height stands at +5 and the width at +7, both
    // big-endian: 60000 is stored as EA 60.
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    // Without this, a missing marker (-1) would put the sizes at bytes 4 and 6, inside another
    // segment. The empty result makes the row fail instead, since an empty file is never TooLarge.
    if (frame < 0) return {};
    qToBigEndian<quint16>(height, jpeg.data() + frame + 5);
    qToBigEndian<quint16>(width, jpeg.data() + frame + 7);
    return jpeg;
}

// A Qt-written TIFF whose directory states another size.
QByteArray TiffStating(quint16 width, quint16 height) {
    QByteArray tiff = dw::test::QtWritten(dw::test::ColourPicture(), "tiff");
    // "II*" marks a little-endian TIFF, the one byte order the reads and writes below handle.
    // Another order gives an empty array, and the row expecting TooLarge fails.
    if (!tiff.startsWith("II*")) return {};
    // Bytes 4 to 7 hold the offset of the first directory. It starts with a two-byte count, then
    // come entries of 12 bytes: tag, type, count and, at +8, the value itself when it fits in four
    // bytes.
    const quint32 directory = qFromLittleEndian<quint32>(tiff.constData() + 4);
    const quint16 entries = qFromLittleEndian<quint16>(tiff.constData() + directory);
    for (quint16 i = 0; i < entries; ++i) {
        char* entry = tiff.data() + directory + 2 + 12 * i;
        const quint16 tag = qFromLittleEndian<quint16>(entry);
        const quint16 type = qFromLittleEndian<quint16>(entry + 2);
        // Tag 256 is the width and 257 the height. Zero stands for a tag to leave alone, so this
        // helper cannot state a side of 0.
        const quint16 value = tag == 256 ? width : tag == 257 ? height : 0;
        if (value == 0) continue;
        // The writer may store a side as a 16-bit SHORT (type 3) or a 32-bit LONG. The patch
        // follows the type already there, so the entry stays well formed and the refusal can come
        // from the size alone.
        if (type == 3)
            qToLittleEndian<quint16>(value, entry + 8);
        else
            qToLittleEndian<quint32>(value, entry + 8);
    }
    return tiff;
}

// The first string gives width, height, one colour and one character per pixel; the second defines
// that colour. The array then breaks off with no pixel row, so the size has to be judged from the
// first string.
QByteArray XpmStating(int width, int height) {
    return "/* XPM */\nstatic const char *a[] = {\n\"" + QByteArray::number(width) + " " + QByteArray::number(height) +
           " 1 1\",\n\"a c #000000\",\n";
}

}  // namespace

// The files behind the path columns are written while the rows are being built, before the first
// row runs. folder_ therefore has to live as long as the test object, and no two rows of a table
// may share a file name.
class PictureCorpusTest : public QObject {
    Q_OBJECT

    dw::test::PictureFolder folder_;

    // The values must follow the order of the columns in corpus_data: path, status, size, magick.
    // The default size is an invalid QSize, which for a NoPicture row asserts that the decoder
    // reported no size. A reused name would overwrite the file of an earlier row.
    void AddRow(const char* row, const QString& name, const QByteArray& bytes, Status status, QSize size = {},
                bool magick = false) {
        QTest::newRow(row) << folder_.writeFile(name, bytes) << status << size << magick;
    }

private slots:
    // A failure here stops QtTest from running the other slots, which would have no folder to
    // write to.
    void initTestCase() { QVERIFY(folder_.dir.isValid()); }

    // What is not a readable regular file says why, and nothing is opened
    // that could block (a FIFO) or never end (a device).
    void notAPicture_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<QByteArray>("reason");
        QTest::addColumn<bool>("needsNonRoot");
        // The listing's words for each.
        const QByteArray cannotRead(dw::kCannotRead);
        // Used for the empty file alone: it can be opened and read but holds no picture, while the
        // rows with cannotRead name something that could not be read at all.
        const QByteArray badImage(dw::kBadImage);
        QTest::newRow("missing file") << folder_.path("missing.png") << cannotRead << QByteArray("no such file")
                                      << false;
        QTest::newRow("missing folder") << folder_.path("no/such.png") << cannotRead << QByteArray("no such file")
                                        << false;
        QTest::newRow("empty file") << folder_.writeFile("empty.png", {}) << badImage << QByteArray("the file is empty")
                                    << false;
        const QString folder = folder_.path("folder.png");
        QDir().mkpath(folder);
        QTest::newRow("folder") << folder << cannotRead << QByteArray("is a folder") << false;
        // Opening a FIFO for reading waits until a writer appears, and none ever does here. Should
        // the decoder open it, this row would hang instead of failing a comparison.
        const QString fifo = folder_.path("fifo.bmp");
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        QTest::newRow("fifo") << fifo << cannotRead << QByteArray("is a FIFO, not a regular file") << false;
        // A device and a FIFO both report a size of 0. The reasons expected here, not "the file is
        // empty", need the kind of file to be judged before its size.
        QTest::newRow("character device")
            << QString("/dev/zero") << cannotRead << QByteArray("is a device, not a regular file") << false;
        const QString locked = folder_.writeFile("locked.png", dw::test::QtWritten(dw::test::ColourPicture(), "png"));
        // Mode 0 denies reading to everyone but root, hence the true in this row's last column.
        // The file has to be written first.
        QFile::setPermissions(locked, {});
        QTest::newRow("unreadable file") << locked << cannotRead << QByteArray("permission denied") << true;
        // A sparse file past the size any picture within the bound needs.
        const QString huge = folder_.writeFile("huge.png", dw::test::QtWritten(dw::test::ColourPicture(), "png"));
        // 257 * 1024 * 1024 is the 269484032 of the expected reason. The front of the file is
        // still a good PNG, so the refusal can only be about its length.
        QFile(huge).resize(257 * 1024 * 1024);
        QTest::newRow("oversized file") << huge << QByteArray(dw::kTooLargeFile)
                                        << QByteArray("too large (269484032 bytes)") << false;
        QTest::newRow("empty path") << QString() << cannotRead << QByteArray("no such file") << false;
    }

    void notAPicture() {
        QFETCH(QString, path);
        QFETCH(QByteArray, what);
        QFETCH(QByteArray, reason);
        QFETCH(bool, needsNonRoot);
        // The effective user is what the kernel checks on opening, so it decides whether mode 0
        // means anything.
        if (needsNonRoot && ::geteuid() == 0) QSKIP("root reads every file");
        const DecodeResult decoded = dw::test::DecodeFile(path);
        // This has to come before failure() is asked for: a failed QCOMPARE leaves the slot, so a
        // result that holds a picture never gets that far.
        QCOMPARE(StatusOf(decoded), Status::NoPicture);
        QCOMPARE(QByteArray::fromStdString(WhatOf(decoded)), what);
        // As the window's message gives it.
        QCOMPARE(QByteArray::fromStdString(dw::ShownReason(decoded.failure())), reason);
        // A refusal at this stage carries neither pixels nor a size, as nothing of the file was
        // taken for a picture.
        QVERIFY(dw::test::ImageOf(decoded).isNull());
        QVERIFY(!SizeOf(decoded).isValid());
    }

    void corpus_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("magick");
        using namespace dw::test;
        const QImage colour = ColourPicture();
        const QSize small = colour.size();
        const QByteArray text("This is not a picture.\nJust text.\n");

        // The content chooses the reader, never the name.
        AddRow("text named .bmp", "text.bmp", text, Status::NoPicture);
        AddRow("text named .tga", "text.tga", text, Status::NoPicture);
        AddRow("png named .jpg", "png.jpg", QtWritten(colour, "png"), Status::Ok, small);
        AddRow("jpeg named .png", "jpeg.png", QtWritten(colour, "jpeg"), Status::Ok, small);
        // TGA has no signature at its start; version 2.0 has one in a footer at its end, and that
        // is how the content can tell it under a foreign name.
        AddRow("tga 2.0 named .png", "tga.png", TgaTrueVision(colour), Status::Ok, small);
        AddRow("pcx named .bmp", "pcx.bmp", PcxFile(colour), Status::Ok, small, true);
        // "PCD_OPA" is seven characters and replaces the first seven bytes, so the rest of the
        // file keeps its length and offsets. The row is not marked magick: the refusal must hold
        // in either build.
        AddRow("photo cd overview pack", "overview.pcd", "PCD_OPA" + PhotoCdFile(9, 9).mid(7), Status::NoPicture);

        // Header bombs.
        AddRow("png 60000x60000", "bomb.png", PngHeaderOnly(60000, 60000), Status::TooLarge, {60000, 60000});
        AddRow("bmp 60000x60000", "bomb.bmp", BmpHeaderOnly(60000, 60000), Status::TooLarge, {60000, 60000});
        // A negative height in a BMP means rows stored from the top down. The size reported must
        // be the absolute one, 60000 and not -60000.
        AddRow("bmp 60000x60000 top-down", "bomb2.bmp", BmpHeaderOnly(60000, -60000), Status::TooLarge, {60000, 60000});
        AddRow("gif 60000x60000", "bomb.gif", GifHeaderOnly(60000, 60000), Status::TooLarge, {60000, 60000});
        AddRow("mng 60000x60000", "bomb.mng", MngHeaderOnly(60000, 60000), Status::TooLarge, {60000, 60000});
        AddRow("jpeg 60000x60000", "bomb.jpg", JpegStating(60000, 60000), Status::TooLarge, {60000, 60000});
        AddRow("tiff 60000x60000", "bomb.tif", TiffStating(60000, 60000), Status::TooLarge, {60000, 60000});
        AddRow("xpm 30000x30000", "bomb.xpm", XpmStating(30000, 30000), Status::TooLarge, {30000, 30000});
        // At one bit per pixel this would be 112,500,000 bytes of file, but 3,600,000,000 bytes
        // once decoded to 32 bits. Its sides are below 32767, so Qt itself accepts the header.
        AddRow("pbm 30000x30000", "bomb.pbm", "P4\n30000 30000\n", Status::TooLarge, {30000, 30000});
        // 30000 is the longest side a plain PSD may have; a larger one could be refused as a bad
        // header instead of as too large.
        AddRow("psd 30000x30000", "bomb.psd", PsdHeaderOnly(30000, 30000), Status::TooLarge, {30000, 30000}, true);
        AddRow("hdr 60000x60000", "bomb.hdr", HdrHeaderOnly(60000, 60000), Status::TooLarge, {60000, 60000}, true);
        AddRow("pcx 60000x60000", "bomb.pcx", PcxHeaderOnly(60000, 60000), Status::TooLarge, {60000, 60000}, true);
        AddRow("ras 60000x60000", "bomb.ras", SunHeaderOnly(60000, 60000), Status::TooLarge, {60000, 60000}, true);
        // A TGA keeps its sides in 16-bit fields. 60000 fits unsigned, but read as signed it would
        // be -5536 and slip under a check for an upper bound.
        AddRow("tga 60000x60000", "bomb.tga", TgaHeaderOnly(60000, 60000), Status::TooLarge, {60000, 60000}, true);
        AddRow("jng 60000x60000", "bomb.jng", JngHeaderOnly(60000, 60000), Status::TooLarge, {60000, 60000}, true);
        // Qt refuses a PNM header past 32767 without telling its size: read here.
        AddRow("pbm 60000x60000", "bomb2.pbm", "P4\n60000 60000\n", Status::TooLarge, {60000, 60000});
        // An icon's directory may understate its picture: the decoded size
        // is checked again.
        AddRow("ico stating 16 over 8193x1", "big.ico", IcoOverPng(PlainPicture(8193, 1), 16), Status::TooLarge,
               {8193, 1});

        // Truncations.
        const QByteArray bmp = QtWritten(colour, "bmp");
        AddRow("bmp cut in its rows", "cut1.bmp", Head(bmp, bmp.size() - 20), Status::NoPicture);
        // A BMP's file header takes 14 bytes and its info header 40, so 54 keeps both whole and
        // not one byte of a row.
        AddRow("bmp cut after its header", "cut2.bmp", Head(bmp, 54), Status::NoPicture);
        // 16 wide: Qt's writer leaves the padding of shorter 8-bit rows unset.
        AddRow("bmp 8-bit cut in its rows", "cut3.bmp",
               Head(QtWritten(Gradient(16, 7).convertToFormat(QImage::Format_Indexed8), "bmp"), 54 + 1024 + 40),
               Status::NoPicture);
        // Thirty bytes still hold width, height and depth, but the header ends there. The row
        // expects no size to be reported all the same.
        AddRow("bmp cut in its header", "cut4.bmp", Head(bmp, 30), Status::NoPicture);
        AddRow("png cut in its data", "cut.png", HalfOf(QtWritten(colour, "png")), Status::NoPicture);
        // Qt would fill what is missing of a JPEG's scan (grey) or a GIF's
        // (the background).
        const QByteArray jpeg = QtWritten(Gradient(64, 48), "jpeg");
        // FF DA starts the scan, so this keeps the tables and the frame header and nothing after
        // them.
        AddRow("jpeg cut in its header", "cut1.jpg", Head(jpeg, jpeg.indexOf("\xff\xda")), Status::NoPicture);
        // The marker and scan header of a three-component JPEG take 14 bytes, leaving 186 of
        // compressed data. The scan must be longer than that or nothing is cut off, hence the
        // varied 64 x 48 picture.
        AddRow("jpeg cut in its scan", "cut2.jpg", Head(jpeg, jpeg.indexOf("\xff\xda") + 200), Status::NoPicture);
        // In file order: signature 6, screen descriptor 7, palette of 128 colours 384, control
        // extension 8, image descriptor 10, then 40 bytes of image data, 455 in all. If the
        // fixture's palette changes size, this sum must change too.
        AddRow("gif cut in its data", "cut.gif", Head(GifFile({colour}), 6 + 7 + 384 + 8 + 10 + 40), Status::NoPicture);
        AddRow("tiff cut", "cut.tif", HalfOf(QtWritten(colour, "tiff")), Status::NoPicture);
        AddRow("ico cut", "cut.ico", HalfOf(QtWritten(colour, "ico")), Status::NoPicture);
        AddRow("ppm cut", "cut.ppm", HalfOf(QtWritten(colour, "ppm")), Status::NoPicture);
        AddRow("pbm cut", "cut.pbm", HalfOf(QtWritten(MonoPicture(), "pbm")), Status::NoPicture);
        AddRow("xpm cut", "cut.xpm", HalfOf(QtWritten(colour, "xpm")), Status::NoPicture);
        AddRow("wbmp cut", "cut.wbmp", HalfOf(QtWritten(MonoPicture(), "wbmp")), Status::NoPicture);
        AddRow("mng cut", "cut.mng", HalfOf(MngFile(colour)), Status::NoPicture);
        // Halving also drops the footer that marks a TGA 2.0, so what is left has lost its
        // signature as well as its rows.
        AddRow("tga 2.0 cut", "cut.tga", HalfOf(TgaTrueVision(colour)), Status::NoPicture);
        // The {} stands for the invalid size of a NoPicture row; it is spelled out so that the
        // magick flag can follow. These rows are skipped in a build without Magick++.
        AddRow("tga rle cut", "cut2.tga", HalfOf(TgaRle(BandedPicture())), Status::NoPicture, {}, true);
        AddRow("pcx cut", "cut.pcx", HalfOf(PcxFile(colour)), Status::NoPicture, {}, true);
        AddRow("ras cut", "cut.ras", HalfOf(SunRasterFile(colour)), Status::NoPicture, {}, true);
        AddRow("psd cut", "cut.psd", HalfOf(PsdFile(colour)), Status::NoPicture, {}, true);
        AddRow("hdr cut", "cut.hdr", HalfOf(HdrFile(colour)), Status::NoPicture, {}, true);
        AddRow("jng cut", "cut.jng", HalfOf(JngFile(colour)), Status::NoPicture, {}, true);
        AddRow("cut cut", "cut.cut", HalfOf(CutFile(GreyPicture())), Status::NoPicture, {}, true);
        AddRow("pcd cut", "cut.pcd", HalfOf(PhotoCdFile(200, 50)), Status::NoPicture, {}, true);
    }

    void corpus() {
        QFETCH(QString, path);
        QFETCH(Status, status);
        QFETCH(QSize, size);
        QFETCH(bool, magick);
        if (magick && !kHaveMagick) QSKIP("built without Magick++");
        const DecodeResult decoded = dw::test::DecodeFile(path);
        QCOMPARE(StatusOf(decoded), status);
        // Checked for all outcomes: a TooLarge must still tell the stated size, and a NoPicture
        // must tell none.
        QCOMPARE(dw::ToQSize(SizeOf(decoded)), size);
        QCOMPARE(dw::test::ImageOf(decoded).isNull(), status != Status::Ok);
        if (status == Status::NoPicture) QCOMPARE(WhatOf(decoded), std::string(dw::kBadImage));
        if (status == Status::Ok) {
            QCOMPARE(dw::test::ImageOf(decoded).size(), size);
            // Run after the size check, and for decoded pictures alone, as the other outcomes have
            // a null image with no pixels to look at.
            CheckPixelsWritten(dw::test::ImageOf(decoded));
        }
    }

    // A script or a drawing under a picture's name reaches no reader: the
    // content chooses, and none of these has a picture's signature.
    void scriptsUnderPictureNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("script");
        const struct {
            const char* kind;
            QByteArray text;
        } scripts[] = {
            {"mvg", "viewbox 0 0 4 4\nfill black\nrectangle 0,0 3,3\n"},
            {"svg",
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" "
             "height=\"4\"/></svg>"},
            {"msl", "<?xml version=\"1.0\"?><image><read filename=\"rose:\"/></image>"},
            {"txt", "# ImageMagick pixel enumeration: 1,1,255,srgb\n0,0: (255,0,0)  #FF0000  red\n"},
        };
        // Four scripts under nine suffixes make 36 rows. The files are written later, by the slot
        // itself, from the name and text given here.
        for (const auto& script : scripts)
            for (const char* suffix : {"png", "bmp", "tga", "cut", "pcx", "psd", "hdr", "pcd", "wbmp"})
                QTest::newRow(qPrintable(QString("%1 named .%2").arg(script.kind, suffix)))
                    << QString("%1.%2").arg(script.kind, suffix) << script.text;
    }

    void scriptsUnderPictureNames() {
        QFETCH(QString, name);
        QFETCH(QByteArray, script);
        // For mvg.cut the first bytes are "view": as two little-endian 16-bit numbers, 26998 x
        // 30565, which is past the bound.
        const DecodeResult decoded = dw::test::DecodeFile(folder_.writeFile(name, script));
        // A Dr. Halo file has no signature: its first four bytes are its
        // size, so text named .cut states a large picture.
        if (name.endsWith(".cut") && StatusOf(decoded) == Status::TooLarge) return;
        QCOMPARE(StatusOf(decoded), Status::NoPicture);
    }
};

// QtTest runs the private slots in the order they are declared. moc's output is included below the
// class because the class is declared in this .cpp and must be complete there.
QTEST_MAIN(PictureCorpusTest)
#include "test_picture_corpus.moc"
