// Every format of the open dialog that a reader is there for decodes, the
// 255 x 255 limit holds in both directions, and the first frame, an
// animation's delays and the transparency come through.
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTest>

#include "import/QtPicture.h"
#include "import/decoder/PictureFixtures.h"
#include "picture/EntryFromPicture.h"
#include "picture/PictureDecoder.h"
#include "session/PictureFolder.h"
#ifdef DOTWRIGHT_HAVE_MAGICK
#include "picture/MagickDecoder.h"
#endif

using dw::DecodeResult;
using dw::test::DecodeStatus;
using Status = dw::test::DecodeStatus;
using dw::test::SizeOf;
using dw::test::StatusOf;

namespace {

using dw::test::kHaveMagick;

}  // namespace

// The tables here mostly carry file contents, and the slot writes them just before decoding. Rows
// may therefore share a name, as those of sizeLimit do with "s.png".
class PictureFormatsTest : public QObject {
    Q_OBJECT

    dw::test::PictureFolder folder_;

private slots:
    void initTestCase() { QVERIFY(folder_.dir.isValid()); }

    void decodesEachFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("expected");
        // The largest difference allowed in a channel: 0 where the format loses nothing, more
        // where its coding rounds.
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<bool>("magick");
        using namespace dw::test;
        const QImage colour = ColourPicture();
        const QImage grey = GreyPicture();
        const QImage mono = MonoPicture();
        const QImage banded = BandedPicture();
        QTest::newRow("bmp") << "a.bmp" << QtWritten(colour, "bmp") << colour << 0 << false;
        QTest::newRow("ico") << "a.ico" << QtWritten(colour, "ico") << colour << 0 << false;
        QTest::newRow("png") << "a.png" << QtWritten(colour, "png") << colour << 0 << false;
        // JPEG is lossy, so up to 24 levels per channel are let through. The same allowance serves
        // the other rows with JPEG data, the JNG one included.
        QTest::newRow("jpg") << "a.jpg" << QtWritten(colour, "jpeg") << colour << 24 << false;
        QTest::newRow("jif") << "a.jif" << QtWritten(colour, "jpeg") << colour << 24 << false;
        QTest::newRow("jpg progressive") << "b.jpg" << ProgressiveJpeg(colour) << colour << 24 << false;
        QTest::newRow("gif") << "a.gif" << GifFile({colour}) << colour << 0 << false;
        QTest::newRow("tif") << "a.tif" << QtWritten(colour, "tiff") << colour << 0 << false;
        QTest::newRow("pbm") << "a.pbm" << QtWritten(mono, "pbm") << mono << 0 << false;
        QTest::newRow("pgm") << "a.pgm" << QtWritten(grey, "pgm") << grey << 0 << false;
        QTest::newRow("ppm") << "a.ppm" << QtWritten(colour, "ppm") << colour << 0 << false;
        QTest::newRow("xpm") << "a.xpm" << QtWritten(colour, "xpm") << colour << 0 << false;
        QTest::newRow("wbmp") << "a.wbmp" << QtWritten(mono, "wbmp") << mono << 0 << false;
        QTest::newRow("mng") << "a.mng" << MngFile(colour) << colour << 0 << false;
        // Taken from drops and the command line, without an entry of their own.
        QTest::newRow("webp") << "a.webp" << QtWritten(colour, "webp") << colour << 0 << false;
        QTest::newRow("xbm") << "a.xbm" << QtWritten(mono, "xbm") << mono << 0 << false;
        // An XBM is C source text, so a header's name is a likely one for it; the content has to
        // be enough to choose the reader.
        QTest::newRow("xbm named .h") << "sprite.h" << QtWritten(mono, "xbm") << mono << 0 << false;
        QTest::newRow("tga 2.0 uncompressed (Qt)") << "a.tga" << TgaTrueVision(colour) << colour << 0 << false;
        QTest::newRow("tga rle with alpha (Magick)") << "b.tga" << TgaRle(banded) << banded << 0 << true;
        QTest::newRow("pcx") << "a.pcx" << PcxFile(colour) << colour << 0 << true;
        QTest::newRow("ras") << "a.ras" << SunRasterFile(colour) << colour << 0 << true;
        QTest::newRow("psd") << "a.psd" << PsdFile(colour) << colour << 0 << true;
        QTest::newRow("psd packbits") << "b.psd" << PsdFile(colour, PsdLayout::PackBits) << colour << 0 << true;
        QTest::newRow("psd layered") << "c.psd" << PsdFile(colour, PsdLayout::Layered) << colour << 0 << true;
        // RGBE keeps 8 bits for the largest channel only.
        QTest::newRow("hdr") << "a.hdr" << HdrFile(colour) << colour << 4 << true;
        QTest::newRow("jng") << "a.jng" << JngFile(colour) << colour << 24 << true;
        // A CUT file holds palette indices and keeps its colours in a separate file. With none
        // beside it, the indices must come out as the grey levels themselves, exactly.
        QTest::newRow("cut") << "a.cut" << CutFile(grey) << grey << 0 << true;
    }

    void decodesEachFormat() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, expected);
        QFETCH(int, tolerance);
        QFETCH(bool, magick);
        if (magick && !kHaveMagick) QSKIP("built without Magick++");
        // Stops a fixture that produced nothing from being reported as a failure of the decoder.
        QVERIFY(!bytes.isEmpty());
        const DecodeResult decoded = dw::test::DecodeFile(folder_.writeFile(name, bytes));
        QCOMPARE(StatusOf(decoded), Status::Ok);
        QCOMPARE(dw::ToQSize(SizeOf(decoded)), expected.size());
        // Both layouts have 32 bits per pixel. Even the 1-bit and 8-bit sources must arrive in one
        // of them.
        QVERIFY(dw::test::ImageOf(decoded).format() == QImage::Format_ARGB32 ||
                dw::test::ImageOf(decoded).format() == QImage::Format_RGB32);
        // The reported size was checked above; this is the size of the image itself. It comes
        // before the pixels are compared, which needs two pictures of equal size.
        QCOMPARE(dw::test::ImageOf(decoded).size(), expected.size());
        const int difference = dw::test::MaxChannelDifference(dw::test::ImageOf(decoded), expected);
        QVERIFY2(difference <= tolerance, qPrintable(QString("channels differ by %1").arg(difference)));
    }

    void photoCdIsReadAtItsSmallestSize() {
        if (!kHaveMagick) QSKIP("built without Magick++");
        // The fixture has a bright half (220) over a dark one (40).
        const DecodeResult decoded = dw::test::DecodeFile(folder_.writeFile("a.pcd", dw::test::PhotoCdFile(220, 40)));
        QCOMPARE(StatusOf(decoded), Status::Ok);
        // 192 x 128 is the smallest picture a Photo CD file stores.
        QCOMPARE(dw::ToQSize(SizeOf(decoded)), QSize(192, 128));
        // Rows 10 and 118 of 128 lie far from the border between the halves at 64, so smoothing
        // there cannot reach them.
        const QRgb top = dw::test::ImageOf(decoded).pixel(96, 10);
        const QRgb bottom = dw::test::ImageOf(decoded).pixel(96, 118);
        // The halves are 180 apart in the file. Asking for 100 leaves room for the conversion from
        // Photo CD's colour space, while a swapped or flattened picture still fails.
        QVERIFY2(qGray(top) > qGray(bottom) + 100, "the bright half must stay brighter");
        // Neutral chroma gives a grey.
        QVERIFY(std::abs(qRed(top) - qGreen(top)) < 24 && std::abs(qBlue(top) - qGreen(top)) < 24);
    }

    // Our own reader: the open dialog offers both names.
    void interleavedBitmapDecodes_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("iff") << "a.iff";
        QTest::newRow("lbm") << "a.lbm";
    }

    void interleavedBitmapDecodes() {
        QFETCH(QString, name);
        // No skip here: this reader does not depend on Magick++, so both names must decode in any
        // build.
        const DecodeResult decoded =
            dw::test::DecodeFile(folder_.writeFile(name, dw::test::IlbmFile(dw::test::MonoPicture())));
        QCOMPARE(StatusOf(decoded), Status::Ok);
        QCOMPARE(dw::test::MaxChannelDifference(dw::test::ImageOf(decoded), dw::test::MonoPicture()), 0);
    }

    void sizeLimit_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("magick");
        using namespace dw::test;
        // 8192 is the longest side allowed and 8193 the first refused, tried once as width and
        // once as height. Strips one pixel thick keep this cheap: 8193 pixels take 32,772 bytes at
        // 32 bits.
        const struct {
            int w, h;
            Status status;
        } cases[] = {
            {300, 200, Status::Ok}, {8192, 1, Status::Ok}, {8193, 1, Status::TooLarge}, {1, 8193, Status::TooLarge}};
        // The same four sizes go through PNG, MNG and, with Magick++, PCX, so the bound is seen to
        // hold whichever reader is chosen.
        for (const auto& c : cases) {
            const QImage picture = PlainPicture(c.w, c.h);
            const QString size = QString("%1x%2").arg(c.w).arg(c.h);
            QTest::newRow(qPrintable("png " + size))
                << "s.png" << QtWritten(picture, "png") << c.status << QSize(c.w, c.h) << false;
            QTest::newRow(qPrintable("mng " + size))
                << "s.mng" << MngFile(picture) << c.status << QSize(c.w, c.h) << false;
            QTest::newRow(qPrintable("pcx " + size))
                << "s.pcx" << PcxFile(picture) << c.status << QSize(c.w, c.h) << true;
        }
        // Each side within the bound, 40,960,000 pixels in all.
        QTest::newRow("png 6400x6400") << "s.png" << PngHeaderOnly(6400, 6400) << Status::TooLarge << QSize(6400, 6400)
                                       << false;
    }

    void sizeLimit() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(Status, status);
        QFETCH(QSize, size);
        QFETCH(bool, magick);
        if (magick && !kHaveMagick) QSKIP("built without Magick++");
        const DecodeResult decoded = dw::test::DecodeFile(folder_.writeFile(name, bytes));
        QCOMPARE(StatusOf(decoded), status);
        // Compared for refused pictures too: a refusal must still tell the size that caused it.
        QCOMPARE(dw::ToQSize(SizeOf(decoded)), size);
        QCOMPARE(dw::test::ImageOf(decoded).isNull(), status != Status::Ok);
    }

    void multiFrameGifGivesItsFirstFrame() {
        const QImage first = dw::test::PlainPicture(4, 3, qRgb(250, 0, 0));
        const QImage second = dw::test::PlainPicture(4, 3, qRgb(0, 0, 250));
        const DecodeResult decoded =
            dw::test::DecodeFile(folder_.writeFile("frames.gif", dw::test::GifFile({first, second})));
        QCOMPARE(StatusOf(decoded), Status::Ok);
        // The frames differ by 250 in red and in blue, so neither the second frame nor a blend of
        // the two could pass.
        QCOMPARE(dw::test::MaxChannelDifference(dw::test::ImageOf(decoded), first), 0);
    }

    // Each frame shows for the delay of the control extension before it, in
    // hundredths of a second; Qt, as browsers do, shows one below 2 for 100 ms.
    void gifFramesKeepTheirDelays_data() {
        QTest::addColumn<QList<int>>("hundredths");
        QTest::addColumn<QList<int>>("milliseconds");
        QTest::newRow("each its own") << QList<int>{10, 25, 7} << QList<int>{100, 250, 70};
        QTest::newRow("0 and 1 shown for 100 ms") << QList<int>{0, 1, 2, 0} << QList<int>{100, 100, 20, 100};
        // One frame does not animate, but its delay must still come through.
        QTest::newRow("a still picture") << QList<int>{50} << QList<int>{500};
        // 65535 is the most the 16-bit delay field can hold. Times ten it is 655,350 ms, so the
        // result needs more than 16 bits.
        QTest::newRow("the longest") << QList<int>{65535, 3} << QList<int>{655350, 30};
    }

    void gifFramesKeepTheirDelays() {
        QFETCH(QList<int>, hundredths);
        QFETCH(QList<int>, milliseconds);
        QList<QImage> frames;
        // The red steps by 40 (0, 40, 80, 120), so no two frames of a row are equal and none can
        // be taken for a repeat of the one before.
        for (int f = 0; f < hundredths.size(); ++f) frames.append(dw::test::PlainPicture(4, 3, qRgb(40 * f, 0, 250)));
        const DecodeResult decoded =
            dw::test::DecodeFile(folder_.writeFile("delays.gif", dw::test::GifFile(frames, hundredths)));
        QCOMPARE(StatusOf(decoded), Status::Ok);
        // Held in a local because the loop below walks what pictures() gives. Called on the
        // temporary result instead, that result could be gone before the first turn of the loop.
        const dw::PictureEntry entry = dw::EntryFromPicture(decoded, {}).entry;
        QList<int> delays;
        for (const dw::Frame& frame : entry.pictures()) delays.append(frame.delayMs);
        // Comparing whole lists also catches a lost, added or reordered frame.
        QCOMPARE(delays, milliseconds);
    }

    void transparencyIsKept() {
        QImage picture(8, 2, QImage::Format_ARGB32);
        // Alpha climbs from 0 to 252 in the upper row and falls from 255 to 3 in the lower, so
        // both nearly clear and nearly solid pixels are covered.
        for (int x = 0; x < 8; ++x) {
            picture.setPixel(x, 0, qRgba(200, 10, 60, x * 36));
            picture.setPixel(x, 1, qRgba(10, 90, 250, 255 - x * 36));
        }
        const DecodeResult decoded =
            dw::test::DecodeFile(folder_.writeFile("alpha.png", dw::test::QtWritten(picture, "png")));
        QCOMPARE(StatusOf(decoded), Status::Ok);
        // RGB32 would drop the alpha, and a premultiplied format would round the colours: red 200
        // at alpha 36 is stored as 28 and comes back as 198. The exact comparison below relies on
        // plain ARGB32.
        QCOMPARE(dw::test::ImageOf(decoded).format(), QImage::Format_ARGB32);
        QCOMPARE(dw::test::MaxChannelDifference(dw::test::ImageOf(decoded), picture), 0);
    }

    // The 1 MB limit holds for our reads only: the clipboard's pictures go
    // through Qt's readers too.
    void qtAllocationLimitIsRestored() {
        // Qt keeps one limit for the whole process, so a value left behind by a decode would apply
        // to any QImageReader used later.
        const int before = QImageReader::allocationLimit();
        dw::test::DecodeFile(folder_.writeFile("limit.png", dw::test::QtWritten(dw::test::ColourPicture(), "png")));
        QCOMPARE(QImageReader::allocationLimit(), before);
    }

#ifdef DOTWRIGHT_HAVE_MAGICK
    // The CUT coder opens a palette file named after the picture; with no
    // name it opens "PAL" in the working directory (a FIFO there would hang
    // it). Every open in that directory is watched.
    void cutOpensNothingInTheWorkingDirectory() {
        // Both spellings are there because file names are case-sensitive, and the files must
        // exist: a failed open of a missing name raises no event.
        folder_.writeFile("PAL", QByteArray(64, 'A'));
        folder_.writeFile("pal", QByteArray(64, 'A'));
        const QString cut = folder_.writeFile("palette.cut", dw::test::CutFile(dw::test::GreyPicture()));
        // Non-blocking, so that the reading loop below ends with an error once the queue is empty
        // instead of waiting for more.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // The watch starts after the three files are written, as writing them opens them too, and
        // before the decode it is meant to observe.
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder_.dir.path()).constData(), IN_OPEN) >= 0);
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder_.dir.path()));
        const DecodeResult decoded = dw::test::DecodeFile(cut);
        // Restored before any further check, since a failing one leaves the slot and would strand
        // the later tests in this folder.
        QDir::setCurrent(saved);
        QStringList opened;
        // The events are read in place as structs, so the buffer needs their alignment.
        alignas(inotify_event) char events[8192];
        for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;)
            for (ssize_t at = 0; at < got;) {
                // One read can return several events. Each is followed by a name of len bytes,
                // padding included, so the step to the next is the struct's size plus len.
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                // An event about the folder itself has no name and is passed over; one about a
                // file in it has.
                if (event->len > 0) opened << QFile::decodeName(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        ::close(watch);
        // The watch is already closed here, so a failed comparison does not leak it. The one name
        // allowed is the picture's own.
        QCOMPARE(opened, QStringList{"palette.cut"});
        QCOMPARE(StatusOf(decoded), Status::Ok);
    }

    // Even when named, no script, vector or text coder runs. Without the
    // policy the first three decode and the last two crash ImageMagick.
    void magickPolicyRefusesScripts_data() {
        QTest::addColumn<QByteArray>("coder");
        QTest::addColumn<QByteArray>("script");
        // The MSL script reads this picture. It has to exist and be sound, or the refusal could
        // come from a missing file and prove nothing about the policy.
        const QByteArray png = QFile::encodeName(
            folder_.writeFile("read-me.png", dw::test::QtWritten(dw::test::PlainPicture(4, 4), "png")));
        QTest::newRow("MVG") << QByteArray("MVG") << QByteArray("viewbox 0 0 4 4\nfill black\nrectangle 0,0 3,3\n");
        QTest::newRow("SVG") << QByteArray("SVG")
                             << QByteArray(
                                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                                    "<rect width=\"4\" height=\"4\"/></svg>");
        QTest::newRow("TXT") << QByteArray("TXT")
                             << QByteArray(
                                    "# ImageMagick pixel enumeration: 1,1,255,srgb\n0,0: (255,0,0)  #FF0000  red\n");
        QTest::newRow("MSL") << QByteArray("MSL")
                             << "<?xml version=\"1.0\"?><image><read filename=\"" + png + "\"/></image>";
        QTest::newRow("TEXT") << QByteArray("TEXT") << QByteArray("hello\n");
    }

    void magickPolicyRefusesScripts() {
        QFETCH(QByteArray, coder);
        QFETCH(QByteArray, script);
        // Calls the Magick decoder directly with the coder's name, past the choice by content that
        // stops such files elsewhere. What refuses here is the policy alone. The view borrows the
        // bytes of script, which outlives the call.
        const DecodeResult decoded = dw::DecodeWithMagick(
            std::string_view(script.constData(), static_cast<std::size_t>(script.size())), coder.constData());
        QCOMPARE(StatusOf(decoded), Status::NoPicture);
        QVERIFY(dw::test::ImageOf(decoded).isNull());
    }
#endif
};

// moc must see DOTWRIGHT_HAVE_MAGICK as the compiler does. Otherwise the slots inside the #ifdef
// would compile but be missing from the list QtTest runs, with no failure to show it.
QTEST_MAIN(PictureFormatsTest)
#include "test_picture_formats.moc"
