// The PNG reader against Qt's: PNG files of every colour type, bit depth
// and transparency, plain and Adam7, are laid out here from the format's
// description (zlib for the data, its CRC for the chunks), and each pixel
// must be the one Qt's reader gives after conversion to ARGB32. Then broken
// files: what is refused, why, and that nothing reaches the terminal.
#include <unistd.h>
#include <zlib.h>

#include <QImage>
#include <QTemporaryFile>
#include <QTest>
#include <QtEndian>
#include <array>
#include <optional>

#include "import/decoder/PictureFixtures.h"
#include "picture/PngPicture.h"

using dw::DecodeResult;
using dw::test::DecodeStatus;
using dw::test::PictureOf;
using dw::test::ReasonOf;
using dw::test::SizeOf;
using dw::test::StatusOf;

Q_DECLARE_METATYPE(DecodeStatus)

namespace {

constexpr int kMaxSide = 8192;
constexpr std::int64_t kMaxPixels = 40'000'000;

enum Colour { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

int Channels(int colour) {
    switch (colour) {
        case kRgb:
            return 3;
        case kGreyAlpha:
            return 2;
        case kRgba:
            return 4;
        default:
            return 1;
    }
}

void PutU32(QByteArray& out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

QByteArray Chunk(const char* type, const QByteArray& data) {
    QByteArray out;
    PutU32(out, static_cast<quint32>(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    PutU32(out, static_cast<quint32>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.constData()), static_cast<uInt>(body.size()))));
    return out;
}

QByteArray Deflated(const QByteArray& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                 static_cast<uLong>(raw.size())) != Z_OK)
        qFatal("compress failed");
    out.resize(static_cast<qsizetype>(size));
    return out;
}

struct PngShape {
    int width = 1;
    int height = 1;
    int colour = kGrey;
    int depth = 8;
    bool adam7 = false;
    int paletteSize = 0;   // entries of PLTE (palette pictures)
    int alphaEntries = 0;  // entries of a palette's tRNS, 0 for none
    // A grey or RGB tRNS: the colour of pixel (0, 0), which other pixels
    // repeat, plus `trnsOffset` (past the sample range when not 0).
    bool trns = false;
    int trnsOffset = 0;
    QByteArray extraChunks = {};  // before IDAT
    int rowsOfData = -1;          // fewer (or more) rows than the height, in the data
    // RGBA whose alpha is 0 exactly where the RGB of pixel (0, 0) repeats:
    // what an RGB picture with that colour in tRNS means.
    bool alphaForTrns = false;
    // Compressed data past the last row (DeflatedWithSurplus): in the last
    // row's own IDAT chunk, or apart in chunks of their own, each with a
    // wrong CRC.
    int surplusMegabytes = 0;
    bool surplusApart = false;
};

// A sample in 0..2^depth-1: mixed values, the extremes, and every fifth
// pixel a repeat of pixel (0, 0), so that a tRNS colour matches some.
quint32 Sample(const PngShape& s, int x, int y, int c) {
    const quint32 max = (1u << s.depth) - 1;
    if (s.alphaForTrns && c == 3) {
        PngShape rgb = s;
        rgb.alphaForTrns = false;
        for (int k = 0; k < 3; ++k)
            if (Sample(rgb, x, y, k) != Sample(rgb, 0, 0, k)) return max;
        return 0;
    }
    if ((x + y) % 5 == 0) x = y = 0;
    if ((x * 7 + y) % 11 == 3) return max;
    if ((x * 7 + y) % 11 == 4) return 0;
    quint32 h = static_cast<quint32>(x) * 73856093u ^ static_cast<quint32>(y) * 19349663u ^
                static_cast<quint32>(c + 1) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h & max;
}

// One row of samples: packed most significant bits first below 8 bits,
// big-endian at 16.
QByteArray Row(const PngShape& s, int y, int firstX, int stepX) {
    const int channels = Channels(s.colour);
    QByteArray out(1, '\0');  // no filter
    quint32 bits = 0;
    int held = 0;
    for (int x = firstX; x < s.width; x += stepX) {
        for (int c = 0; c < channels; ++c) {
            const quint32 v = Sample(s, x, y, c);
            if (s.depth == 16) {
                out += static_cast<char>(v >> 8);
                out += static_cast<char>(v & 0xff);
            } else if (s.depth == 8) {
                out += static_cast<char>(v);
            } else {
                bits = bits << s.depth | v;
                held += s.depth;
                if (held == 8) {
                    out += static_cast<char>(bits);
                    bits = 0;
                    held = 0;
                }
            }
        }
    }
    if (held > 0) out += static_cast<char>(bits << (8 - held));
    return out;
}

// The filtered rows of every pass, as IDAT holds them once inflated.
QByteArray RawRows(const PngShape& s) {
    struct Pass {
        int x, y, dx, dy;
    };
    const std::array<Pass, 7> adam7{
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    const std::array<Pass, 1> whole{{{0, 0, 1, 1}}};
    const int height = std::max(s.height, s.rowsOfData);
    QByteArray raw;
    auto writePass = [&](const Pass& p) {
        if (p.x >= s.width) return;  // an empty pass has no rows at all
        for (int y = p.y; y < height; y += p.dy) raw += Row(s, y, p.x, p.dx);
    };
    if (s.adam7)
        for (const Pass& p : adam7) writePass(p);
    else
        writePass(whole[0]);
    // Data for fewer rows: the stream ends in the middle of the picture.
    if (s.rowsOfData >= 0 && s.rowsOfData < s.height) raw.truncate(raw.size() * s.rowsOfData / s.height);
    return raw;
}

QByteArray Ihdr(quint32 width, quint32 height, int depth, int colour, bool adam7) {
    QByteArray ihdr;
    PutU32(ihdr, width);
    PutU32(ihdr, height);
    ihdr += static_cast<char>(depth);
    ihdr += static_cast<char>(colour);
    ihdr += '\0';
    ihdr += '\0';
    ihdr += static_cast<char>(adam7 ? 1 : 0);
    return Chunk("IHDR", ihdr);
}

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

QByteArray Png(const PngShape& s) {
    QByteArray out =
        kSignature + Ihdr(static_cast<quint32>(s.width), static_cast<quint32>(s.height), s.depth, s.colour, s.adam7);
    if (s.colour == kPalette) {
        QByteArray plte;
        for (int i = 0; i < s.paletteSize; ++i) {
            plte += static_cast<char>(i * 37 + 11);
            plte += static_cast<char>(255 - i * 13);
            plte += static_cast<char>(i * 101 + 3);
        }
        out += Chunk("PLTE", plte);
        if (s.alphaEntries > 0) {
            QByteArray alpha;
            for (int i = 0; i < s.alphaEntries; ++i) alpha += static_cast<char>(i * 53 + 7);
            out += Chunk("tRNS", alpha);
        }
    }
    if (s.trns) {
        QByteArray trns;
        for (int c = 0; c < Channels(s.colour); ++c) {
            const quint32 v = Sample(s, 0, 0, c) + static_cast<quint32>(s.trnsOffset);
            trns += static_cast<char>(v >> 8);
            trns += static_cast<char>(v & 0xff);
        }
        out += Chunk("tRNS", trns);
    }
    out += s.extraChunks;
    if (s.surplusMegabytes > 0) {
        const auto [rows, surplus, end] = dw::test::DeflatedWithSurplus(RawRows(s), s.surplusMegabytes);
        if (!s.surplusApart) return out + Chunk("IDAT", rows + surplus) + Chunk("IEND", {});
        return out + Chunk("IDAT", rows) + dw::test::IdatChunksWithWrongCrcs(surplus) + Chunk("IEND", {});
    }
    // The data in two IDAT chunks: a reader must join them.
    const QByteArray data = Deflated(RawRows(s));
    const qsizetype half = data.size() / 2;
    out += Chunk("IDAT", data.left(half)) + Chunk("IDAT", data.mid(half));
    return out + Chunk("IEND", {});
}

QByteArray BigEndian(std::initializer_list<quint32> values) {
    QByteArray out;
    for (quint32 v : values) PutU32(out, v);
    return out;
}

// Where the first (or last) chunk `type` starts (its length field) in a file.
qsizetype ChunkAt(const QByteArray& png, const char* type, bool last = false) {
    return (last ? png.lastIndexOf(QByteArray(type, 4)) : png.indexOf(QByteArray(type, 4))) - 4;
}

QByteArray WithBadCrc(QByteArray png, const char* type, bool last = false) {
    const qsizetype at = ChunkAt(png, type, last);
    const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(png.constData() + at));
    png[at + 8 + length] = static_cast<char>(png[at + 8 + length] ^ 0x5a);
    return png;
}

// A one-row PNG of the given samples (bytes as they stand in the row),
// with a PLTE of `palette` (RGB triplets) and a tRNS of `trns` when given.
QByteArray OneRowPng(int width, int colour, int depth, const QByteArray& samples, const QByteArray& palette = {},
                     const QByteArray& trns = {}) {
    QByteArray out = kSignature + Ihdr(static_cast<quint32>(width), 1, depth, colour, false);
    if (!palette.isEmpty()) out += Chunk("PLTE", palette);
    if (!trns.isEmpty()) out += Chunk("tRNS", trns);
    return out + Chunk("IDAT", Deflated(QByteArray(1, '\0') + samples)) + Chunk("IEND", {});
}

QByteArray Samples16(std::initializer_list<quint16> values) {
    QByteArray out;
    for (quint16 v : values) {
        out += static_cast<char>(v >> 8);
        out += static_cast<char>(v & 0xff);
    }
    return out;
}

QImage QtReads(const QByteArray& png) { return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32); }

// Our reader's outcome, with whatever it wrote to standard error meanwhile.
std::pair<DecodeResult, QByteArray> DecodeWatchingStderr(const QByteArray& png, int maxSide = kMaxSide,
                                                         std::int64_t maxPixels = kMaxPixels) {
    QTemporaryFile capture;
    if (!capture.open()) qFatal("no temporary file");
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    DecodeResult picture =
        dw::DecodePngPicture(std::span(png.constData(), static_cast<std::size_t>(png.size())), maxSide, maxPixels);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return {std::move(picture), capture.readAll()};
}

// Every pixel of ours against Qt's, the first difference named.
void CompareWithQt(const DecodeResult& ours, const QImage& qt) {
    QVERIFY(!qt.isNull());
    QCOMPARE(StatusOf(ours), DecodeStatus::Ok);
    QCOMPARE(QSize(PictureOf(ours).width, PictureOf(ours).height), qt.size());
    QCOMPARE(QSize(SizeOf(ours).width(), SizeOf(ours).height()), qt.size());
    for (int y = 0; y < qt.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(qt.constScanLine(y));
        for (int x = 0; x < qt.width(); ++x)
            if (PictureOf(ours).at(x, y) != line[x])
                QFAIL(qPrintable(QString("pixel (%1, %2): %3, Qt gives %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(PictureOf(ours).at(x, y), 8, 16, QChar('0'))
                                     .arg(line[x], 8, 16, QChar('0'))));
    }
}

}  // namespace

class PngPictureTest : public QObject {
    Q_OBJECT

private slots:
    void readsEveryKindAsQtDoes_data() {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QByteArray>("reference");  // the same pixels, as Qt reads them
        QTest::addColumn<bool>("opaque");
        struct Kind {
            std::string name;
            PngShape shape;
        };
        std::vector<Kind> kinds;
        for (int depth : {1, 2, 4, 8, 16}) {
            const std::string bits = std::to_string(depth);
            kinds.push_back({"grey " + bits, {.colour = kGrey, .depth = depth}});
            kinds.push_back({"grey " + bits + " tRNS", {.colour = kGrey, .depth = depth, .trns = true}});
        }
        // The 1-bit tRNS both ways: black (the level of pixel (0, 0)) above, white here.
        kinds.push_back(
            {"grey 1 tRNS of the other level", {.colour = kGrey, .depth = 1, .trns = true, .trnsOffset = 1}});
        kinds.push_back({"grey 8 tRNS past 255", {.colour = kGrey, .depth = 8, .trns = true, .trnsOffset = 300}});
        for (int depth : {8, 16}) {
            const std::string bits = std::to_string(depth);
            kinds.push_back({"grey+alpha " + bits, {.colour = kGreyAlpha, .depth = depth}});
            kinds.push_back({"rgb " + bits, {.colour = kRgb, .depth = depth}});
            kinds.push_back({"rgb " + bits + " tRNS", {.colour = kRgb, .depth = depth, .trns = true}});
            kinds.push_back({"rgba " + bits, {.colour = kRgba, .depth = depth}});
        }
        // libpng compares only the low byte of an 8-bit tRNS colour.
        kinds.push_back({"rgb 8 tRNS past 255", {.colour = kRgb, .depth = 8, .trns = true, .trnsOffset = 0x100}});
        for (int depth : {1, 2, 4, 8}) {
            const std::string bits = std::to_string(depth);
            const int full = 1 << depth;
            kinds.push_back({"palette " + bits, {.colour = kPalette, .depth = depth, .paletteSize = full}});
            // Indexes past the palette's end, and alpha for its first entries.
            kinds.push_back({"palette " + bits + " short",
                             {.colour = kPalette, .depth = depth, .paletteSize = depth == 1 ? 1 : full / 2 + 1}});
            kinds.push_back({"palette " + bits + " partial tRNS",
                             {.colour = kPalette, .depth = depth, .paletteSize = full, .alphaEntries = full / 2}});
            kinds.push_back({"palette " + bits + " short, full tRNS",
                             {.colour = kPalette,
                              .depth = depth,
                              .paletteSize = std::max(1, full / 3),
                              .alphaEntries = std::max(1, full / 3)}});
        }
        // Colour chunks change no pixel in Qt: no gamma, no profile applied.
        const QByteArray colourChunks =
            Chunk("gAMA", BigEndian({100000})) +
            Chunk("cHRM", BigEndian({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000})) +
            Chunk("tEXt", QByteArray("Comment\0made by hand", 20));
        kinds.push_back({"rgb 8 gAMA 1.0 cHRM", {.colour = kRgb, .depth = 8, .extraChunks = colourChunks}});
        kinds.push_back(
            {"grey 16 gAMA 1.0 cHRM", {.colour = kGrey, .depth = 16, .trns = true, .extraChunks = colourChunks}});
        kinds.push_back({"rgba 8 sRGB", {.colour = kRgba, .depth = 8, .extraChunks = Chunk("sRGB", "\x01")}});
        kinds.push_back({"palette 8 iCCP",
                         {.colour = kPalette,
                          .depth = 8,
                          .paletteSize = 200,
                          .extraChunks = Chunk("iCCP", QByteArray("junk\0\0", 6) + Deflated(QByteArray(300, 'x')))}});
        // Data past the last row is never read.
        kinds.push_back({"rgb 8 with a row too many", {.colour = kRgb, .depth = 8, .rowsOfData = 1000}});

        for (const auto& [name, base] : kinds) {
            for (const QSize size : {QSize(1, 1), QSize(7, 5), QSize(33, 17)}) {
                for (bool adam7 : {false, true}) {
                    if (adam7 && base.rowsOfData >= 0) continue;  // a row too many shifts every pass
                    PngShape shape = base;
                    shape.width = size.width();
                    shape.height = size.height();
                    shape.adam7 = adam7;
                    if (shape.rowsOfData >= 0) shape.rowsOfData = shape.height + 1;
                    const bool opaque = !shape.trns && shape.alphaEntries == 0 && (shape.colour & 4) == 0;
                    // Qt's reader puts the 6-byte pixels of a 16-bit RGB
                    // with tRNS into 8-byte ones, a quarter of each row left
                    // unwritten: we read what the file means instead.
                    PngShape reference = shape;
                    if (shape.colour == kRgb && shape.depth == 16 && shape.trns) {
                        reference.colour = kRgba;
                        reference.trns = false;
                        reference.alphaForTrns = true;
                    }
                    QTest::addRow("%s %dx%d%s", name.c_str(), size.width(), size.height(), adam7 ? " adam7" : "")
                        << Png(shape) << Png(reference) << opaque;
                }
            }
        }
    }

    void readsEveryKindAsQtDoes() {
        QFETCH(QByteArray, png);
        QFETCH(QByteArray, reference);
        QFETCH(bool, opaque);
        const auto [ours, said] = DecodeWatchingStderr(png);
        QCOMPARE(said, QByteArray());
        CompareWithQt(ours, QtReads(reference));
        QCOMPARE(PictureOf(ours).opaque, opaque);
    }

    void refusesBrokenFiles_data() {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<DecodeStatus>("status");
        QTest::addColumn<QSize>("size");         // when TooLarge
        QTest::addColumn<QByteArray>("reason");  // part of the reason when damaged
        QTest::addColumn<bool>("qtRefusesToo");  // when damaged
        const QByteArray good = Png({.width = 9, .height = 6, .colour = kRgb, .depth = 8, .trns = true});
        const qsizetype idat = ChunkAt(good, "IDAT");
        const qsizetype iend = ChunkAt(good, "IEND");
        using S = DecodeStatus;
        QTest::newRow("cut short in IDAT")
            << good.left(idat + 20) << S::NoPicture << QSize() << QByteArray("a chunk is cut short") << true;
        QTest::newRow("no IEND") << good.left(iend) << S::NoPicture << QSize()
                                 << QByteArray("cut short before its end (IEND)") << true;
        // Qt's reader makes up the CRC of an IEND that lacks it; the decoder
        // has always refused such a file as cut short, and still does.
        QTest::newRow("IEND without its CRC") << good.left(good.size() - 4) << S::NoPicture << QSize()
                                              << QByteArray("cut short before its end (IEND)") << false;
        QTest::newRow("bad CRC in IDAT") << WithBadCrc(good, "IDAT") << S::NoPicture << QSize()
                                         << QByteArray("CRC error") << true;
        // The chunk libpng is in when it has made the last row: read whole,
        // or (a megabyte of data past the row) only in part.
        QTest::newRow("bad CRC in the last IDAT")
            << WithBadCrc(good, "IDAT", true) << S::NoPicture << QSize() << QByteArray("IDAT: CRC error") << true;
        QTest::newRow("bad CRC in the last IDAT, read in part")
            << WithBadCrc(Png({.colour = kGrey, .depth = 8, .surplusMegabytes = 1}), "IDAT", true) << S::NoPicture
            << QSize() << QByteArray("IDAT: CRC error") << false;
        QTest::newRow("bad CRC in IHDR") << WithBadCrc(good, "IHDR") << S::NoPicture << QSize()
                                         << QByteArray("CRC error") << true;
        QTest::newRow("not a PNG") << QByteArray("GIF89a").append(good.mid(6)) << S::NoPicture << QSize()
                                   << QByteArray("Not a PNG file") << true;
        QTest::newRow("empty") << QByteArray() << S::NoPicture << QSize() << QByteArray("cut short") << true;
        QTest::newRow("zero width") << Png({.width = 0, .height = 4, .colour = kGrey, .depth = 8}) << S::NoPicture
                                    << QSize() << QByteArray("IHDR") << true;
        QTest::newRow("zero height") << Png({.width = 4, .height = 0, .colour = kRgba, .depth = 8}) << S::NoPicture
                                     << QSize() << QByteArray("IHDR") << true;
        QTest::newRow("bit depth 3") << kSignature + Ihdr(4, 4, 3, kGrey, false) + Chunk("IEND", {}) << S::NoPicture
                                     << QSize() << QByteArray("IHDR") << true;
        QByteArray noPalette = Png({.width = 4, .height = 4, .colour = kPalette, .depth = 8, .paletteSize = 4});
        noPalette.remove(ChunkAt(noPalette, "PLTE"), 12 + 12);
        QTest::newRow("palette without PLTE") << noPalette << S::NoPicture << QSize() << QByteArray("PLTE") << true;
        QTest::newRow("data for half the rows")
            << Png({.width = 8, .height = 8, .colour = kRgb, .depth = 8, .rowsOfData = 4}) << S::NoPicture << QSize()
            << QByteArray("Not enough image data") << true;
        QTest::newRow("data for half the rows, adam7")
            << Png({.width = 8, .height = 8, .colour = kGrey, .depth = 4, .adam7 = true, .rowsOfData = 4})
            << S::NoPicture << QSize() << QByteArray("Not enough image data") << true;
        // Told from IHDR alone: the data holds one row, not a hundred thousand.
        const QByteArray oneRow = Deflated(QByteArray(2, '\0'));
        auto stated = [&](quint32 w, quint32 h) {
            return kSignature + Ihdr(w, h, 1, kGrey, false) + Chunk("IDAT", oneRow) + Chunk("IEND", {});
        };
        QTest::newRow("100000x100000") << stated(100000, 100000) << S::TooLarge << QSize(100000, 100000) << QByteArray()
                                       << false;
        QTest::newRow("one past the side") << stated(8193, 1) << S::TooLarge << QSize(8193, 1) << QByteArray() << false;
        QTest::newRow("past the pixels") << stated(8000, 5001) << S::TooLarge << QSize(8000, 5001) << QByteArray()
                                         << false;
        QTest::newRow("4294967295 wide") << stated(0xffffffffu, 1) << S::TooLarge << QSize(INT_MAX, 1) << QByteArray()
                                         << false;
        QTest::newRow("past the side and cut short")
            << stated(9000, 9000).left(40) << S::TooLarge << QSize(9000, 9000) << QByteArray() << false;
    }

    void refusesBrokenFiles() {
        QFETCH(QByteArray, png);
        QFETCH(DecodeStatus, status);
        QFETCH(QSize, size);
        QFETCH(QByteArray, reason);
        QFETCH(bool, qtRefusesToo);
        const auto [ours, said] = DecodeWatchingStderr(png);
        QCOMPARE(said, QByteArray());
        QCOMPARE(StatusOf(ours), status);
        QVERIFY(PictureOf(ours).isNull());
        if (status == DecodeStatus::TooLarge) QCOMPARE(QSize(SizeOf(ours).width(), SizeOf(ours).height()), size);
        if (status == DecodeStatus::NoPicture) {
            const std::string why = ReasonOf(ours);
            QVERIFY2(why.starts_with("damaged picture: "), why.c_str());
            QVERIFY2(QByteArray::fromStdString(why).contains(reason), why.c_str());
            if (qtRefusesToo) QVERIFY(QImage::fromData(png, "PNG").isNull());
        }
    }

    // The compressed data runs on for megabytes past the last row, gigabytes
    // once inflated, and never ends: a reader that inflated it to its end
    // would meet IEND where libpng wants more data, or the wrong CRC of a
    // chunk of it, and fail.
    void readsNothingPastTheLastRow_data() {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QByteArray>("reference");  // the same picture without the surplus
        const std::pair<const char*, PngShape> shapes[] = {
            {"grey 1x1", {.colour = kGrey, .depth = 8}},
            {"rgba 33x17", {.width = 33, .height = 17, .colour = kRgba, .depth = 8}},
            // Passes without pixels, which libpng skips, at the end of both.
            {"grey 1x1 adam7", {.colour = kGrey, .depth = 8, .adam7 = true}},
            {"palette 4 7x5 adam7",
             {.width = 7, .height = 5, .colour = kPalette, .depth = 4, .adam7 = true, .paletteSize = 16}},
        };
        for (const auto& [name, shape] : shapes) {
            for (bool apart : {false, true}) {
                PngShape bomb = shape;
                bomb.surplusMegabytes = 4;
                bomb.surplusApart = apart;
                QTest::addRow("%s, surplus %s", name, apart ? "in chunks of its own" : "in the last row's chunk")
                    << Png(bomb) << Png(shape);
            }
        }
    }

    void readsNothingPastTheLastRow() {
        QFETCH(QByteArray, png);
        QFETCH(QByteArray, reference);
        const auto [ours, said] = DecodeWatchingStderr(png);
        QCOMPARE(said, QByteArray());
        CompareWithQt(ours, QtReads(reference));
    }

    // A damaged ancillary chunk is dropped with a warning, as Qt drops it:
    // here the tRNS, so the picture reads opaque.
    void dropsAncillaryChunksWithBadCrc_data() {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<bool>("opaque");
        const QByteArray withText = Png({.width = 9,
                                         .height = 6,
                                         .colour = kRgb,
                                         .depth = 8,
                                         .extraChunks = Chunk("tEXt", QByteArray("Title\0x", 7))});
        QTest::newRow("tRNS") << WithBadCrc(Png({.width = 9, .height = 6, .colour = kRgb, .depth = 8, .trns = true}),
                                            "tRNS")
                              << true;
        QTest::newRow("tEXt") << WithBadCrc(withText, "tEXt") << true;
        QTest::newRow("palette tRNS")
            << WithBadCrc(
                   Png({.width = 9, .height = 6, .colour = kPalette, .depth = 4, .paletteSize = 16, .alphaEntries = 3}),
                   "tRNS")
            << true;
    }

    void dropsAncillaryChunksWithBadCrc() {
        QFETCH(QByteArray, png);
        QFETCH(bool, opaque);
        const auto [ours, said] = DecodeWatchingStderr(png);
        QCOMPARE(said, QByteArray());
        CompareWithQt(ours, QtReads(png));
        QCOMPARE(PictureOf(ours).opaque, opaque);
    }
    // Where Pillow reads pixels otherwise than Qt, as the FX data builder
    // sees them: the pixels written out by hand.
    void readsAsPillowWhereAsked_data() {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QList<quint32>>("pixels");
        const QByteArray twoEntries("\x10\x20\x30\xff\xff\xff", 6);
        QTest::newRow("indices past the palette are greys")
            << OneRowPng(4, kPalette, 8, QByteArray("\x00\x01\x02\xc8", 4), twoEntries, QByteArray("\x00", 1))
            << QList<quint32>{0x00102030u, 0xffffffffu, 0xff020202u, 0xffc8c8c8u};
        QTest::newRow("a 1-bit palette lacking white")
            << OneRowPng(2, kPalette, 1, QByteArray("\x40", 1), QByteArray("\x10\x20\x30", 3))
            << QList<quint32>{0xff102030u, 0xff010101u};
        QTest::newRow("16-bit grey clipped at 255")
            << OneRowPng(4, kGrey, 16, Samples16({100, 255, 256, 65535}))
            << QList<quint32>{0xff646464u, 0xffffffffu, 0xffffffffu, 0xffffffffu};
        // The tRNS level compared after clipping: 300 is no pixel's, 255 every one's from 255 up.
        QTest::newRow("16-bit grey with tRNS past 255")
            << OneRowPng(2, kGrey, 16, Samples16({100, 300}), {}, Samples16({300}))
            << QList<quint32>{0xff646464u, 0xffffffffu};
        QTest::newRow("16-bit grey with tRNS 255")
            << OneRowPng(3, kGrey, 16, Samples16({100, 255, 1000}), {}, Samples16({255}))
            << QList<quint32>{0xff646464u, 0x00ffffffu, 0x00ffffffu};
        QTest::newRow("16-bit RGB by the high byte")
            << OneRowPng(2, kRgb, 16, Samples16({0, 16600, 0xffff, 16700, 0x80ff, 0}))
            << QList<quint32>{0xff0040ffu, 0xff418000u};
        QTest::newRow("16-bit grey and alpha by the high byte")
            << OneRowPng(2, kGreyAlpha, 16, Samples16({16600, 16600, 16700, 0xffff}))
            << QList<quint32>{0x40404040u, 0xff414141u};
        QTest::newRow("16-bit RGBA by the high byte")
            << OneRowPng(1, kRgba, 16, Samples16({0x1280, 0x34ff, 0x5601, 0x4180})) << QList<quint32>{0x41123456u};
    }

    void readsAsPillowWhereAsked() {
        QFETCH(QByteArray, png);
        QFETCH(QList<quint32>, pixels);
        const DecodeResult ours = dw::DecodePngPicture(std::span(png.constData(), static_cast<std::size_t>(png.size())),
                                                       kMaxSide, kMaxPixels, dw::PixelReading::Pillow);
        QCOMPARE(StatusOf(ours), DecodeStatus::Ok);
        QList<quint32> read;
        for (int x = 0; x < PictureOf(ours).width; ++x) read.push_back(PictureOf(ours).at(x, 0));
        QCOMPARE(read, pixels);
    }
};

QTEST_GUILESS_MAIN(PngPictureTest)
#include "test_png_picture.moc"
