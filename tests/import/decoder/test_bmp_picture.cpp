// BMP files of every layout, laid out here from the format's description
// with varied bytes (odd widths, both row orders, padding and palettes full
// of noise): the decoder gives exactly the pixels Qt's BMP reader gives, and
// refuses what Qt refuses.
#include <QBuffer>
#include <QImageReader>
#include <QTest>
#include <array>

#include "import/decoder/PictureFixtures.h"
#include "picture/PictureDecoder.h"

using dw::DecodeResult;
using dw::test::DecodeStatus;
using dw::test::PictureOf;
using dw::test::ReasonOf;
using dw::test::SizeOf;
using dw::test::StatusOf;

namespace {

// These are the values of the header's compression field, and BmpFile writes them as they stand.
// Two of the refused cases put the bare numbers 4 and 6 there instead.
constexpr int kRgb = 0;
constexpr int kRle8 = 1;
constexpr int kRle4 = 2;
constexpr int kBitFields = 3;

// The defaults make a valid file by themselves, so a case only states what differs. At 13 pixels
// and 24 bits a row is 39 bytes, padded to 40, so the padding is exercised too.
struct Layout {
    // BmpFile does not read this field but takes the size as an argument, so that one layout can
    // be written under two different headers.
    int header = 40;  // bytes of the info header
    int bits = 24;
    int compression = kRgb;
    // A header with room for masks holds them whatever the compression. Otherwise they are written
    // only for kBitFields, after the header and without alpha.
    std::array<quint32, 4> masks{};  // red, green, blue, alpha
    // 0 stands for the full palette of 1 << bits entries. The 12-byte header has no field for the
    // count.
    int colours = 0;                 // biClrUsed
    int width = 13;
    int height = 5;
    bool topDown = false;
    // This changes only the offset the file states. The rows stay where they are, so a value such
    // as 20 points into the header.
    qint32 dataOffset = -1;  // -1: right after the palette or masks, plus `gap`
    int gap = 0;
    int planes = 1;
    std::uint32_t seed = 1;
    // Bytes given here are written unchecked, whatever the width, height and bits call for.
    QByteArray rows;  // empty: noise
};

// Low byte first: 2835 (0x0b13) in four bytes is 13 0b 00 00. Negative numbers come in cast to
// quint32, so -5 is written as fb ff ff ff. `bytes` must not exceed 4, or the shift would reach
// the width of the type.
void PutLe(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A fixed sequence of bytes, never the clock: a run is repeatable.
class Noise {
public:
    // Unsigned arithmetic wraps, so every seed is allowed. The multiplication sets neighbouring
    // seeds such as 1, 2 and 3 far apart.
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    // A linear congruential step. Bits 16 to 23 are taken because the lowest bits of such a
    // generator repeat after very few steps.
    quint8 next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<quint8>(state_ >> 16);
    }
    // Moves the sequence on by `count`, so the order of the calls decides which bytes each part of
    // a file gets. A negative count gives nothing, which the cases with a negative width rely on.
    QByteArray bytes(qsizetype count) {
        QByteArray out;
        for (qsizetype i = 0; i < count; ++i) out += static_cast<char>(next());
        return out;
    }

private:
    std::uint32_t state_;
};

// A run-length stream that reaches every pixel (Qt leaves those a stream
// skips as they were): each row a literal run of three, then runs of one.
QByteArray RunLengths(const Layout& l, Noise& noise) {
    // Indices are kept inside the palette here, while the noise of uncompressed rows may point
    // past a short one.
    const int colours = l.colours != 0 ? l.colours : 1 << l.bits;
    const bool four = l.bits == 4;
    QByteArray out;
    // The literal run reads row[0] to row[2], so the width must be at least 3. A 13-pixel row at 8
    // bits takes 2 + 4 + 20 + 2 = 28 bytes.
    for (int y = 0; y < l.height; ++y) {
        QList<int> row;
        for (int x = 0; x < l.width; ++x) row << noise.next() % colours;
        // A zero followed by a count of three or more announces that many literal pixels. The
        // length is passed because the string starts with a zero byte and would otherwise be taken
        // as empty.
        out += QByteArray("\0\3", 2);
        auto put = [&out](int value) { out += static_cast<char>(value); };
        if (four) {
            // Two pixels share a byte, the left one in the high half: indices 5, 2, 7 become 52
            // 70. That is already a whole word, so no padding byte follows as it does at 8 bits.
            put(row[0] << 4 | row[1]);
            put(row[2] << 4);
        } else {
            for (int x = 0; x < 3; ++x) put(row[x]);
            put(0);  // to a whole word
        }
        for (int x = 3; x < l.width; ++x) {
            put(1);
            // A 4-bit run alternates between the two halves of its byte, and a run of one uses
            // only the high half. The low half is noise: index 3 may be written as 3a, and must
            // still read as 3.
            put(four ? row[x] << 4 | (noise.next() & 0x0f) : row[x]);
        }
        out += QByteArray("\0\0", 2);  // end of line
    }
    // Zero and one mark the end of the picture, after the end of line that the last row has as
    // well.
    return out + QByteArray("\0\1", 2);
}

// Builds the info header, any masks and the palette in `info`, then the rows, and only then the
// 14-byte file header, which needs their sizes. Values that make no valid file are written as
// given, since the refusal tests depend on that.
QByteArray BmpFile(const Layout& l, int headerBytes) {
    Noise noise(l.seed);
    // The header's filler has a sequence of its own, so the length of the header does not shift
    // `noise`. With the same seed, headers of 56 and 108 bytes are followed by the same palette
    // and rows, which lets readsWhatQtReads compare the two.
    Noise filler(l.seed + 1000);
    QByteArray info;
    // This header has 16-bit sizes and no compression or palette count, so topDown, compression,
    // masks and colours do not reach the header.
    if (headerBytes == 12) {
        PutLe(info, 12, 4);
        PutLe(info, static_cast<quint32>(l.width), 2);
        PutLe(info, static_cast<quint32>(l.height), 2);
        PutLe(info, static_cast<quint32>(l.planes), 2);
        PutLe(info, static_cast<quint32>(l.bits), 2);
    } else {
        PutLe(info, static_cast<quint32>(headerBytes), 4);
        PutLe(info, static_cast<quint32>(l.width), 4);
        // A negative height tells the reader that the first row stored is the top one. The rows
        // themselves are written the same way for both orders.
        PutLe(info, static_cast<quint32>(l.topDown ? -l.height : l.height), 4);
        PutLe(info, static_cast<quint32>(l.planes), 2);
        PutLe(info, static_cast<quint32>(l.bits), 2);
        PutLe(info, static_cast<quint32>(l.compression), 4);
        PutLe(info, 0, 4);  // image size: may be 0 when uncompressed
        PutLe(info, 2835, 4);
        PutLe(info, 2835, 4);
        PutLe(info, static_cast<quint32>(l.colours), 4);
        PutLe(info, 0, 4);
        // The first 40 bytes are common; three masks bring them to 52 and alpha to 56, and the
        // longer V4 and V5 headers keep them in the same place. The 64-byte OS/2 header has other
        // fields there, so its masks go after it, as with 40 bytes.
        const bool inHeader = headerBytes >= 52 && headerBytes != 64;
        if (inHeader)
            for (int i = 0; i < (headerBytes >= 56 ? 4 : 3); ++i) PutLe(info, l.masks[static_cast<std::size_t>(i)], 4);
        // The colour space, end points and gamma (V4), the intent and the
        // profile (V5): noise, which no reader of the pixels looks at.
        if (headerBytes > info.size()) info += filler.bytes(headerBytes - info.size());
        if (headerBytes == 124) info.replace(120, 4, QByteArray(4, '\0'));  // reserved
        // These 12 bytes are added to `info`, so the offset computed below counts them: with a
        // 40-byte header the rows start at 14 + 40 + 12 = 66.
        if (!inHeader && l.compression == kBitFields)
            for (int i = 0; i < 3; ++i) PutLe(info, l.masks[static_cast<std::size_t>(i)], 4);
    }
    if (l.bits <= 8) {
        const int colours = l.colours != 0 ? l.colours : 1 << l.bits;
        // The 12-byte header goes with three-byte entries, the others with four. The fourth byte
        // is noise too, so a reader that took it for alpha would differ from Qt.
        for (int i = 0; i < colours; ++i) info += noise.bytes(headerBytes == 12 ? 3 : 4);
    }
    // Rows are filled up to a multiple of four bytes: 33 pixels at 1 bit give (33 + 31) / 32 * 4 =
    // 8. A width of -4 at 24 bits gives -8, and so no noise at all.
    const int rowBytes = (l.width * l.bits + 31) / 32 * 4;
    const bool runLength = l.compression == kRle8 || l.compression == kRle4;
    // The rows are drawn from `noise` before the gap is, although the gap comes first in the file.
    // A gap therefore moves the rows without changing them.
    const QByteArray rows = !l.rows.isEmpty() ? l.rows
                            : runLength       ? RunLengths(l, noise)
                                              : noise.bytes(static_cast<qsizetype>(rowBytes) * l.height);
    // For 24 bits under a 40-byte header this is 54; a full 8-bit palette of 1024 bytes makes it
    // 1078.
    const qint32 offset = l.dataOffset >= 0 ? l.dataOffset : static_cast<qint32>(14 + info.size() + l.gap);
    QByteArray out("BM");
    // The true length of the file, even where dataOffset states a place that does not match.
    PutLe(out, static_cast<quint32>(14 + info.size() + l.gap + rows.size()), 4);
    PutLe(out, 0, 4);
    PutLe(out, static_cast<quint32>(offset), 4);
    return out + info + noise.bytes(l.gap) + rows;
}

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt's reader, which warns of each colour a 1-bit palette cannot hold.
QImage QtRead(const QByteArray& file) {
    // The handler is global to the process, so the previous one has to be put back before
    // returning, or later warnings would be lost too.
    const QtMessageHandler previous = qInstallMessageHandler(Quiet);
    // QBuffer works on a QByteArray it may modify, hence a copy of the const argument.
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image;
    // The result is not checked here; callers look at isNull() on the image.
    reader.read(&image);
    qInstallMessageHandler(previous);
    return image;
}

Layout Bits(int bits, int header = 40) {
    Layout l;
    l.bits = bits;
    l.header = header;
    return l;
}

// Masks are in the order red, green, blue, alpha. Some cases set the compression back to kRgb
// afterwards, which leaves the masks in a V4 header that does not call for them.
Layout Masked(int bits, std::array<quint32, 4> masks, int header = 40) {
    Layout l = Bits(bits, header);
    l.compression = kBitFields;
    l.masks = masks;
    return l;
}

// Takes the layout by value, so a shared base such as `rle8` stays as it was when several cases
// are derived from it.
template <typename Change>
Layout With(Layout l, Change change) {
    change(l);
    return l;
}

}  // namespace

// Lets QtTest keep a Layout in a data column. It has to stand at global scope, after the complete
// type and before the first addColumn<Layout>.
Q_DECLARE_METATYPE(Layout)

class BmpPictureTest : public QObject {
    Q_OBJECT

private slots:
    void readsWhatQtReads_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<int>("qtHeader");  // the header Qt is shown the same pixels in
        // A qtHeader of 0 means that Qt is given the same header as the decoder.
        auto row = [](const char* name, Layout l, int qtHeader = 0) {
            QTest::newRow(name) << l << (qtHeader != 0 ? qtHeader : l.header);
        };
        // Top-down rows are tried only with the 40-byte header, because BmpFile has no way to
        // state them in the 12-byte one.
        for (int bits : {1, 4, 8, 24}) {
            const QByteArray os2 = "os2 " + QByteArray::number(bits) + "-bit";
            row(os2.constData(), Bits(bits, 12));
            const QByteArray win = QByteArray::number(bits) + "-bit";
            row(win.constData(), Bits(bits));
            const QByteArray down = win + " top-down";
            row(down.constData(), With(Bits(bits), [](Layout& l) { l.topDown = true; }));
        }
        row("1-bit 1 pixel wide", With(Bits(1), [](Layout& l) { l.width = 1; }));
        row("1-bit 33 wide", With(Bits(1), [](Layout& l) { l.width = 33; }));
        // The noise still holds ones, which point past the single palette entry; how Qt treats
        // such an index is part of what is compared.
        row("1-bit one colour", With(Bits(1), [](Layout& l) { l.colours = 1; }));
        // Only two entries can be reached, but all 256 are in the file, so the rows start 1024
        // bytes after the header.
        row("1-bit 256 colours", With(Bits(1), [](Layout& l) { l.colours = 256; }));
        row("4-bit five colours", With(Bits(4), [](Layout& l) { l.colours = 5; }));
        row("4-bit 40 colours", With(Bits(4), [](Layout& l) { l.colours = 40; }));
        row("8-bit 100 colours", With(Bits(8), [](Layout& l) { l.colours = 100; }));
        row("8-bit one colour, 3 wide", With(Bits(8), [](Layout& l) {
                l.colours = 1;
                l.width = 3;
            }));
        row("8-bit rows after a gap", With(Bits(8), [](Layout& l) { l.gap = 37; }));
        row("24-bit rows after a gap", With(Bits(24), [](Layout& l) { l.gap = 6; }));
        // The rows really start at byte 54. The decoder has to settle on the same starting place
        // as Qt for such offsets, here and in the next two cases.
        row("24-bit offset inside the header", With(Bits(24), [](Layout& l) { l.dataOffset = 20; }));
        row("8-bit offset inside the palette", With(Bits(8), [](Layout& l) { l.dataOffset = 60; }));
        row("24-bit offset 0", With(Bits(24), [](Layout& l) { l.dataOffset = 0; }));
        row("24-bit 64-byte header", Bits(24, 64));
        const auto rle8 = With(Bits(8), [](Layout& l) { l.compression = kRle8; });
        const auto rle4 = With(Bits(4), [](Layout& l) { l.compression = kRle4; });
        row("rle8", rle8);
        row("rle8 top-down, 30 colours", With(rle8, [](Layout& l) {
                l.topDown = true;
                l.colours = 30;
            }));
        row("rle8 v5 header", With(rle8, [](Layout& l) { l.header = 124; }));
        row("rle4", rle4);
        row("rle4 7 colours after a gap", With(rle4, [](Layout& l) {
                l.colours = 7;
                l.gap = 10;
            }));
        row("16-bit 5-5-5", Bits(16));
        row("16-bit 5-5-5 top-down", With(Bits(16), [](Layout& l) { l.topDown = true; }));
        row("16-bit masks 5-6-5", Masked(16, {0xf800, 0x07e0, 0x001f, 0}));
        row("16-bit masks 5-5-5", Masked(16, {0x7c00, 0x03e0, 0x001f, 0}));
        row("16-bit masks 4-4-4", Masked(16, {0x0f00, 0x00f0, 0x000f, 0}));
        // Channels of one and three bits have to be stretched to the full 0 to 255 exactly as Qt
        // does it.
        row("16-bit masks 1-bit and 3-bit", Masked(16, {0x8000, 0x0007, 0x0070, 0}));
        // The red mask covers bits 16 to 19, which no 16-bit pixel can set.
        row("16-bit masks past 16 bits", Masked(16, {0xf0000, 0x07e0, 0x001f, 0}));
        row("16-bit masks 5-6-5, 64-byte header", Masked(16, {0xf800, 0x07e0, 0x001f, 0}, 64));
        row("32-bit", Bits(32));
        row("32-bit top-down", With(Bits(32), [](Layout& l) { l.topDown = true; }));
        row("32-bit masks 8-8-8", Masked(32, {0xff0000, 0xff00, 0xff, 0}));
        row("32-bit masks BGR", Masked(32, {0xff, 0xff00, 0xff0000, 0}));
        // The set bits of the red mask, 0xa50, have gaps between them, so a shift and a width
        // alone do not describe the channel.
        row("32-bit masks not contiguous", Masked(32, {0x00000a50, 0x00c30000, 0x05000000, 0}));
        row("32-bit masks all zero", Masked(32, {0, 0, 0, 0}));
        row("32-bit masks overlapping", Masked(32, {0xff00, 0x0ff0, 0x00ff, 0}));
        row("v4 32-bit masks with alpha", Masked(32, {0xff0000, 0xff00, 0xff, 0xff000000}, 108));
        row("v4 32-bit masks, alpha low", Masked(32, {0xff000000, 0xff0000, 0xff00, 0xff}, 108));
        row("v4 32-bit masks, no alpha", Masked(32, {0xff0000, 0xff00, 0xff, 0}, 108));
        // The compression says plain RGB while the header still carries an alpha mask. Whether
        // that mask counts is taken from Qt's answer.
        row("v4 32-bit rgb, alpha named",
            With(Masked(32, {0xff0000, 0xff00, 0xff, 0xff000000}, 108), [](Layout& l) { l.compression = kRgb; }));
        row("v4 32-bit rgb, alpha low",
            With(Masked(32, {0xff0000, 0xff00, 0xff, 0xff}, 108), [](Layout& l) { l.compression = kRgb; }));
        row("v4 16-bit rgb, alpha named",
            With(Masked(16, {0xf00, 0xf0, 0xf, 0xf000}, 108), [](Layout& l) { l.compression = kRgb; }));
        row("v4 16-bit masks 4-4-4-4", Masked(16, {0x0f00, 0x00f0, 0x000f, 0xf000}, 108));
        row("v4 16-bit masks 5-5-5-1", Masked(16, {0x7c00, 0x03e0, 0x001f, 0x8000}, 108));
        row("v4 24-bit", Bits(24, 108));
        row("v4 8-bit", Bits(8, 108));
        row("v5 32-bit masks with alpha top-down",
            With(Masked(32, {0xff0000, 0xff00, 0xff, 0xff000000}, 124), [](Layout& l) { l.topDown = true; }));
        row("v5 16-bit masks 5-6-5", Masked(16, {0xf800, 0x07e0, 0x001f, 0}, 124));
        row("v5 4-bit", Bits(4, 124));
        row("v5 1-bit", Bits(1, 124));
        // Qt reads the 52 and 56-byte headers as OS/2 ones and refuses them:
        // the same pixels are compared with what Qt reads from a V4 header.
        row("v2 16-bit masks 5-6-5", Masked(16, {0xf800, 0x07e0, 0x001f, 0}, 52), 108);
        row("v2 24-bit", Bits(24, 52), 108);
        row("v3 32-bit masks with alpha", Masked(32, {0xff0000, 0xff00, 0xff, 0xff000000}, 56), 108);
        row("v3 8-bit top-down", With(Bits(8, 56), [](Layout& l) { l.topDown = true; }), 108);
    }

    void readsWhatQtReads() {
        QFETCH(Layout, layout);
        QFETCH(int, qtHeader);
        // Three seeds give three sets of palettes and pixels for each layout, so that a chance
        // agreement is less likely.
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            layout.seed = seed;
            const QImage qt = QtRead(BmpFile(layout, qtHeader));
            QVERIFY2(!qt.isNull(), "Qt reads the file");
            // Palette and 16-bit pictures become 32-bit ARGB here, so that one comparison of whole
            // pixels, alpha included, serves every layout.
            const QImage expected = qt.convertToFormat(QImage::Format_ARGB32);
            const DecodeResult decoded = dw::DecodePictureBytes(BmpFile(layout, layout.header).toStdString(), "a.bmp");
            QCOMPARE(StatusOf(decoded), DecodeStatus::Ok);
            QCOMPARE(PictureOf(decoded).width, expected.width());
            QCOMPARE(PictureOf(decoded).height, expected.height());
            bool everyAlphaFull = true;
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    everyAlphaFull = everyAlphaFull && qAlpha(expected.pixel(x, y)) == 0xff;
                    // QFAIL leaves the function, so only the first differing pixel is reported, in
                    // hexadecimal.
                    if (PictureOf(decoded).at(x, y) != expected.pixel(x, y))
                        QFAIL(qPrintable(QString("(%1, %2): %3, Qt %4")
                                             .arg(x)
                                             .arg(y)
                                             .arg(PictureOf(decoded).at(x, y), 8, 16)
                                             .arg(expected.pixel(x, y), 8, 16)));
                }
            }
            // Qt's palette pictures have no alpha channel, yet an index past
            // the palette gives a transparent pixel.
            QCOMPARE(PictureOf(decoded).opaque, !qt.hasAlphaChannel() && everyAlphaFull);
        }
    }

    // Qt 6.4 gives 0 for a channel wider than 8 bits, a black picture: its
    // top 8 bits are taken instead.
    void wideMasksKeepTheirTopBits_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<quint32>("pixel");
        // One pixel of 32 bits fills its row without padding, so `value` is the whole of the pixel
        // data and no noise is involved.
        auto onePixel = [](std::array<quint32, 4> masks, quint32 value) {
            Layout l = Masked(32, masks);
            l.width = 1;
            l.height = 1;
            PutLe(l.rows, value, 4);
            return l;
        };
        // Red 0x3ff loses its two low bits and gives ff, green 0x200 gives 80, and blue 0x001
        // gives 00. With no alpha mask the pixel is full: ffff8000.
        QTest::newRow("10-10-10") << onePixel({0x3ff00000, 0x000ffc00, 0x000003ff, 0},
                                              0x3ffu << 20 | 0x200u << 10 | 0x001u)
                                  << 0xffff8000u;
        // Red is 0x1234 and keeps 12, green is 0x5678 and keeps 56. Blue has an empty mask and
        // must come out as 0.
        QTest::newRow("16-16-0") << onePixel({0xffff0000, 0x0000ffff, 0, 0}, 0x12345678u) << 0xff125600u;
    }

    void wideMasksKeepTheirTopBits() {
        QFETCH(Layout, layout);
        QFETCH(quint32, pixel);
        const DecodeResult decoded = dw::DecodePictureBytes(BmpFile(layout, layout.header).toStdString(), "a.bmp");
        QCOMPARE(StatusOf(decoded), DecodeStatus::Ok);
        QCOMPARE(PictureOf(decoded).at(0, 0), pixel);
    }

    // From the header alone, whatever the layout: the rows are not there.
    void largeHeadersAreTooLarge_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QSize>("size");
        auto stating = [](Layout l, int width, int height) {
            l.width = width;
            l.height = height;
            // One byte is enough to keep BmpFile from making the rows, which for 7000 x 7000 at 32
            // bits would be 196 million bytes.
            l.rows = "?";
            return l;
        };
        QTest::newRow("os2 9000x2") << stating(Bits(8, 12), 9000, 2) << QSize(9000, 2);
        QTest::newRow("v5 top-down 7000x7000")
            << stating(With(Bits(32, 124), [](Layout& l) { l.topDown = true; }), 7000, 7000) << QSize(7000, 7000);
        QTest::newRow("rle8 3x9000") << stating(With(Bits(8), [](Layout& l) { l.compression = kRle8; }), 3, 9000)
                                     << QSize(3, 9000);
        // The size is expected without its sign. A small negative width, -4 in
        // refusesWhatQtRefuses_data, is expected to be refused as having no pixels instead.
        QTest::newRow("negative width") << stating(Bits(24), -10000, 1) << QSize(10000, 1);
    }

    void largeHeadersAreTooLarge() {
        QFETCH(Layout, layout);
        QFETCH(QSize, size);
        const DecodeResult decoded = dw::DecodePictureBytes(BmpFile(layout, layout.header).toStdString(), "a.bmp");
        QCOMPARE(StatusOf(decoded), DecodeStatus::TooLarge);
        QCOMPARE(SizeOf(decoded), dw::PixelSize(size.width(), size.height()));
    }

    // Each of these Qt refuses too.
    void refusesWhatQtRefuses_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("detail");
        QTest::newRow("2-bit") << Bits(2) << "2 bits a pixel";
        QTest::newRow("0-bit") << Bits(0) << "0 bits a pixel";
        QTest::newRow("two planes") << With(Bits(24), [](Layout& l) { l.planes = 2; }) << "2 planes";
        QTest::newRow("24-bit masks") << Masked(24, {0xff0000, 0xff00, 0xff, 0}) << "compression 3 at 24 bits";
        QTest::newRow("8-bit masks") << Masked(8, {0xe0, 0x1c, 0x03, 0}) << "compression 3 at 8 bits";
        // RunLengths goes by the bits, not the compression, so the stream itself is a 4-bit one
        // and only the header disagrees.
        QTest::newRow("rle8 at 4 bits") << With(Bits(4), [](Layout& l) { l.compression = kRle8; })
                                        << "compression 1 at 4 bits";
        QTest::newRow("rle4 at 8 bits") << With(Bits(8), [](Layout& l) { l.compression = kRle4; })
                                        << "compression 2 at 8 bits";
        QTest::newRow("embedded jpeg") << With(Bits(24), [](Layout& l) { l.compression = 4; })
                                       << "compression 4 at 24 bits";
        QTest::newRow("alpha bit fields")
            << With(Masked(32, {0xff0000, 0xff00, 0xff, 0xff000000}, 108), [](Layout& l) { l.compression = 6; })
            << "compression 6 at 32 bits";
        QTest::newRow("width 0") << With(Bits(24), [](Layout& l) { l.width = 0; }) << "no pixels";
        QTest::newRow("height 0") << With(Bits(24), [](Layout& l) { l.height = 0; }) << "no pixels";
        QTest::newRow("negative width") << With(Bits(24), [](Layout& l) { l.width = -4; }) << "no pixels";
        QTest::newRow("os2 two planes") << With(Bits(8, 12), [](Layout& l) { l.planes = 2; }) << "2 planes";
        // All 300 entries are written, so the count itself is what gets refused, not a palette
        // that ends early.
        QTest::newRow("300 colours") << With(Bits(8), [](Layout& l) { l.colours = 300; })
                                     << "300 colours in its palette";
        // The file is only 14 + 40 + 200 = 254 bytes long, so the stated offset lies well beyond
        // its end.
        QTest::newRow("rows past the end")
            << With(Bits(24), [](Layout& l) { l.dataOffset = 4000; }) << "shorter than its pixel data";
    }

    void refusesWhatQtRefuses() {
        QFETCH(Layout, layout);
        QFETCH(QString, detail);
        const QByteArray file = BmpFile(layout, layout.header);
        // Qt reads rows that are not there as a success.
        if (detail != "shorter than its pixel data") QVERIFY(QtRead(file).isNull());
        const DecodeResult decoded = dw::DecodePictureBytes(file.toStdString(), "a.bmp");
        QCOMPARE(QString::fromStdString(ReasonOf(decoded)), "damaged picture: " + detail);
    }

    // Headers of other sizes are the OS/2 2.x ones Qt misreads, or none at
    // all; each is refused with its size, and one cut short says so.
    void unknownOrShortHeadersAreRefused_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("detail");
        QByteArray os2v2 = BmpFile(Bits(24), 40);
        // Byte 14 is the low byte of the info header's size, right after the file header. The
        // other three are zero, so changing this one states the whole new size.
        os2v2[14] = 16;
        QTest::newRow("16-byte header") << os2v2 << "an unknown header of 16 bytes";
        QByteArray big = BmpFile(Bits(24), 40);
        // The file is 254 bytes long, enough for a header of 200, so it is refused for the size it
        // states and not for being short.
        big[14] = char(200);
        QTest::newRow("200-byte header") << big << "an unknown header of 200 bytes";
        // Each cut falls inside the part it names: 100 is less than 14 + 124, and 20 is less than
        // 14 + 12. The palette keeps 25 of its 256 entries, and the masks end halfway through the
        // second, since they take bytes 54 to 65.
        QTest::newRow("v5 header cut short") << BmpFile(Bits(24), 124).left(100) << "the header is cut short";
        QTest::newRow("os2 header cut short") << BmpFile(Bits(24), 12).left(20) << "the header is cut short";
        QTest::newRow("palette cut short") << BmpFile(Bits(8), 40).left(54 + 100) << "the palette is cut short";
        QTest::newRow("masks cut short") << BmpFile(Masked(16, {0xf800, 0x07e0, 0x001f, 0}), 40).left(60)
                                         << "the colour masks are cut short";
    }

    void unknownOrShortHeadersAreRefused() {
        QFETCH(QByteArray, file);
        QFETCH(QString, detail);
        const DecodeResult decoded = dw::DecodePictureBytes(file.toStdString(), "a.bmp");
        QCOMPARE(QString::fromStdString(ReasonOf(decoded)), "damaged picture: " + detail);
    }
};

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in a
// source file, not in a header.
QTEST_MAIN(BmpPictureTest)
#include "test_bmp_picture.moc"
