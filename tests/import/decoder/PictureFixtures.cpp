/*
 * Builds picture files in memory for the decoder tests and reads the decoder's answers. Small
 * helpers append numbers in either byte order, and on them rest the builders, which write each
 * format's header and pixels by hand or wrap what Qt's own writers produce. A second group writes
 * only the start of a file, with any stated size and no pixel rows behind it. Further helpers make
 * a zlib stream with far more data than its picture needs and PNG chunks with wrong checksums. The
 * functions at the end turn a decode result, good or failed, into plain values for comparison.
 */
#include "import/decoder/PictureFixtures.h"

#include <zlib.h>

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "import/QtPicture.h"

namespace dw::test {
namespace {

// Both sides are odd, so formats that pad their rows really do so: 13 pixels become 14 bytes in
// PCX and 39 bytes become 40 in Sun raster. Changing them needs care, since the colour formulas
// below stay within 0 to 255 only for these sizes.
constexpr int kWidth = 13;
constexpr int kHeight = 7;

// Keeps the low 8 bits only, so larger or negative values wrap: 256 becomes 0 and -1 becomes 0xFF.
// The wider writers rely on this to pick out their bytes.
void PutU8(QByteArray& out, long long value) { out.append(static_cast<char>(value & 0xff)); }

void PutU16Le(QByteArray& out, long long value) {
    PutU8(out, value);
    PutU8(out, value >> 8);
}

void PutU32Le(QByteArray& out, long long value) {
    PutU16Le(out, value);
    PutU16Le(out, value >> 16);
}

void PutU16Be(QByteArray& out, long long value) {
    PutU8(out, value >> 8);
    PutU8(out, value);
}

void PutU32Be(QByteArray& out, long long value) {
    PutU16Be(out, value >> 16);
    PutU16Be(out, value);
}

// The CRC-32 that PNG, MNG and JNG chunks carry. The table is built on the first call and holds
// the effect of each byte value; the start value of all ones and the final inversion are part of
// the standard and must both stay.
quint32 Crc32(const QByteArray& bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) crc = table[(crc ^ static_cast<quint8>(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// One known format for the builders: straight, not premultiplied, alpha and 32 bits a pixel, which
// TgaRle relies on when it reads whole scan lines as QRgb.
QImage Argb(const QImage& picture) { return picture.convertToFormat(QImage::Format_ARGB32); }

// The IHDR, IDAT and IEND chunks of a PNG written by Qt (its other chunks
// dropped), without the signature.
QByteArray PngCoreChunks(const QImage& picture) {
    const QByteArray png = QtWritten(picture.convertToFormat(QImage::Format_RGB32), "png");
    QByteArray chunks;
    // The PNG signature is 8 bytes. After it each chunk is a 4-byte length, a 4-byte type, the
    // data and a 4-byte CRC, so 12 bytes more than its length says.
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        const qsizetype whole = 12 + static_cast<qsizetype>(length);
        // Chunks are copied whole, CRC included, so nothing has to be computed again. If Qt wrote
        // nothing, the loop does not run and the result is empty.
        if (type == "IHDR" || type == "IDAT" || type == "IEND") chunks += png.mid(at, whole);
        at += whole;
    }
    return chunks;
}

// PCX and CUT both pack a row as runs; PCX marks a run by its two top bits.
void PutPcxRow(QByteArray& out, const QByteArray& row) {
    qsizetype x = 0;
    while (x < row.size()) {
        // A run stops at 63 because the count has only the six bits below the mark.
        qsizetype run = 1;
        while (x + run < row.size() && run < 63 && row[x + run] == row[x]) ++run;
        const int value = static_cast<quint8>(row[x]);
        // A value of 0xC0 or more looks like a count byte, so it needs one in front even when it
        // stands alone: a single 0xC8 is written C1 C8. A single 0x20 is written as it is.
        if (run > 1 || value >= 0xc0) PutU8(out, 0xc0 | static_cast<int>(run));
        PutU8(out, value);
        x += run;
    }
}

// Splits `count` items into runs of one repeated item (2 to 128 of it)
// and literal stretches (up to 128) that stop where a run starts, as TGA's
// and PackBits' run-length codes both do. `same(a, b)` compares two items.
template <typename Same, typename Run, typename Literal>
void SplitRuns(qsizetype count, Same same, Run run, Literal literal) {
    qsizetype x = 0;
    while (x < count) {
        qsizetype length = 1;
        while (x + length < count && length < 128 && same(x + length, x)) ++length;
        // Each item is handed over exactly once and in order. For a, b, b, c the calls are a
        // literal of 1, a run of 2 and a literal of 1; 300 equal items come as runs of 128, 128
        // and 44.
        if (length > 1) {
            run(x, length);
        } else {
            // Looks one pair ahead, so the stretch ends just before two equal items and leaves
            // both to the next run. At the last item there is no pair, and it joins the stretch.
            while (x + length < count && length < 128 && !(x + length + 1 < count && same(x + length + 1, x + length)))
                ++length;
            literal(x, length);
        }
        x += length;
    }
}

// PackBits: a count byte n below 128 before n + 1 literal bytes, 257 - n
// before a byte repeated n times.
QByteArray PackBits(const QByteArray& row) {
    QByteArray out;
    SplitRuns(
        row.size(), [&](qsizetype a, qsizetype b) { return row[a] == row[b]; },
        [&](qsizetype at, qsizetype length) {
            // Run lengths of 2 to 128 give the bytes 255 down to 129, and literals give 0 to 127,
            // so 128, which PackBits keeps as no operation, is never written. AA AA AA BB becomes
            // FE AA 00 BB.
            PutU8(out, 257 - length);
            out.append(row[at]);
        },
        [&](qsizetype at, qsizetype length) {
            PutU8(out, length - 1);
            out += row.mid(at, length);
        });
    return out;
}

float SrgbToLinear(int value) {
    const float v = static_cast<float>(value) / 255.0f;
    // The standard sRGB curve: a straight line near black and a power above it. Level 10 (0.0392)
    // is still on the line, level 11 (0.0431) is on the curve.
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

void PutRgbe(QByteArray& out, float r, float g, float b) {
    const float largest = std::max({r, g, b});
    // Black has no exponent, and the division below would be by zero. Four zero bytes are how the
    // format writes it.
    if (largest < 1e-32f) {
        out.append(4, '\0');
        return;
    }
    int exponent = 0;
    // frexp gives a fraction from 0.5 up to 1 and a power of two, so the scale is 256 divided by
    // that power and the largest channel lands between 128 and 255. For 1.0, 0.5 and 0.25 the
    // exponent is 1 and the scale 128, which gives the bytes 128, 64, 32 and 129.
    const float scale = std::frexp(largest, &exponent) * 256.0f / largest;
    PutU8(out, static_cast<int>(r * scale));
    PutU8(out, static_cast<int>(g * scale));
    PutU8(out, static_cast<int>(b * scale));
    PutU8(out, exponent + 128);
}

}  // namespace

QImage ColourPicture() {
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
    // Red changes only with x and green only with y, so all 91 colours differ and a swapped,
    // mirrored or shifted pixel shows. They also fit the 128 entries of GifFile.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) picture.setPixel(x, y, qRgb(30 + x * 15, 40 + y * 30, 200 - x * 8 - y * 10));
    return picture;
}

QImage GreyPicture() {
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Row 0 is one flat grey, which gives the run-length formats a run across the whole
            // width. The other rows rise by 12 a pixel and end at 254 in the last corner.
            const int grey = y == 0 ? 90 : 20 + x * 12 + y * 15;
            picture.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return picture;
}

QImage BandedPicture() {
    QImage picture = ColourPicture();
    // The top three rows are one half-transparent colour: a long run for the packed formats and an
    // alpha that a decoder has to keep or drop.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < kWidth; ++x) picture.setPixel(x, y, qRgba(10, 200, 30, 128));
    return picture;
}

QImage MonoPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, (x * 3 + y * 5) % 7 < 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return picture;
}

QImage PlainPicture(int width, int height, QRgb colour) {
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Returns empty bytes when Qt cannot write the format, for example when its plugin is not
// installed, so a caller can tell that from a file.
QByteArray QtWritten(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (QByteArray(format) == "jpeg" || QByteArray(format) == "webp") writer.setQuality(100);  // webp: lossless
    QImage source = picture;
    if (QByteArray(format) == "pgm") source = picture.convertToFormat(QImage::Format_Grayscale8);
    if (QByteArray(format) == "pbm" || QByteArray(format) == "xbm")
        source = picture.convertToFormat(QImage::Format_Mono);
    if (QByteArray(format) == "xbm") {
        // Made bit by bit: a converted 1-bit picture leaves its padding bits
        // unset, which the writer reads.
        source = QImage(picture.size(), QImage::Format_MonoLSB);
        // Index 0 is white and index 1 is black. On a 1-bit image setPixel takes such an index,
        // not a colour.
        source.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        source.fill(0);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) source.setPixel(x, y, qGray(picture.pixel(x, y)) < 128 ? 1 : 0);
    }
    if (!writer.write(source)) return {};
    return bytes;
}

QByteArray ProgressiveJpeg(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(100);
    if (!writer.write(picture)) return {};
    return bytes;
}

// The length counts only the data, while the CRC covers the type and the data. The type is exactly
// four characters and needs no end mark.
QByteArray PngChunk(const char type[4], const QByteArray& data) {
    QByteArray typed(type, 4);
    typed += data;
    QByteArray chunk;
    PutU32Be(chunk, static_cast<quint32>(data.size()));
    chunk += typed;
    PutU32Be(chunk, Crc32(typed));
    return chunk;
}

QByteArray GifFile(const QList<QImage>& frames, const QList<int>& delays) {
    // One palette serves all frames, in the order in which the colours first appear. Alpha is part
    // of the key, so two colours that differ only in alpha take two entries although only red,
    // green and blue are written.
    QList<QRgb> palette;
    QHash<QRgb, int> indexOf;
    for (const QImage& frame : frames) {
        const QImage argb = Argb(frame);
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x) {
                const QRgb colour = argb.pixel(x, y);
                if (!indexOf.contains(colour)) {
                    indexOf.insert(colour, static_cast<int>(palette.size()));
                    palette.append(colour);
                }
            }
    }
    // The pixels are written as 7-bit values, so more than 128 colours cannot be stored and the
    // caller gets empty bytes.
    if (palette.size() > 128 || frames.isEmpty()) return {};
    QByteArray out("GIF89a");
    PutU16Le(out, frames[0].width());
    PutU16Le(out, frames[0].height());
    PutU8(out, 0xf6);  // a global table of 128 entries
    PutU8(out, 0);
    PutU8(out, 0);
    for (int i = 0; i < 128; ++i) {
        const QRgb colour = i < palette.size() ? palette[i] : 0;
        PutU8(out, qRed(colour));
        PutU8(out, qGreen(colour));
        PutU8(out, qBlue(colour));
    }
    for (qsizetype f = 0; f < frames.size(); ++f) {
        const QImage argb = Argb(frames[f]);
        out += QByteArray("\x21\xf9\x04\x04", 4);  // a control extension: keep the frame
        // Delays are in hundredths of a second; a frame without one gets 10, a tenth of a second.
        PutU16Le(out, f < delays.size() ? delays[f] : 10);
        out += QByteArray("\x00\x00", 2);  // no transparent colour, end of the extension
        PutU8(out, 0x2c);
        PutU16Le(out, 0);
        PutU16Le(out, 0);
        PutU16Le(out, argb.width());
        PutU16Le(out, argb.height());
        // No local colour table and no interlacing, so the frame uses the global table and its
        // rows follow from top to bottom.
        PutU8(out, 0);
        // Codes of a 7-bit LZW start 8 bits wide; a clear code before the
        // table grows keeps every code one byte.
        constexpr int kClear = 128;
        constexpr int kEnd = 129;
        QByteArray codes;
        codes.append(static_cast<char>(kClear));
        int sinceClear = 0;
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x) {
                // Codes 128 and 129 are taken, so a reader's new entries start at 130. After 120
                // pixels it has added 119 of them, up to 248. At 256 the codes would grow to 9
                // bits and no longer be whole bytes, so the table is cleared before that.
                if (sinceClear == 120) {
                    codes.append(static_cast<char>(kClear));
                    sinceClear = 0;
                }
                codes.append(static_cast<char>(indexOf.value(argb.pixel(x, y))));
                ++sinceClear;
            }
        codes.append(static_cast<char>(kEnd));
        PutU8(out, 7);
        // Data goes in blocks of at most 255 bytes, each behind its length. The length 0 after the
        // loop ends the frame's data.
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            PutU8(out, static_cast<int>(block.size()));
            out += block;
        }
        PutU8(out, 0);
    }
    PutU8(out, 0x3b);
    return out;
}

QByteArray MngFile(const QImage& picture) {
    QByteArray out("\x8aMNG\r\n\x1a\n", 8);
    QByteArray header;
    PutU32Be(header, picture.width());
    PutU32Be(header, picture.height());
    PutU32Be(header, 1);  // ticks per second
    // Four fields left at 0 bring the header to the 28 bytes that MHDR must have.
    for (int i = 0; i < 4; ++i) PutU32Be(header, 0);
    out += PngChunk("MHDR", header);
    // An embedded PNG stands in an MNG without its own signature, from IHDR to IEND.
    out += PngCoreChunks(picture);
    out += PngChunk("MEND", {});
    return out;
}

QByteArray JngFile(const QImage& picture) {
    QByteArray out("\x8bJNG\r\n\x1a\n", 8);
    QByteArray header;
    PutU32Be(header, picture.width());
    PutU32Be(header, picture.height());
    PutU8(header, 10);  // colour
    PutU8(header, 8);
    PutU8(header, 8);  // JPEG
    // Interlacing and the four alpha fields, all 0: the picture has no alpha, and the header
    // reaches its 16 bytes.
    header.append(5, '\0');
    out += PngChunk("JHDR", header);
    out += PngChunk("JDAT", QtWritten(picture.convertToFormat(QImage::Format_RGB32), "jpeg"));
    out += PngChunk("IEND", {});
    return out;
}

QByteArray TgaTrueVision(const QImage& picture) {
    const QImage argb = Argb(picture);
    QByteArray out;
    PutU8(out, 0);
    PutU8(out, 0);
    PutU8(out, 2);  // uncompressed true colour
    // The colour map and the origin are all zero. With the sizes and the two bytes after them the
    // header is 18 bytes long.
    out.append(9, '\0');
    PutU16Le(out, argb.width());
    PutU16Le(out, argb.height());
    PutU8(out, 24);
    PutU8(out, 0);  // bottom row first
    for (int y = argb.height() - 1; y >= 0; --y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            PutU8(out, qBlue(c));
            PutU8(out, qGreen(c));
            PutU8(out, qRed(c));
        }
    // The 26-byte footer of the newer TGA version: two offsets of 0 for areas that are absent,
    // then the signature with its dot and a closing zero byte. TgaRle writes no footer, so a
    // reader has only the header to go by there.
    out.append(8, '\0');
    out.append("TRUEVISION-XFILE.", 17);
    out.append('\0');
    return out;
}

QByteArray TgaRle(const QImage& picture) {
    const QImage argb = Argb(picture);
    QByteArray out;
    PutU8(out, 0);
    PutU8(out, 0);
    PutU8(out, 10);  // RLE true colour
    out.append(9, '\0');
    PutU16Le(out, argb.width());
    PutU16Le(out, argb.height());
    PutU8(out, 32);
    PutU8(out, 0x28);  // top row first, 8 alpha bits
    auto putPixel = [&out](QRgb c) {
        PutU8(out, qBlue(c));
        PutU8(out, qGreen(c));
        PutU8(out, qRed(c));
        PutU8(out, qAlpha(c));
    };
    for (int y = 0; y < argb.height(); ++y) {
        // Runs are looked for within one row, so no packet crosses into the next. A flat row of 13
        // pixels becomes 0x8C and a single pixel.
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        SplitRuns(
            argb.width(), [&](qsizetype a, qsizetype b) { return row[a] == row[b]; },
            [&](qsizetype at, qsizetype length) {
                PutU8(out, 0x80 | (length - 1));
                putPixel(row[at]);
            },
            [&](qsizetype at, qsizetype length) {
                PutU8(out, length - 1);
                for (qsizetype i = 0; i < length; ++i) putPixel(row[at + i]);
            });
    }
    return out;
}

QByteArray PcxFile(const QImage& picture) {
    const QImage argb = Argb(picture);
    // PCX wants an even number of bytes per plane line: 13 becomes 14, with a zero at the end that
    // is packed like a pixel.
    const int lineBytes = (argb.width() + 1) & ~1;
    QByteArray out;
    PutU8(out, 0x0a);
    PutU8(out, 5);
    PutU8(out, 1);
    PutU8(out, 8);
    PutU16Le(out, 0);
    PutU16Le(out, 0);
    // The window holds the last column and row, not the size, so a width of 13 is written as 12.
    PutU16Le(out, argb.width() - 1);
    PutU16Le(out, argb.height() - 1);
    PutU16Le(out, 72);
    PutU16Le(out, 72);
    out.append(48, '\0');
    PutU8(out, 0);
    PutU8(out, 3);
    PutU16Le(out, lineBytes);
    PutU16Le(out, 1);
    // The fields so far take 70 bytes; zeros fill the header to its fixed 128. PcxHeaderOnly
    // depends on this layout when it overwrites offsets 8, 10 and 66.
    out.append(128 - out.size(), '\0');
    for (int y = 0; y < argb.height(); ++y)
        for (int plane = 0; plane < 3; ++plane) {
            QByteArray line(lineBytes, '\0');
            for (int x = 0; x < argb.width(); ++x) {
                const QRgb c = argb.pixel(x, y);
                line[x] = static_cast<char>(plane == 0 ? qRed(c) : plane == 1 ? qGreen(c) : qBlue(c));
            }
            PutPcxRow(out, line);
        }
    return out;
}

QByteArray SunRasterFile(const QImage& picture) {
    const QImage argb = Argb(picture);
    // Rows are padded to an even number of bytes: 13 pixels take 39 and are written as 40. The
    // stated data length counts the padding.
    const int rowBytes = (argb.width() * 3 + 1) & ~1;
    QByteArray out;
    PutU32Be(out, 0x59a66a95u);
    PutU32Be(out, argb.width());
    PutU32Be(out, argb.height());
    PutU32Be(out, 24);
    PutU32Be(out, rowBytes * argb.height());
    PutU32Be(out, 1);  // standard: blue, green, red
    PutU32Be(out, 0);
    PutU32Be(out, 0);
    for (int y = 0; y < argb.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            PutU8(row, qBlue(c));
            PutU8(row, qGreen(c));
            PutU8(row, qRed(c));
        }
        row.resize(rowBytes, '\0');
        out += row;
    }
    return out;
}

QByteArray PsdFile(const QImage& picture, PsdLayout layout) {
    const QImage argb = Argb(picture);
    // Only the merged picture can be packed; the planes of the one layer are written raw.
    const bool packBits = layout == PsdLayout::PackBits;
    // Each plane's rows, top row first; a PackBits plane's byte counts first.
    auto plane = [&](int channel) {
        QList<QByteArray> rows;
        for (int y = 0; y < argb.height(); ++y) {
            QByteArray row;
            for (int x = 0; x < argb.width(); ++x) {
                const QRgb c = argb.pixel(x, y);
                PutU8(row, channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c));
            }
            rows.append(packBits ? PackBits(row) : row);
        }
        return rows;
    };
    QByteArray out("8BPS");
    PutU16Be(out, 1);
    out.append(6, '\0');
    PutU16Be(out, 3);
    // PSD puts the height before the width, here as in the layer's rectangle below.
    PutU32Be(out, argb.height());
    PutU32Be(out, argb.width());
    PutU16Be(out, 8);
    PutU16Be(out, 3);  // RGB
    PutU32Be(out, 0);  // colour mode data
    PutU32Be(out, 0);  // image resources
    if (layout == PsdLayout::Layered) {
        // One layer of the whole picture, raw: its record, then its planes.
        QByteArray record;
        PutU32Be(record, 0);
        PutU32Be(record, 0);
        PutU32Be(record, argb.height());
        PutU32Be(record, argb.width());
        PutU16Be(record, 3);
        for (int channel = 0; channel < 3; ++channel) {
            PutU16Be(record, channel);
            // Each channel's length includes the 2 bytes of its compression code, written before
            // its rows below.
            PutU32Be(record, 2 + argb.width() * argb.height());
        }
        record += "8BIMnorm";
        PutU8(record, 255);  // opacity
        PutU8(record, 0);
        PutU8(record, 0);
        PutU8(record, 0);
        PutU32Be(record, 12);  // extra data: no mask, no blending ranges, an empty name
        PutU32Be(record, 0);
        PutU32Be(record, 0);
        record.append(4, '\0');
        QByteArray layers;
        PutU16Be(layers, 1);
        layers += record;
        for (int channel = 0; channel < 3; ++channel) {
            PutU16Be(layers, 0);
            for (const QByteArray& row : plane(channel)) layers += row;
        }
        // The layer data must have an even length. For 13 x 7 pixels it is 2 + 64 + 3 * 93 = 345
        // bytes and becomes 346.
        if (layers.size() % 2) layers.append('\0');
        // The outer length covers the inner length field, the layer data and the length field of
        // the global mask: 4 + 346 + 4 = 354 in that example.
        PutU32Be(out, 4 + layers.size() + 4);
        PutU32Be(out, layers.size());
        out += layers;
        PutU32Be(out, 0);  // global layer mask
    } else {
        PutU32Be(out, 0);  // no layers
    }
    // The merged picture.
    PutU16Be(out, packBits ? 1 : 0);
    QList<QByteArray> rows;
    for (int channel = 0; channel < 3; ++channel) rows += plane(channel);
    // The packed sizes of all rows of all three channels stand together before any data, so the
    // whole list has to be written first.
    if (packBits)
        for (const QByteArray& row : rows) PutU16Be(out, row.size());
    for (const QByteArray& row : rows) out += row;
    return out;
}

QByteArray HdrFile(const QImage& picture) {
    const QImage argb = Argb(picture);
    QByteArray out = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + QByteArray::number(argb.height()) + " +X " +
                     QByteArray::number(argb.width()) + "\n";
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            // Pixels are written flat, four bytes each, whatever the format line says of runs.
            // They cannot be taken for a run mark, which starts 2, 2 and a byte below 128 or is 1,
            // 1, 1: except in black, the largest channel is 128 or more.
            PutRgbe(out, SrgbToLinear(qRed(c)), SrgbToLinear(qGreen(c)), SrgbToLinear(qBlue(c)));
        }
    return out;
}

QByteArray CutFile(const QImage& grey) {
    const QImage argb = Argb(grey);
    QByteArray out;
    PutU16Le(out, argb.width());
    PutU16Le(out, argb.height());
    PutU16Le(out, 0);
    const int width = argb.width();
    for (int y = 0; y < argb.height(); ++y) {
        auto greyAt = [&](int x) { return qRed(argb.pixel(x, y)); };
        auto runAt = [&](int x) {
            int run = 1;
            while (x + run < width && run < 127 && greyAt(x + run) == greyAt(x)) ++run;
            return run;
        };
        QByteArray packed;
        int x = 0;
        while (x < width) {
            int count = runAt(x);
            // Only three or more equal pixels become a run; a pair stays in the literal stretch.
            // The greys 5, 5, 5, 7 are packed as 83 05 01 07 and the closing 0.
            if (count >= 3) {
                PutU8(packed, 0x80 | count);
                PutU8(packed, greyAt(x));
            } else {
                count = 1;
                while (x + count < width && count < 127 && runAt(x + count) < 3) ++count;
                PutU8(packed, count);
                for (int i = 0; i < count; ++i) PutU8(packed, greyAt(x + i));
            }
            x += count;
        }
        // A zero count ends the row, and the row length written next includes it, which is why the
        // row is packed into its own buffer first.
        PutU8(packed, 0);
        PutU16Le(out, static_cast<quint32>(packed.size()));
        out += packed;
    }
    return out;
}

QByteArray PhotoCdFile(quint8 topLuma, quint8 bottomLuma) {
    constexpr int kSector = 0x800;
    constexpr int kBaseWidth = 192;
    constexpr int kBaseHeight = 128;
    // Four sectors come before the picture data, and the PCD_IPI mark stands at the start of the
    // second. It replaces seven zeros with seven characters, so the pixels still begin at 0x2000.
    QByteArray out(4 * kSector, '\0');
    out.replace(kSector, 7, "PCD_IPI");
    // Rows in pairs: two of luma, then one of each chroma at half width.
    for (int y = 0; y < kBaseHeight; y += 2) {
        // Rows 0 to 63 take the first brightness and 64 to 127 the second, which shows whether the
        // picture is the right way up. Each pair of rows takes 384 + 96 + 96 = 576 bytes.
        const char luma = static_cast<char>(y < kBaseHeight / 2 ? topLuma : bottomLuma);
        out.append(2 * kBaseWidth, luma);
        out.append(kBaseWidth / 2, static_cast<char>(156));  // neutral chroma
        out.append(kBaseWidth / 2, static_cast<char>(137));
    }
    out.append(kSector, '\0');  // a real disc has the larger sizes here
    return out;
}

QByteArray IlbmFile(const QImage& mono) {
    const QImage argb = Argb(mono);
    // Rows are padded to whole 16-bit words, so 13 pixels take 2 bytes and 17 take 4.
    const int rowBytes = ((argb.width() + 15) / 16) * 2;
    QByteArray header;
    PutU16Be(header, argb.width());
    PutU16Be(header, argb.height());
    PutU32Be(header, 0);
    PutU8(header, 1);  // planes
    PutU8(header, 0);
    PutU8(header, 0);  // uncompressed
    PutU8(header, 0);
    PutU16Be(header, 0);
    PutU8(header, 1);
    PutU8(header, 1);
    PutU16Be(header, argb.width());
    PutU16Be(header, argb.height());
    QByteArray body;
    for (int y = 0; y < argb.height(); ++y) {
        QByteArray row(rowBytes, '\0');
        // Dark pixels set their bit, leftmost pixel in the top bit. The colour map below makes
        // index 0 white and index 1 black to match.
        for (int x = 0; x < argb.width(); ++x)
            if (qRed(argb.pixel(x, y)) < 128) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        body += row;
    }
    auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray c(type, 4);
        PutU32Be(c, static_cast<quint32>(data.size()));
        c += data;
        // A chunk of odd length gets a padding byte that its stated length leaves out. Without it
        // the next chunk would start at an odd offset.
        if (data.size() % 2) c.append('\0');
        return c;
    };
    const QByteArray form =
        "ILBM" + chunk("BMHD", header) + chunk("CMAP", QByteArray("\xff\xff\xff\x00\x00\x00", 6)) + chunk("BODY", body);
    QByteArray out("FORM");
    // The size counts the ILBM mark and the chunks, not the 8 bytes of FORM and the size itself.
    PutU32Be(out, static_cast<quint32>(form.size()));
    return out + form;
}

QByteArray PngHeaderOnly(quint32 width, quint32 height) {
    QByteArray header;
    PutU32Be(header, width);
    PutU32Be(header, height);
    PutU8(header, 8);
    PutU8(header, 6);  // RGBA
    header.append(3, '\0');
    // The start of an IDAT lets the reader finish the header; no rows follow.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", QByteArray("\x78\x9c", 2));
}

QByteArray BmpHeaderOnly(qint32 width, qint32 height) {
    QByteArray out("BM");
    // The stated file size is worked out in 32 bits and wraps for very large sides. The sides keep
    // their sign: a negative height, which in BMP means top row first, is written as given.
    PutU32Le(out, 54 + 3u * static_cast<quint32>(std::abs(width)) * static_cast<quint32>(std::abs(height)));
    PutU32Le(out, 0);
    PutU32Le(out, 54);
    PutU32Le(out, 40);
    PutU32Le(out, static_cast<quint32>(width));
    PutU32Le(out, static_cast<quint32>(height));
    PutU16Le(out, 1);
    PutU16Le(out, 24);
    // The fields from the compression to the colour counts, all 0 for plain 24-bit pixels,
    // complete the 54 bytes that the header states as the start of the pixels.
    out.append(24, '\0');
    return out;
}

QByteArray GifHeaderOnly(quint16 width, quint16 height) {
    QByteArray out("GIF89a");
    PutU16Le(out, width);
    PutU16Le(out, height);
    PutU8(out, 0x80);  // a global table of 2 entries
    PutU8(out, 0);
    PutU8(out, 0);
    out += QByteArray("\0\0\0\xff\xff\xff", 6);
    PutU8(out, 0x2c);
    PutU16Le(out, 0);
    PutU16Le(out, 0);
    PutU16Le(out, width);
    PutU16Le(out, height);
    PutU8(out, 0);
    // The file stops after the LZW code size, so the frame is announced at full size but has no
    // data block.
    PutU8(out, 2);
    return out;
}

QByteArray MngHeaderOnly(quint32 width, quint32 height) {
    QByteArray header;
    PutU32Be(header, width);
    PutU32Be(header, height);
    PutU32Be(header, 1);
    for (int i = 0; i < 4; ++i) PutU32Be(header, 0);
    return QByteArray("\x8aMNG\r\n\x1a\n", 8) + PngChunk("MHDR", header);
}

QByteArray PsdHeaderOnly(quint32 width, quint32 height) {
    QByteArray out("8BPS");
    PutU16Be(out, 1);
    out.append(6, '\0');
    PutU16Be(out, 3);
    PutU32Be(out, height);
    PutU32Be(out, width);
    PutU16Be(out, 8);
    PutU16Be(out, 3);
    // The colour mode data, the resources and the layers are all empty, and the file ends after
    // the compression code of a merged picture that has no rows.
    PutU32Be(out, 0);
    PutU32Be(out, 0);
    PutU32Be(out, 0);
    PutU16Be(out, 0);
    return out;
}

QByteArray HdrHeaderOnly(int width, int height) {
    return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + QByteArray::number(height) + " +X " +
           QByteArray::number(width) + "\n";
}

QByteArray PcxHeaderOnly(quint16 width, quint16 height) {
    // Takes the header of a real small file and replaces only what depends on the size, so the
    // other fields stay the same as in PcxFile. The stored corners are inclusive, so both sides
    // must be at least 1; a 0 would wrap to 65535.
    QByteArray out = PcxFile(PlainPicture(2, 1)).left(128);
    qToLittleEndian<quint16>(width - 1, out.data() + 8);
    qToLittleEndian<quint16>(height - 1, out.data() + 10);
    qToLittleEndian<quint16>((width + 1) & ~1, out.data() + 66);
    return out;
}

QByteArray SunHeaderOnly(quint32 width, quint32 height) {
    QByteArray out = SunRasterFile(PlainPicture(1, 1)).left(32);
    qToBigEndian<quint32>(width, out.data() + 4);
    qToBigEndian<quint32>(height, out.data() + 8);
    // The data length for rows padded to an even number of bytes, as in SunRasterFile. It is
    // unsigned 32-bit arithmetic and wraps for huge sizes.
    qToBigEndian<quint32>(((width * 3 + 1) & ~1u) * height, out.data() + 16);
    return out;
}

QByteArray TgaHeaderOnly(quint16 width, quint16 height) {
    // The 18 bytes are the whole header of a run-length file with 32-bit pixels; the width stands
    // at offset 12 and the height at 14.
    QByteArray out = TgaRle(PlainPicture(1, 1)).left(18);
    qToLittleEndian<quint16>(width, out.data() + 12);
    qToLittleEndian<quint16>(height, out.data() + 14);
    return out;
}

QByteArray JngHeaderOnly(quint32 width, quint32 height) {
    QByteArray header;
    PutU32Be(header, width);
    PutU32Be(header, height);
    PutU8(header, 10);
    PutU8(header, 8);
    PutU8(header, 8);
    header.append(5, '\0');
    return QByteArray("\x8bJNG\r\n\x1a\n", 8) + PngChunk("JHDR", header);
}

QByteArray IcoOverPng(const QImage& picture, int statedSide) {
    return IcoHolding(QtWritten(picture, "png"), statedSide);
}

// The stated side and the PNG's own size are independent, so a test can make the two disagree. The
// PNG bytes are not looked at, so they may be anything.
QByteArray IcoHolding(const QByteArray& png, int statedSide) {
    QByteArray out;
    PutU16Le(out, 0);
    PutU16Le(out, 1);
    PutU16Le(out, 1);
    PutU8(out, statedSide);  // 256 wraps to 0, as the format wants
    PutU8(out, statedSide);
    PutU8(out, 0);
    PutU8(out, 0);
    PutU16Le(out, 1);
    PutU16Le(out, 32);
    PutU32Le(out, static_cast<quint32>(png.size()));
    // The picture follows the 6-byte file header and the single 16-byte entry, so it starts at 22.
    PutU32Le(out, 22);
    return out + png;
}

// Gives three parts that make one valid zlib stream when joined as rows, surplus and end. The size
// in megabytes is that of the compressed surplus; as zeros shrink about a thousandfold, each of
// them inflates to roughly a gigabyte.
SurplusStream DeflatedWithSurplus(const QByteArray& rows, int megabytes) {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) qFatal("deflateInit failed");
    // Each piece ends on a byte, the stream left open.
    auto piece = [&z](const QByteArray& in) {
        QByteArray out;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = static_cast<uInt>(in.size());
        char buffer[65536];
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            // Only a stream error is fatal. When a piece fills the buffer exactly, one more call
            // may find nothing left to do and report a buffer error, which is harmless.
            if (deflate(&z, Z_SYNC_FLUSH) == Z_STREAM_ERROR) qFatal("deflate failed");
            out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
        return out;
    };
    SurplusStream stream;
    // The order of the three pieces matters, because they share one compressor and later ones may
    // refer back to earlier bytes. 64 KiB of zeros push the rows out of the 32 KiB window before
    // the block to be repeated is made.
    stream.rows = piece(rows);
    // Once the window holds nothing but zeros, a block of zeros refers to
    // nothing else and may be repeated at will.
    stream.surplus = piece(QByteArray(65536, '\0'));
    const QByteArray block = piece(QByteArray(1 << 20, '\0'));
    deflateEnd(&z);
    // Divides by the compressed size of a block, not by the 1 MiB it inflates to, and keeps at
    // least one block.
    const qsizetype blocks = std::max<qsizetype>(1, (qsizetype{megabytes} << 20) / block.size());
    stream.surplus += block.repeated(blocks);
    // An empty final block with fixed codes, then the Adler-32 of all the
    // inflated bytes, big-endian.
    const QByteArray zeros(1 << 20, '\0');
    const uLong ofZeros = adler32(1, reinterpret_cast<const Bytef*>(zeros.constData()), 1 << 20);
    uLong sum = adler32(1, reinterpret_cast<const Bytef*>(rows.constData()), static_cast<uInt>(rows.size()));
    // Combining checksums gives the sum of the joined data from the sums of its parts, so the
    // repeated zeros need not be gone through again. The parts must come in stream order: rows,
    // the 64 KiB, then the blocks.
    sum = adler32_combine(sum, adler32(1, reinterpret_cast<const Bytef*>(zeros.constData()), 65536), 65536);
    for (qsizetype i = 0; i < blocks; ++i) sum = adler32_combine(sum, ofZeros, 1 << 20);
    stream.end = QByteArray("\x03\x00", 2);
    PutU32Be(stream.end, static_cast<long long>(sum));
    return stream;
}

QByteArray IdatChunksWithWrongCrcs(const QByteArray& data) {
    QByteArray chunks;
    for (qsizetype at = 0; at < data.size(); at += 1 << 20) {
        QByteArray chunk = PngChunk("IDAT", data.mid(at, 1 << 20));
        // Changes the last byte of a CRC that was right; since 0x5a is not zero, the result is
        // wrong for any data. Length, type and data stay intact, so only the checksum can give the
        // chunk away.
        chunk.back() = static_cast<char>(chunk.back() ^ 0x5a);
        chunks += chunk;
    }
    return chunks;
}

int MaxChannelDifference(const QImage& a, const QImage& b) {
    // Pictures of different size give -1, which is below any tolerance, so a caller that tests
    // only an upper limit has to compare the sizes as well.
    if (a.size() != b.size()) return -1;
    const QImage left = Argb(a);
    const QImage right = Argb(b);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

DecodeResult DecodeFile(const QString& path) { return DecodePictureFile(QFile::encodeName(path).toStdString()); }

QImage ImageOf(const DecodeResult& decoded) { return ImageFromPicture(PictureOf(decoded)); }

DecodeStatus StatusOf(const DecodeResult& decoded) {
    // A failed decode has no value to ask, so it is sorted out before the size is looked at.
    if (!decoded) return DecodeStatus::NoPicture;
    return decoded->isTooLarge() ? DecodeStatus::TooLarge : DecodeStatus::Ok;
}

const Picture& PictureOf(const DecodeResult& decoded) {
    // The reference points into the given result or, for a failure, to one shared empty picture.
    // It must not outlive the result, so do not keep it from a temporary.
    static const Picture kNone;
    return decoded ? decoded->picture : kNone;
}

PixelSize SizeOf(const DecodeResult& decoded) { return decoded ? decoded->size : PixelSize(); }

// The failure may be read only when there is no picture, so a success gives an empty string here
// and in ReasonOf.
std::string WhatOf(const DecodeResult& decoded) { return decoded ? std::string() : decoded.failure().what; }

std::string ReasonOf(const DecodeResult& decoded) { return decoded ? std::string() : decoded.failure().reason; }

}  // namespace dw::test
