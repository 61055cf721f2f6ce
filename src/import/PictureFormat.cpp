/*
 * Recognises a picture's format from its content, reads the size its header states, and walks
 * chunks or segments for reasons to stop a file before Qt decodes it. DetectPictureFormat runs
 * first, and its answer selects which of the other checks DecodeWithQt makes. Nothing here keeps
 * state between calls: a refusal comes back as text, and an empty string means no objection. Sizes
 * from 32-bit fields are gathered in 64 bits and capped at INT_MAX, so an absurd value still
 * compares as too large instead of turning negative.
 */
#include "import/PictureFormat.h"

#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "import/IffPicture.h"
#include "import/PictureDecoder.h"

namespace dw {

namespace {

// The length test comes first, so a file too short for the magic is a plain mismatch and memcmp
// never reads past the end. `at` must not be negative.
bool HasAt(const QByteArray& bytes, qsizetype at, const char* magic, qsizetype length) {
    return bytes.size() >= at + length &&
           std::memcmp(bytes.constData() + at, magic, static_cast<std::size_t>(length)) == 0;
}

template <size_t N>
bool HasAt(const QByteArray& bytes, qsizetype at, const char (&magic)[N]) {
    // N counts the literal's terminating zero, which is not part of the magic. Zero bytes inside
    // the literal do count, since the length comes from the array and not from strlen.
    return HasAt(bytes, at, magic, N - 1);
}

// Neither reader checks bounds, so the caller must have tested the size. Unaligned offsets are
// fine, as qFromLittleEndian takes a plain byte pointer.
quint32 U32Le(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

quint16 U16Le(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

bool IsPnm(const QByteArray& bytes) {
    // "P" and a digit are too common to decide alone, so a separator or a comment must follow:
    // "P6\n" passes, "P65" and "P7\n" do not.
    if (bytes.size() < 3 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6') return false;
    const char next = bytes[2];
    return next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '#';
}

bool IsPcx(const QByteArray& bytes) {
    // The signature is a single byte, a line feed, so a full 128-byte header with a plausible
    // version and encoding is required as well.
    if (bytes.size() < 128 || bytes[0] != 0x0a) return false;
    const int version = static_cast<unsigned char>(bytes[1]);
    const int encoding = static_cast<unsigned char>(bytes[2]);
    return (version == 0 || (version >= 2 && version <= 5)) && encoding <= 1;
}

// X BitMap is C source: "#define NAME_width W", perhaps after a comment.
bool IsXbm(const QByteArray& bytes) {
    const QByteArray head = bytes.left(1024);
    const qsizetype define = head.indexOf("#define");
    return define >= 0 && head.indexOf("_width", define) > define && (define == 0 || head.startsWith("/*"));
}

}  // namespace

// The first match wins. Tests on content come before the suffix, so a PNG named "x.tga" is still
// read as a PNG; the name decides only when no signature matched.
PictureFormat DetectPictureFormat(const QByteArray& bytes, const QString& path) {
    if (HasAt(bytes, 0, "\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
    if (HasAt(bytes, 0, "\x8aMNG\r\n\x1a\n")) return PictureFormat::Mng;
    if (HasAt(bytes, 0, "\x8bJNG\r\n\x1a\n")) return PictureFormat::Jng;
    if (HasAt(bytes, 0, "\xff\xd8\xff")) return PictureFormat::Jpeg;
    if (HasAt(bytes, 0, "GIF87a") || HasAt(bytes, 0, "GIF89a")) return PictureFormat::Gif;
    if (HasAt(bytes, 0, "BM")) return PictureFormat::Bmp;
    // These four bytes are mostly zeros and weak evidence, so the directory must also announce at
    // least one entry. That also guarantees the 6 bytes IcoLargest reads without checking.
    if (HasAt(bytes, 0, "\0\0\1\0", 4) && bytes.size() >= 6 && U16Le(bytes, 4) > 0) return PictureFormat::Ico;
    if (HasAt(bytes, 0, "II*\0", 4) || HasAt(bytes, 0, "MM\0*", 4)) return PictureFormat::Tiff;
    if (IsPnm(bytes)) return PictureFormat::Pnm;
    if (HasAt(bytes, 0, "RIFF") && HasAt(bytes, 8, "WEBP")) return PictureFormat::Webp;
    if (IsXbm(bytes)) return PictureFormat::Xbm;
    if (HasAt(bytes, 0, "/* XPM */")) return PictureFormat::Xpm;
    if (HasAt(bytes, 0, "\x59\xa6\x6a\x95")) return PictureFormat::SunRaster;
    if (HasAt(bytes, 0, "8BPS")) return PictureFormat::Photoshop;
    if (IsIffPicture(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size())))) return PictureFormat::Iff;
    if (HasAt(bytes, 0, "#?RADIANCE") || HasAt(bytes, 0, "#?RGBE")) return PictureFormat::Radiance;
    if (IsPcx(bytes)) return PictureFormat::Pcx;
    // An image pack; an overview pack (PCD_OPA) would be a contact sheet.
    if (HasAt(bytes, 0x800, "PCD_IPI") && !HasAt(bytes, 0, "PCD_OPA")) return PictureFormat::PhotoCd;
    // A TGA may end with a 26-byte footer whose last 18 bytes are this text, its full stop and a
    // zero. Files without the footer are known by suffix only.
    if (bytes.size() >= 26 && HasAt(bytes, bytes.size() - 18, "TRUEVISION-XFILE.\0", 18)) return PictureFormat::Tga;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("tga")) return PictureFormat::Tga;
    if (suffix == QLatin1String("wbmp")) return PictureFormat::Wbmp;
    if (suffix == QLatin1String("cut")) return PictureFormat::DrHalo;
    return PictureFormat::Unknown;
}

// nullopt means the header is cut short. Otherwise the caller checks `size`, compares `pixelsEnd`
// with the file's length, and sends `runLength` files to the RLE decoder.
std::optional<BmpHeader> ParseBmpHeader(const QByteArray& bytes) {
    if (bytes.size() < 18) return std::nullopt;
    const quint32 dataOffset = U32Le(bytes, 10);
    const quint32 headerSize = U32Le(bytes, 14);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bitsPerPixel = 0;
    quint32 compression = 0;
    qint64 paletteEntry = 4;
    // The 12-byte header has 16-bit unsigned sides, palette entries of 3 bytes instead of 4, and
    // no compression field.
    if (headerSize == 12) {
        if (bytes.size() < 26) return std::nullopt;
        width = U16Le(bytes, 18);
        height = U16Le(bytes, 20);
        bitsPerPixel = U16Le(bytes, 24);
        paletteEntry = 3;
    } else if (headerSize >= 40) {
        if (bytes.size() < 54) return std::nullopt;
        width = static_cast<qint32>(U32Le(bytes, 18));
        height = static_cast<qint32>(U32Le(bytes, 22));
        bitsPerPixel = U16Le(bytes, 28);
        compression = U32Le(bytes, 30);
    } else {
        return BmpHeader{};
    }
    // Already widened to 64 bits, so even the lowest 32-bit value has an absolute value; it is
    // then capped at INT_MAX below.
    width = std::abs(width);
    height = std::abs(height);  // negative: rows top to bottom
    BmpHeader header;
    header.size =
        QSize(static_cast<int>(std::min<qint64>(width, INT_MAX)), static_cast<int>(std::min<qint64>(height, INT_MAX)));
    constexpr quint32 kUncompressed = 0;
    constexpr quint32 kRle8 = 1;
    constexpr quint32 kRle4 = 2;
    constexpr quint32 kBitFields = 3;
    header.runLength = headerSize >= 40 &&
                       ((compression == kRle8 && bitsPerPixel == 8) || (compression == kRle4 && bitsPerPixel == 4));
    // pixelsEnd keeps its default here. Compressed rows have no length that follows from the
    // sides, and the size limit keeps the product at the end from overflowing.
    if ((compression != kUncompressed && compression != kBitFields) || bitsPerPixel == 0 || bitsPerPixel > 32 ||
        !FitsDecoderLimit(header.size))
        return header;
    qint64 start = dataOffset;
    if (start == 0) {  // the rows follow the masks and the palette
        start = 14 + static_cast<qint64>(headerSize);
        // Only the 40-byte header has its three 4-byte masks after it; longer headers contain
        // them.
        if (headerSize == 40 && compression == kBitFields) start += 12;
        if (bitsPerPixel <= 8) {
            // A count of 0 means the full palette: at 8 bits that is 256 entries of 4 bytes, so
            // the rows start at 14 + 40 + 1024 = 1078.
            const qint64 used = headerSize >= 40 ? U32Le(bytes, 46) : 0;
            start += paletteEntry * (used != 0 ? used : (qint64{1} << bitsPerPixel));
        }
    }
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8 words, so
    // 32 bytes.
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    header.pixelsEnd = start + rowBytes * height;
    return header;
}

// Walks the chunks up to MEND or the end of the data, refusing the file at the first one that
// cannot be accepted. `largest` takes the widest width and the tallest height separately, so it
// may combine two chunks.
MngFrames CheckMngChunks(const QByteArray& bytes) {
    MngFrames frames;
    if (bytes.size() < 24 || !HasAt(bytes, 12, "MHDR")) {
        frames.refusal = "no MHDR chunk";
        return frames;
    }
    qint64 width = 0;
    qint64 height = 0;
    // Reads 8 bytes at `at`; the length tests at the calls below keep that inside the chunk.
    auto take = [&](qsizetype at) {
        width = std::max<qint64>(width, qFromBigEndian<quint32>(bytes.constData() + at));
        height = std::max<qint64>(height, qFromBigEndian<quint32>(bytes.constData() + at + 4));
    };
    for (qsizetype at = 8; at + 8 <= bytes.size();) {
        const qint64 length = qFromBigEndian<quint32>(bytes.constData() + at);
        const QByteArray type = bytes.mid(at + 4, 4);
        const qsizetype data = at + 8;
        if (length > bytes.size() - data) {  // libmng would allocate it all
            frames.refusal = "a chunk is cut short";
            return frames;
        }
        if (type == "MAGN") {
            frames.refusal = "magnified objects (MAGN) are not read";
            return frames;
        }
        if ((type == "MHDR" || type == "IHDR" || type == "JHDR" || type == "BASI") && length >= 8) take(data);
        // In a DHDR the sides come after 4 bytes of other fields, hence the offset and the minimum
        // of 12.
        if (type == "DHDR" && length >= 12) take(data + 4);
        if (type == "MEND") break;
        // Skips the data and its 4-byte CRC. The step is at least 12, so the walk ends even when
        // chunks are empty.
        at = data + length + 4;
    }
    auto side = [](qint64 v) { return v > 0x7fffffff ? 0x7fffffff : static_cast<int>(v); };
    if (width != 0 || height != 0) frames.largest = QSize(side(width), side(height));
    return frames;
}

namespace {

int Side(qint64 v) { return v > INT_MAX ? INT_MAX : static_cast<int>(v); }

// The largest picture of an icon's directory, from each entry's own data
// (a PNG's IHDR, or a DIB header whose height counts the mask too).
QSize IcoLargest(const QByteArray& bytes) {
    const int count = U16Le(bytes, 4);
    qint64 width = 0;
    qint64 height = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * static_cast<qsizetype>(i);
        // The count is only the header's claim; entries past the end of the file are ignored.
        if (entry + 16 > bytes.size()) break;
        const qint64 at = U32Le(bytes, entry + 12);
        if (HasAt(bytes, at, "\x89PNG\r\n\x1a\n") && at + 24 <= bytes.size()) {
            width = std::max<qint64>(width, qFromBigEndian<quint32>(bytes.constData() + at + 16));
            height = std::max<qint64>(height, qFromBigEndian<quint32>(bytes.constData() + at + 20));
        } else if (at + 12 <= bytes.size() && U32Le(bytes, at) >= 12) {
            width = std::max<qint64>(width, std::abs(static_cast<qint32>(U32Le(bytes, at + 4))));
            // Halved because the mask's rows are counted: a 32x32 icon states a height of 64.
            height = std::max<qint64>(height, std::abs(static_cast<qint32>(U32Le(bytes, at + 8))) / 2);
        }
    }
    if (width == 0 && height == 0) return {};
    return QSize(Side(width), Side(height));
}

// "P6 <width> <height> ...", with blanks and comments between the fields.
QSize PnmSize(const QByteArray& bytes) {
    qsizetype at = 2;
    qint64 fields[2] = {0, 0};
    for (qint64& field : fields) {
        // Repeats because blanks may follow a comment and another comment may follow those.
        for (;;) {
            while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
            if (at < bytes.size() && bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
                continue;
            }
            break;
        }
        if (at >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[at]))) return {};
        while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at]))) {
            // The cap keeps a endless run of digits from overflowing: 2^40 * 10 + 9 still fits in
            // 64 bits, and Side then brings it down to INT_MAX.
            field = std::min<qint64>(field * 10 + (bytes[at] - '0'), qint64{1} << 40);
            ++at;
        }
    }
    return QSize(Side(fields[0]), Side(fields[1]));
}

}  // namespace

// An invalid QSize means that the header did not tell, not that the picture is refused;
// DecodeWithQt then goes on to its later checks. For Ico the bytes must have passed
// DetectPictureFormat.
QSize HeaderStatedSize(const QByteArray& bytes, PictureFormat format) {
    switch (format) {
        case PictureFormat::Gif:
            if (bytes.size() < 10) return {};
            return QSize(U16Le(bytes, 6), U16Le(bytes, 8));
        case PictureFormat::Ico:
            return IcoLargest(bytes);
        case PictureFormat::Pnm:
            return PnmSize(bytes);
        case PictureFormat::Png:
            if (bytes.size() < 24 || !HasAt(bytes, 12, "IHDR")) return {};
            return QSize(Side(qFromBigEndian<quint32>(bytes.constData() + 16)),
                         Side(qFromBigEndian<quint32>(bytes.constData() + 20)));
        default:
            return {};
    }
}

std::string CheckPngChunks(const QByteArray& bytes) {
    // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC. After the 8-byte signature,
    // an IHDR of 13 bytes puts the next chunk at 8 + 12 + 13 = 33.
    for (qsizetype at = 8; at + 12 <= bytes.size();) {
        const qint64 length = qFromBigEndian<quint32>(bytes.constData() + at);
        if (length > bytes.size() - at - 12) return "a chunk is cut short";
        if (HasAt(bytes, at + 4, "IEND")) return {};
        at += 12 + static_cast<qsizetype>(length);
    }
    return "cut short before its end (IEND)";
}

// Counts scans without decoding any. Each scan of a progressive JPEG can make the decoder pass
// over the whole picture again, so a small file could otherwise cost a great deal of time. A file
// that merely ends early gets no refusal here.
std::string CheckJpegScans(const QByteArray& bytes) {
    if (bytes.size() > kMaxJpegFileBytes) return "larger than any JPEG of a picture we take";
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    int scans = 0;
    qsizetype at = 2;
    while (at + 1 < size) {
        if (b[at] != 0xff) {
            ++at;  // stray bytes between segments: libjpeg skips them too
            continue;
        }
        const unsigned marker = b[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0xd9) break;  // end of picture
        // These markers stand alone, with no length field to skip.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;
        if (at + 2 > size) break;
        // The length includes its own two bytes, so adding it lands on the next marker, or after a
        // scan header on the first coded byte.
        const qsizetype length = (b[at] << 8) | b[at + 1];
        at += length;
        if (marker != 0xda) continue;
        if (++scans > kMaxJpegScans) return "more than " + std::to_string(kMaxJpegScans) + " scans";
        // The entropy-coded data ends at the first marker that is not a
        // stuffed zero or a restart.
        while (at + 1 < size && !(b[at] == 0xff && b[at + 1] != 0 && (b[at + 1] < 0xd0 || b[at + 1] > 0xd7))) ++at;
    }
    return {};
}

// The name is passed to QImageReader with detection switched off, so it must be one Qt knows.
// nullptr keeps DecodeBytesSaying from trying Qt at all.
const char* QtFormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Bmp:
            return "bmp";
        case PictureFormat::Ico:
            return "ico";
        case PictureFormat::Png:
            return "png";
        case PictureFormat::Jpeg:
            return "jpeg";
        case PictureFormat::Gif:
            return "gif";
        case PictureFormat::Tiff:
            return "tiff";
        case PictureFormat::Pnm:
            return "ppm";  // Qt's one reader for P1 to P6
        case PictureFormat::Xpm:
            return "xpm";
        case PictureFormat::Mng:
            return "mng";
        case PictureFormat::Wbmp:
            return "wbmp";
        case PictureFormat::Tga:
            return "tga";
        case PictureFormat::Webp:
            return "webp";
        case PictureFormat::Xbm:
            return "xbm";
        default:
            return nullptr;
    }
}

}  // namespace dw
