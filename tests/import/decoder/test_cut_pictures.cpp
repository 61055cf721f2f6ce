// A file cut short is refused as damaged, with the reader's reason in
// plain words, in every format the decoder reads, wherever the cut falls;
// the whole file decodes. A GIF that ends after whole blocks, as some
// encoders write them, and an XBM whose values are all there are taken.
#include <QTest>

#include "import/QtPicture.h"
#include "import/decoder/PictureFixtures.h"
#include "picture/PictureDecoder.h"

using dw::DecodeResult;
using dw::test::DecodeStatus;
using Status = dw::test::DecodeStatus;
using dw::test::ReasonOf;
using dw::test::SizeOf;
using dw::test::StatusOf;
using dw::test::WhatOf;

namespace {

using dw::test::kHaveMagick;

// The pixel formulas below are fitted to this size: at 40 x 30 each channel of Colour and Grey
// fits in a byte, and a larger picture could make them wrap round. wholeFilesDecode also compares
// decoded sizes with it.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

// 80 colours in blocks of 4 x 4: a GIF palette holds them, JPEG is kind to them.
QImage Colour() {
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
    // Whole-number division makes the blocks: x / 4 runs from 0 to 9 and y / 4 from 0 to 7, hence
    // 10 x 8 colours. The last block has red 200, green 205 and blue 110.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.setPixel(x, y, qRgb(20 + x / 4 * 20, 30 + y / 4 * 25, 200 - x / 4 * 10));
    return picture;
}

QImage Grey() {
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
    // The brightest pixel is 39 * 5 + 29 = 224, so the ramp does not wrap round.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) picture.setPixel(x, y, qRgb(x * 5 + y, x * 5 + y, x * 5 + y));
    return picture;
}

// Lossless WebP packs the pictures above into fewer bytes than a tenth
// leaves of its signature.
QImage Noise() {
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
    // The remainders keep each channel within a byte while neighbours jump: along a row red climbs
    // by 37 to 222 at x = 6, then drops to 259 % 256 = 3 at x = 7.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) picture.setPixel(x, y, qRgb(x * 37 % 256, (x * y * 13) % 256, y * 91 % 256));
    return picture;
}

struct Fixture {
    const char* name;
    QByteArray bytes;
    // When set, both tests that use the fixture skip its rows in a build without Magick++.
    bool magick;
    QList<int> cuts;  // percent of the file kept
};

QList<Fixture> Fixtures() {
    using namespace dw::test;
    using dw::test::PsdLayout;
    const QImage colour = Colour();
    const QImage grey = Grey();
    // pbm, wbmp and xbm store one bit a pixel and pgm only grey, so the coloured picture would not
    // suit them.
    const QImage mono = MonoPicture(kWidth, kHeight);
    // From a cut near the start to one that loses only the tail: of 5000 bytes these keep 500,
    // 2500, 4500 and 4950.
    const QList<int> anywhere{10, 50, 90, 99};
    return {
        {"a.bmp", QtWritten(colour, "bmp"), false, anywhere},
        {"a.ico", QtWritten(colour, "ico"), false, anywhere},
        {"a.png", QtWritten(colour, "png"), false, anywhere},
        {"baseline.jpg", QtWritten(colour, "jpeg"), false, anywhere},
        {"progressive.jpg", ProgressiveJpeg(colour), false, anywhere},
        {"a.gif", GifFile({colour}), false, anywhere},
        {"frames.gif", GifFile({colour, PlainPicture(kWidth, kHeight)}), false, anywhere},
        {"a.tif", QtWritten(colour, "tiff"), false, anywhere},
        {"a.pbm", QtWritten(mono, "pbm"), false, anywhere},
        {"a.pgm", QtWritten(grey, "pgm"), false, anywhere},
        {"a.ppm", QtWritten(colour, "ppm"), false, anywhere},
        {"a.xpm", QtWritten(colour, "xpm"), false, anywhere},
        {"a.wbmp", QtWritten(mono, "wbmp"), false, anywhere},
        {"a.mng", MngFile(colour), false, anywhere},
        {"a.webp", QtWritten(Noise(), "webp"), false, anywhere},
        {"a.xbm", QtWritten(mono, "xbm"), false, anywhere},
        {"a.iff", IlbmFile(mono), false, anywhere},
        {"truevision.tga", TgaTrueVision(colour), false, anywhere},
        {"rle.tga", TgaRle(colour), true, anywhere},
        {"a.pcx", PcxFile(colour), true, anywhere},
        {"a.ras", SunRasterFile(colour), true, anywhere},
        {"raw.psd", PsdFile(colour), true, anywhere},
        {"packbits.psd", PsdFile(colour, PsdLayout::PackBits), true, anywhere},
        {"layered.psd", PsdFile(colour, PsdLayout::Layered), true, anywhere},
        {"a.hdr", HdrFile(colour), true, anywhere},
        {"a.jng", JngFile(colour), true, anywhere},
        {"a.cut", CutFile(grey), true, anywhere},
        // A disc's larger sizes follow the one read (here a sector of
        // padding): a cut there leaves that one whole.
        {"a.pcd", PhotoCdFile(200, 50), true, {10, 50, 90}},
    };
}

}  // namespace

// Qt Test pairs the slots by name: it runs X_data first, then X once for each row added there. The
// names and types given to addColumn must match those in QFETCH, and the << values must follow the
// order of the columns.
class CutPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void cutFilesAreDamaged_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("magick");
        // The kept length is rounded down, so any percentage below 100 drops at least one byte
        // even from a tiny file: 99% of 60 bytes keeps 59.
        for (const Fixture& fixture : Fixtures())
            for (int percent : fixture.cuts)
                QTest::newRow(qPrintable(QString("%1 at %2%").arg(fixture.name).arg(percent)))
                    << QString(fixture.name) << fixture.bytes.left(fixture.bytes.size() * percent / 100)
                    << fixture.magick;
        // Data missing inside, the end marker in place: libjpeg only warns.
        const QByteArray jpeg = dw::test::QtWritten(Colour(), "jpeg");
        // The last FF DA marks the start of the scan; inside the coded data an FF is never
        // followed by DA, so the search cannot stop there. The 300 bytes kept count from that
        // marker, and FF D9, the end marker, is put straight after them. The scan must be longer
        // than that for anything to be missing.
        QTest::newRow("jpeg whose scan stops before its end marker")
            << "spliced.jpg" << jpeg.left(jpeg.lastIndexOf("\xff\xda") + 300) + "\xff\xd9" << false;
    }

    void cutFilesAreDamaged() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, magick);
        // QSKIP leaves the function for this row only; the other rows still run.
        if (magick && !kHaveMagick) QSKIP("built without Magick++");
        // The view does not own its bytes; the fetched array stays alive in this function until
        // the checks are done.
        const DecodeResult decoded = dw::DecodePictureBytes(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), name.toStdString());
        QCOMPARE(StatusOf(decoded), Status::NoPicture);
        QCOMPARE(WhatOf(decoded), std::string(dw::kBadImage));
        const QString reason = QString::fromStdString(ReasonOf(decoded));
        // The prefix is 17 characters long, so a size above 20 asks for at least four more: a bare
        // "damaged picture: " with no explanation fails.
        QVERIFY2(reason.startsWith("damaged picture: ") && reason.size() > 20, qPrintable(reason));
        // Nothing of ImageMagick's that means nothing to the user: the
        // program's name, the made-up file name, the place in its sources.
        for (const char* noise : {"/dev/null", " @ ", "`", "test_cut_pictures", "foo: "})
            QVERIFY2(!reason.contains(noise), qPrintable(reason));
    }

    void wholeFilesDecode_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("magick");
        // The file name alone labels the row here, so it should stay unique within Fixtures().
        for (const Fixture& fixture : Fixtures())
            QTest::newRow(fixture.name) << QString(fixture.name) << fixture.bytes << fixture.magick;
    }

    void wholeFilesDecode() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, magick);
        if (magick && !kHaveMagick) QSKIP("built without Magick++");
        // The cut test does not check for this, so a fixture that could not be built shows up
        // here, as its own failure and not as a refusal by the decoder.
        QVERIFY(!bytes.isEmpty());
        const DecodeResult decoded = dw::DecodePictureBytes(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), name.toStdString());
        // The reason is compared before the status so that a failing row prints what the decoder
        // said, not just that it gave no picture.
        QCOMPARE(QString::fromStdString(ReasonOf(decoded)), QString());
        QCOMPARE(StatusOf(decoded), Status::Ok);
        // The Photo CD fixture is not made from a kWidth x kHeight picture, so its size is not
        // compared.
        if (!name.endsWith(".pcd")) QCOMPARE(dw::ToQSize(SizeOf(decoded)), QSize(kWidth, kHeight));
    }

    // Where a file may end early and still hold its whole picture.
    void earlyEndsThatKeepThePicture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("frames");
        using dw::test::GifFile;
        const QImage first = dw::test::PlainPicture(4, 3, qRgb(250, 0, 0));
        const QImage second = dw::test::PlainPicture(4, 3, qRgb(0, 0, 250));
        const QByteArray one = GifFile({first});
        const QByteArray two = GifFile({first, second});
        const QByteArray frameStart("\x21\xf9\x04", 3);  // each frame's control extension
        // The second search starts one byte past the first match; starting on it would find the
        // first frame again.
        const qsizetype secondFrame = two.indexOf(frameStart, two.indexOf(frameStart) + 1);
        // The trailer is the single last byte of a GIF, so dropping one byte leaves every block
        // before it whole.
        QTest::newRow("gif without its trailer") << "a.gif" << one.left(one.size() - 1) << 1;
        QTest::newRow("gif of two frames, without its trailer") << "a.gif" << two.left(two.size() - 1) << 2;
        // The cut falls exactly where the second frame's control extension would begin. A few
        // bytes later it would be damage, as the rows of gifCutsSayWhere show.
        QTest::newRow("gif ending after its first frame") << "a.gif" << two.left(secondFrame) << 1;
        // After its last value only the closing "};" is missing.
        const QByteArray xbm = dw::test::QtWritten(dw::test::MonoPicture(kWidth, kHeight), "xbm");
        QTest::newRow("xbm without its closing brace") << "a.xbm" << xbm.left(xbm.lastIndexOf('}')) << 1;
    }

    void earlyEndsThatKeepThePicture() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, frames);
        const DecodeResult decoded = dw::DecodePictureBytes(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), name.toStdString());
        QCOMPARE(QString::fromStdString(ReasonOf(decoded)), QString());
        // This has to come before the next line, which reaches into the picture through decoded.
        QVERIFY(decoded);
        // laterFrames leaves out the first frame, which is the picture itself, hence the one
        // added.
        QCOMPARE(static_cast<int>(decoded->laterFrames.size()) + 1, frames);
    }

    // The reasons say where the file stops.
    void gifCutsSayWhere_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        using dw::test::GifFile;
        const QByteArray two =
            GifFile({dw::test::PlainPicture(4, 3, qRgb(250, 0, 0)), dw::test::PlainPicture(4, 3, qRgb(0, 0, 250))});
        const QByteArray frameStart("\x21\xf9\x04", 3);
        const qsizetype secondFrame = two.indexOf(frameStart, two.indexOf(frameStart) + 1);
        // A GIF opens with a 6-byte signature and a 7-byte screen descriptor, 13 in all; ten bytes
        // end inside the descriptor.
        QTest::newRow("in its header") << two.left(10) << "cut short in its header";
        // The colour table takes the 384 bytes after the first 13, three for each of 128 entries.
        // A cut at 100 leaves 87 of them.
        QTest::newRow("in its colour table") << two.left(100) << "cut short in its colour table";
        QTest::newRow("before its first picture") << two.left(13 + 384) << "cut short before its first picture";
        // Past the table come 8 bytes of control extension and then 12 more, which go beyond the
        // 10-byte image descriptor and stop as the pixel data begins. These offsets depend on how
        // GifFile lays out its blocks.
        QTest::newRow("in its first picture") << two.left(13 + 384 + 8 + 12) << "cut short in its first picture";
        // Four of the extension's 8 bytes remain: introducer, label, length and the first byte of
        // its content.
        QTest::newRow("in the second frame's control") << two.left(secondFrame + 4) << "cut short in an extension";
        QTest::newRow("in the second frame") << two.left(secondFrame + 8 + 12) << "cut short in its frame 2";
    }

    void gifCutsSayWhere() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const DecodeResult decoded = dw::DecodePictureBytes(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "a.gif");
        // The whole text is compared, not only its start, so rewording a reason in the reader
        // means changing the rows above too.
        QCOMPARE(QString::fromStdString(ReasonOf(decoded)), "damaged picture: " + reason);
    }
};

// This main creates an application object before the tests run.
QTEST_MAIN(CutPicturesTest)
#include "test_cut_pictures.moc"
