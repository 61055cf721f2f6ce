// IFF ILBM and PBM files as paint programs wrote them, laid out here from
// the format's description (chunks, bit planes, ByteRun1), read through the
// decoder's entry.
#include <QTest>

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

using Grid = QList<QList<int>>;  // values, top row first

// Appends the low `bytes` bytes of `value`, highest first, since IFF numbers are big-endian: 19 in
// two bytes gives 00 13. Bits above that width are dropped, so a 2-byte field holds at most 65535.
void PutBe(QByteArray& out, quint32 value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// The length field counts the data alone. Data of odd length gets a zero byte after it that the
// length leaves out: "odd" is stored with length 3 but takes 4 bytes. A reader that ignores the
// padding would look for the next chunk one byte too early. `id` must have four characters, as
// four are read from it.
QByteArray Chunk(const char* id, const QByteArray& data) {
    QByteArray out(id, 4);
    PutBe(out, static_cast<quint32>(data.size()), 4);
    out += data;
    if (data.size() % 2 != 0) out += '\0';
    return out;
}

// The FORM length covers the four-byte type as well as the chunks, hence the 4 added. The type is
// read as exactly four characters, which is why the callers pass "PBM " with its trailing space.
QByteArray Form(const char* type, const QByteArray& chunks) {
    QByteArray out("FORM");
    PutBe(out, static_cast<quint32>(4 + chunks.size()), 4);
    return out + QByteArray(type, 4) + chunks;
}

// Builds the 20-byte header. In the cases below, `masking` is 0 for none, 1 for a mask plane, 2
// for a transparent colour and 3 for the lasso; `compression` is 0 for plain rows and 1 for
// ByteRun1. `transparent` matters only with masking 2 or 3. Nothing is checked against the body,
// so a test can state sizes the body does not have.
QByteArray Bmhd(int width, int height, int planes, int masking, int compression, int transparent = 0) {
    QByteArray out;
    PutBe(out, static_cast<quint32>(width), 2);
    PutBe(out, static_cast<quint32>(height), 2);
    PutBe(out, 0, 4);  // x, y
    out += static_cast<char>(planes);
    out += static_cast<char>(masking);
    out += static_cast<char>(compression);
    // The unused byte keeps the two-byte fields after it at their offsets. It has to be a char:
    // appending the string "\0" would add nothing.
    out += '\0';
    PutBe(out, static_cast<quint32>(transparent), 2);
    out += "\x0a\x0b";  // aspect
    PutBe(out, static_cast<quint32>(width), 2);
    PutBe(out, static_cast<quint32>(height), 2);
    return Chunk("BMHD", out);
}

// Three bytes a colour with no count, so the chunk's length alone tells how many entries there
// are: 4 colours make 12 bytes. Alpha is not stored.
QByteArray Cmap(const QList<QRgb>& colours) {
    QByteArray out;
    for (QRgb c : colours) {
        out += static_cast<char>(qRed(c));
        out += static_cast<char>(qGreen(c));
        out += static_cast<char>(qBlue(c));
    }
    return Chunk("CMAP", out);
}

// The display modes as one 32-bit value. The cases below pass 0x80 for Extra Half-Brite and 0x800
// for HAM.
QByteArray Camg(quint32 modes) {
    QByteArray out;
    PutBe(out, modes, 4);
    return Chunk("CAMG", out);
}

// One bit plane's row: ceil(w/16)*2 bytes, the leftmost pixel in the top bit.
QByteArray PlaneRow(const QList<int>& row, int plane) {
    // 19 pixels give (19 + 15) / 16 * 2 = 4 bytes; the 13 bits past the last pixel stay zero.
    QByteArray out(static_cast<qsizetype>((row.size() + 15) / 16 * 2), '\0');
    // Pixel 9 lands in byte 1 under the mask 0x80 >> 1 = 0x40. Bits of a value above the planes
    // that are written are simply never asked for.
    for (qsizetype x = 0; x < row.size(); ++x)
        if ((row[x] >> plane) & 1) out[x / 8] = static_cast<char>(out[x / 8] | (0x80 >> (x % 8)));
    return out;
}

// ByteRun1 the simple way: a repeat for runs of 3 or more, literals between.
QByteArray ByteRun1(const QByteArray& row) {
    QByteArray out;
    qsizetype i = 0;
    while (i < row.size()) {
        qsizetype run = 1;
        while (i + run < row.size() && run < 128 && row[i + run] == row[i]) ++run;
        // Two equal bytes cost as much as a repeat, so they stay in the literal. For 5 5 7 7 7 the
        // output is 01 05 05, then fe 07.
        if (run >= 3) {
            // A repeat of n is stored as 1 - n in a signed byte: 3 gives -2 (0xfe) and the limit
            // of 128 gives -127 (0x81). So -128, which has a meaning of its own, is never written
            // here.
            out += static_cast<char>(1 - run);
            out += row[i];
            i += run;
            continue;
        }
        // The first byte is already known not to start a run of three, so the literal takes it
        // unseen and then grows until three equal bytes lie ahead, the row ends or it holds 128
        // bytes.
        qsizetype literal = 1;
        while (i + literal < row.size() && literal < 128 &&
               !(i + literal + 2 < row.size() && row[i + literal] == row[i + literal + 1] &&
                 row[i + literal] == row[i + literal + 2]))
            ++literal;
        // A literal of n bytes is stored as n - 1, so 0 to 127 mean 1 to 128 bytes.
        out += static_cast<char>(literal - 1);
        out += row.mid(i, literal);
        i += literal;
    }
    return out;
}

// Every row's planes (plane 0 first), then the mask row when given.
QByteArray PlanarBody(const Grid& grid, int planes, bool compressed, const Grid& mask = {}) {
    // Each plane's row is packed by itself, so no run crosses from one plane or row into the next.
    // A mask, when given, needs at least as many rows as the grid.
    QByteArray out;
    for (qsizetype y = 0; y < grid.size(); ++y) {
        for (int p = 0; p < planes; ++p) {
            const QByteArray row = PlaneRow(grid[y], p);
            out += compressed ? ByteRun1(row) : row;
        }
        if (!mask.isEmpty()) {
            // Only bit 0 of a mask value is written, so the mask must hold 0 and 1: a 2 would come
            // out as transparent.
            const QByteArray row = PlaneRow(mask[y], 0);
            out += compressed ? ByteRun1(row) : row;
        }
    }
    return Chunk("BODY", out);
}

// `rowLength` is the stored length of a row and may exceed the picture's width, with zeros filling
// the rest. It must not be smaller, because the values are written into a row of that length.
QByteArray ChunkyBody(const Grid& grid, qsizetype rowLength, bool compressed) {
    QByteArray out;
    for (const QList<int>& values : grid) {
        QByteArray row(rowLength, '\0');
        for (qsizetype x = 0; x < values.size(); ++x) row[x] = static_cast<char>(values[x]);
        out += compressed ? ByteRun1(row) : row;
    }
    return Chunk("BODY", out);
}

// Makes the expected image straight from the grid, without going through planes or compression, so
// a mistake in the body builders cannot hide in it. The grid must have at least one row, and all
// its rows the length of the first. ARGB32 keeps the alpha that `colour` returns.
QImage Picture(const Grid& grid, const std::function<QRgb(int)>& colour) {
    QImage image(static_cast<int>(grid[0].size()), static_cast<int>(grid.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, colour(grid[y][x]));
    return image;
}

// Sixteen entries, one for each value of 4 planes. The first two are black and white for the
// one-plane case, and entry 7 is the one the transparent-colour cases clear.
const QList<QRgb> kPalette{qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(255, 0, 0),     qRgb(0, 255, 0),
                           qRgb(0, 0, 255),     qRgb(255, 255, 0),   qRgb(0, 255, 255),   qRgb(255, 0, 255),
                           qRgb(10, 20, 30),    qRgb(40, 50, 60),    qRgb(70, 80, 90),    qRgb(100, 110, 120),
                           qRgb(130, 140, 150), qRgb(160, 170, 180), qRgb(190, 200, 210), qRgb(220, 230, 240)};

// 19 wide (past one 16-pixel word, not even), 3 high, values 0 to 15.
Grid Indices(int modulo = 16) {
    Grid grid;
    for (int y = 0; y < 3; ++y) {
        QList<int> row;
        // As 5 and 16 share no factor, 16 neighbouring pixels take all 16 values: the top row
        // starts 0, 5, 10, 15, 4. With modulo 2 the pixels alternate 0 and 1, and the middle row
        // starts with 1.
        for (int x = 0; x < 19; ++x) row << ((x * 5 + y * 3) % modulo);
        grid << row;
    }
    return grid;
}

QRgb Palette(int i) { return kPalette[i]; }

}  // namespace

// Each case is a file put together from the builders above, paired with the image worked out from
// the same grid, or with the status and size of its refusal. The `_data` slots only build the
// rows; the slots of the same name without the suffix decode and compare one row at a time.
class IffPictureTest : public QObject {
    Q_OBJECT

    dw::test::PictureFolder folder_;

    // Goes through a real file, so the cases take the same path by name as any other picture given
    // to DecodeFile.
    DecodeResult Decode(const QByteArray& bytes) {
        return dw::test::DecodeFile(folder_.writeFile("picture.iff", bytes));
    }

private slots:
    // QtTest runs this first and skips the other tests if it fails, so none of them tries to write
    // into a folder that was not made.
    void initTestCase() { QVERIFY(folder_.dir.isValid()); }

    void decodes_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QImage>("expected");
        const Grid grid = Indices();
        const Grid two = Indices(2);
        const QImage indexed = Picture(grid, Palette);
        // The plain body is 3 rows of 4 planes of 4 bytes, 48 bytes in all. The next case holds
        // the same pixels packed, so both must give the same image.
        QTest::newRow("ilbm, 4 planes, uncompressed")
            << Form("ILBM", Bmhd(19, 3, 4, 0, 0) + Cmap(kPalette) + PlanarBody(grid, 4, false)) << indexed;
        QTest::newRow("ilbm, 4 planes, ByteRun1")
            << Form("ILBM", Bmhd(19, 3, 4, 0, 1) + Cmap(kPalette) + PlanarBody(grid, 4, true)) << indexed;
        QTest::newRow("ilbm, 1 plane") << Form("ILBM", Bmhd(19, 3, 1, 0, 1) + Cmap(kPalette.mid(0, 2)) +
                                                           PlanarBody(two, 1, true))
                                       << Picture(two, Palette);
        // Unknown chunks, one of odd length, are skipped wherever they are.
        QTest::newRow("unknown chunks skipped")
            << Form("ILBM", Chunk("ANNO", "odd") + Bmhd(19, 3, 4, 0, 1) + Chunk("GRAB", "1234") + Cmap(kPalette) +
                                Chunk("DPPS", QByteArray(7, 'x')) + PlanarBody(grid, 4, true))
            << indexed;
        // Fewer entries than 2^planes: the rest are black.
        QTest::newRow("short CMAP") << Form("ILBM", Bmhd(19, 3, 4, 0, 0) + Cmap(kPalette.mid(0, 4)) +
                                                        PlanarBody(grid, 4, false))
                                    << Picture(grid, [](int i) { return i < 4 ? kPalette[i] : qRgb(0, 0, 0); });
        // Old files keep 4-bit values in the high nibble: white stays white.
        QTest::newRow("4-bit CMAP") << Form("ILBM", Bmhd(19, 3, 1, 0, 0) +
                                                        Cmap({qRgb(0, 0, 0xf0), qRgb(0xf0, 0xf0, 0xf0)}) +
                                                        PlanarBody(two, 1, false))
                                    << Picture(two,
                                               [](int i) { return i == 0 ? qRgb(0, 0, 255) : qRgb(255, 255, 255); });
        // Without a palette, value i of 4 planes becomes the grey i * 17, so that 15 reaches full
        // white at 255.
        QTest::newRow("no CMAP: grey levels") << Form("ILBM", Bmhd(19, 3, 4, 0, 1) + PlanarBody(grid, 4, true))
                                              << Picture(grid, [](int i) { return qRgb(i * 17, i * 17, i * 17); });
        // A mask plane after each row's planes: 1 opaque, 0 transparent.
        Grid mask = Indices(3);
        // Indices(3) also yields 2, whose bit 0 is clear. Folding it to 1 makes the plane that is
        // written agree with the expected alpha below.
        for (auto& row : mask)
            for (int& v : row) v = v == 0 ? 0 : 1;
        // Only the alpha is cleared. The colour under a transparent pixel is expected to survive,
        // and the comparison checks it too.
        QImage masked = indexed;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 19; ++x)
                if (mask[y][x] == 0) masked.setPixel(x, y, masked.pixel(x, y) & 0x00ffffffu);
        QTest::newRow("mask plane") << Form("ILBM",
                                            Bmhd(19, 3, 4, 1, 1) + Cmap(kPalette) + PlanarBody(grid, 4, true, mask))
                                    << masked;
        // Entry 7 is magenta, so the expected pixel is 0x00ff00ff: fully transparent with its
        // colour kept.
        const auto clearSeven = [](int i) { return i == 7 ? kPalette[7] & 0x00ffffffu : kPalette[i]; };
        QTest::newRow("transparent colour")
            << Form("ILBM", Bmhd(19, 3, 4, 2, 1, 7) + Cmap(kPalette) + PlanarBody(grid, 4, true))
            << Picture(grid, clearSeven);
        QTest::newRow("lasso, as a transparent colour")
            << Form("ILBM", Bmhd(19, 3, 4, 3, 0, 7) + Cmap(kPalette) + PlanarBody(grid, 4, false))
            << Picture(grid, clearSeven);
        // 24 planes: red in planes 0-7, green 8-15, blue 16-23; 32 with alpha.
        Grid deep;
        // Each value packs the four channels with red in the lowest byte, matching the plane
        // order. The largest are 234, 158, 255 and 108, so no channel spills into the next, and
        // the alpha stays below 128, which keeps the int positive.
        for (int y = 0; y < 3; ++y) {
            QList<int> row;
            for (int x = 0; x < 19; ++x) row << (x * 13 | (y * 70 + x) << 8 | (255 - x * 9) << 16 | (x * 6) << 24);
            deep << row;
        }
        // The same grid serves both deep cases: with 24 planes the alpha bits are never written,
        // and the result must be opaque.
        QTest::newRow("24 planes") << Form("ILBM", Bmhd(19, 3, 24, 0, 1) + PlanarBody(deep, 24, true))
                                   << Picture(deep,
                                              [](int v) { return qRgb(v & 0xff, v >> 8 & 0xff, v >> 16 & 0xff); });
        QTest::newRow("32 planes") << Form("ILBM", Bmhd(19, 3, 32, 0, 0) + PlanarBody(deep, 32, false))
                                   << Picture(deep, [](int v) {
                                          return qRgba(v & 0xff, v >> 8 & 0xff, v >> 16 & 0xff, v >> 24 & 0xff);
                                      });
        // Extra Half-Brite: entries 32 to 63 are 0 to 31 at half brightness.
        QList<QRgb> ehbPalette;
        // Red rises while green falls, so swapped channels would show, and the odd green values
        // test how halves are rounded.
        for (int i = 0; i < 32; ++i) ehbPalette << qRgb(i * 8, 255 - i * 8, (i * 37) % 256);
        Grid ehb;
        for (int y = 0; y < 3; ++y) {
            QList<int> row;
            for (int x = 0; x < 19; ++x) row << (x * 7 + y * 11) % 64;
            ehb << row;
        }
        QTest::newRow("extra half-brite")
            << Form("ILBM", Bmhd(19, 3, 6, 0, 1) + Cmap(ehbPalette) + Camg(0x80) + PlanarBody(ehb, 6, true))
            << Picture(ehb, [ehbPalette](int i) {
                   // Value 40 refers to entry 8, which is (64, 191, 40), and becomes (32, 95, 20):
                   // halves are rounded down.
                   const QRgb c = ehbPalette[i % 32];
                   return i < 32 ? c : qRgb(qRed(c) / 2, qGreen(c) / 2, qBlue(c) / 2);
               });
        // HAM6: 00 palette, 01 blue, 10 red, 11 green; each row starts from entry 0.
        const Grid ham6{{0x11, 0x2f, 0x35, 0x18, 0x03}, {0x1a, 0x0f, 0x27, 0x3c, 0x00}};
        QList<QRgb> hamPalette;
        // Sixteen entries suffice for six planes, because the top two bits of a value choose the
        // operation and only the low four are data.
        for (int i = 0; i < 16; ++i) hamPalette << qRgb(i * 16, 100, 200 - i * 10);
        QTest::newRow("ham6") << Form("ILBM",
                                      Bmhd(5, 2, 6, 0, 1) + Cmap(hamPalette) + Camg(0x800) + PlanarBody(ham6, 6, true))
                              << [&] {
                                     QImage image(5, 2, QImage::Format_ARGB32);
                                     const QRgb p0 = hamPalette[0];
                                     // Four data bits fill a channel by repeating themselves: 1
                                     // becomes 0x11 and 15 becomes 0xff. The other two channels
                                     // come from the pixel to the left, or from entry 0 at the
                                     // start of a row, so each colour here is built from the one
                                     // before.
                                     const QRgb a = qRgb(qRed(p0), qGreen(p0), 0x11);  // blue 1
                                     const QRgb b = qRgb(0xff, qGreen(a), qBlue(a));   // red 15
                                     const QRgb c = qRgb(qRed(b), 0x55, qBlue(b));     // green 5
                                     const QRgb d = qRgb(qRed(c), qGreen(c), 0x88);    // blue 8
                                     const QRgb e = hamPalette[3];
                                     // If the colour were carried over from the row above, red
                                     // would be 48, from entry 3, instead of 0.
                                     const QRgb f = qRgb(qRed(p0), qGreen(p0), 0xaa);  // row starts from entry 0
                                     const QRgb g = hamPalette[15];
                                     const QRgb h = qRgb(0x77, qGreen(g), qBlue(g));
                                     const QRgb i = qRgb(qRed(h), 0xcc, qBlue(h));
                                     const QRgb j = hamPalette[0];
                                     const QRgb pixels[] = {a, b, c, d, e, f, g, h, i, j};
                                     for (int k = 0; k < 10; ++k) image.setPixel(k % 5, k / 5, pixels[k]);
                                     return image;
                                 }();
        // HAM8: six data bits, the channel's top six.
        const Grid ham8{{0x40 | 0x3f, 0x80 | 0x01, 0xc0 | 0x20, 0x05}};
        // Six data bits can name 64 entries. Entry 0 is black, which is why the first pixel below
        // has zero red and green.
        QList<QRgb> bigPalette;
        for (int i = 0; i < 64; ++i) bigPalette << qRgb(i, i * 2, i * 3);
        QTest::newRow("ham8") << Form("ILBM",
                                      Bmhd(4, 1, 8, 0, 0) + Cmap(bigPalette) + Camg(0x800) + PlanarBody(ham8, 8, false))
                              << [&] {
                                     QImage image(4, 1, QImage::Format_ARGB32);
                                     // The six bits go to the top of the channel and their own top
                                     // two bits fill the bottom. Blue 63 gives 252 + 3 = 0xff, red
                                     // 1 gives 4 + 0 = 0x04, and green 32 gives 128 + 2 = 0x82.
                                     const QRgb a = qRgb(0, 0, 0xff);
                                     const QRgb b = qRgb(0x04, 0, 0xff);
                                     const QRgb c = qRgb(0x04, 0x82, 0xff);
                                     for (int k = 0; k < 3; ++k) image.setPixel(k, 0, QList<QRgb>{a, b, c}[k]);
                                     // The last value, 0x05, has the palette operation, so the
                                     // pixel is entry 5 and nothing of the held colour remains.
                                     image.setPixel(3, 0, bigPalette[5]);
                                     return image;
                                 }();

        // PBM: chunky, one byte a pixel, rows padded to an even length.
        const QImage chunky = Picture(grid, Palette);
        // The 19 pixels of a row take 20 bytes, and the padding byte must not show up as a pixel
        // of the next row.
        QTest::newRow("pbm, padded rows")
            << Form("PBM ", Bmhd(19, 3, 8, 0, 0) + Cmap(kPalette) + ChunkyBody(grid, 20, false)) << chunky;
        QTest::newRow("pbm, ByteRun1") << Form("PBM ",
                                               Bmhd(19, 3, 8, 0, 1) + Cmap(kPalette) + ChunkyBody(grid, 20, true))
                                       << chunky;
        // Writers that disagreed: the body's size tells the row length.
        QTest::newRow("pbm, unpadded rows")
            << Form("PBM ", Bmhd(19, 3, 8, 0, 0) + Cmap(kPalette) + ChunkyBody(grid, 19, false)) << chunky;
        // The body holds 96 bytes for 3 rows, which gives 32 bytes a row where the width alone
        // would suggest 20.
        QTest::newRow("pbm, rows of 32") << Form("PBM ",
                                                 Bmhd(19, 3, 8, 0, 0) + Cmap(kPalette) + ChunkyBody(grid, 32, false))
                                         << chunky;
        QTest::newRow("pbm, transparent colour")
            << Form("PBM ", Bmhd(19, 3, 8, 2, 1, 7) + Cmap(kPalette) + ChunkyBody(grid, 20, true))
            << Picture(grid, clearSeven);
        // A repeat run past the row's end is cut at the row; -128 does nothing.
        QByteArray lenient;
        for (int y = 0; y < 2; ++y) lenient += QByteArray("\x80\xf9\x02", 3);  // -128, then 8 times 2 over 4 bytes
        // The stream is written by hand because ByteRun1 above produces neither -128 nor a run
        // longer than its row.
        QTest::newRow("runs past the row, and -128")
            << Form("PBM ", Bmhd(4, 2, 8, 0, 1) + Cmap(kPalette) + Chunk("BODY", lenient))
            << Picture({{2, 2, 2, 2}, {2, 2, 2, 2}}, Palette);
    }

    void decodes() {
        QFETCH(QByteArray, file);
        QFETCH(QImage, expected);
        const DecodeResult decoded = Decode(file);
        QCOMPARE(StatusOf(decoded), DecodeStatus::Ok);
        // The size is compared before the pixels: a mismatch ends the test here, so the loop never
        // asks for a pixel outside the decoded image.
        QCOMPARE(dw::ToQSize(SizeOf(decoded)), expected.size());
        // Comparing pixel by pixel leaves the decoder free to choose its image format, and a
        // failure names the place and both colours in hex, alpha included.
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                QVERIFY2(dw::test::ImageOf(decoded).pixel(x, y) == expected.pixel(x, y),
                         qPrintable(QString("pixel %1,%2: %3, expected %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(dw::test::ImageOf(decoded).pixel(x, y), 8, 16)
                                        .arg(expected.pixel(x, y), 8, 16)));
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<DecodeStatus>("status");
        QTest::addColumn<QSize>("size");
        const Grid grid = Indices();
        const QByteArray body = PlanarBody(grid, 4, true);
        // Only the tail of the chunk is cut off. Its length field still states the full size, so
        // the body promises more than the file holds.
        QTest::newRow("body ends early") << Form("ILBM",
                                                 Bmhd(19, 3, 4, 0, 1) + Cmap(kPalette) + body.left(body.size() - 6))
                                         << DecodeStatus::NoPicture << QSize();
        // The chunks are those of a readable picture, as a missing CMAP is allowed. Their order
        // alone causes the refusal.
        QTest::newRow("BODY before BMHD")
            << Form("ILBM", PlanarBody(grid, 4, false) + Bmhd(19, 3, 4, 0, 0)) << DecodeStatus::NoPicture << QSize();
        QTest::newRow("no BODY") << Form("ILBM", Bmhd(19, 3, 4, 0, 0) + Cmap(kPalette)) << DecodeStatus::NoPicture
                                 << QSize();
        // The body is valid ByteRun1, so the compression value 2 in the header is the only thing
        // to object to.
        QTest::newRow("unknown compression")
            << Form("ILBM", Bmhd(19, 3, 4, 0, 2) + body) << DecodeStatus::NoPicture << QSize();
        // The size is checked from BMHD, before the body is looked at.
        QTest::newRow("9000 wide") << Form("ILBM", Bmhd(9000, 2, 1, 0, 1) + Chunk("BODY", "x"))
                                   << DecodeStatus::TooLarge << QSize(9000, 2);
        // There is no BODY at all, yet the answer is still too large and not damaged, which shows
        // that the size is judged first.
        QTest::newRow("65535 square") << Form("PBM ", Bmhd(65535, 65535, 8, 0, 1)) << DecodeStatus::TooLarge
                                      << QSize(65535, 65535);
    }

    void refused() {
        QFETCH(QByteArray, file);
        QFETCH(DecodeStatus, status);
        QFETCH(QSize, size);
        const DecodeResult decoded = Decode(file);
        QCOMPARE(StatusOf(decoded), status);
        // Only a damaged picture has its reason checked, and only the common prefix, so the
        // wording after it may change without breaking these cases.
        if (status == DecodeStatus::NoPicture) QVERIFY(ReasonOf(decoded).starts_with("damaged picture: "));
        // A picture that is too large still reports the size its header claims, while a damaged
        // one must report none.
        QCOMPARE(dw::ToQSize(SizeOf(decoded)), size);
        QVERIFY(dw::test::ImageOf(decoded).isNull());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it,
// or its slots would not link.
QTEST_MAIN(IffPictureTest)
#include "test_iff_picture.moc"
