#include "import/PictureDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#ifdef DOTWRIGHT_HAVE_MAGICK
#include "import/MagickDecoder.h"
#endif

namespace dw {
namespace {

// A picture of at most 255 x 255 pixels is far smaller in every format of
// the open dialog (a Photo CD, the largest, is about 6 MB).
constexpr qsizetype kMaxFileBytes = 64 * 1024 * 1024;

// Qt's readers refuse to allocate more than this (in MB) for one picture:
// 512 x 512 ARGB still fits, a lying header costs no more.
constexpr int kQtAllocationLimitMb = 1;

enum class Format {
    Unknown,
    // Qt's readers
    Bmp, Ico, Png, Jpeg, Gif, Tiff, Pnm, Xpm, Mng, Wbmp, Tga,
    // Magick++
    Jng, Pcx, PhotoCd, DrHalo, SunRaster, Photoshop, Radiance,
};

const char* QtFormatName(Format format) {
    switch (format) {
        case Format::Bmp: return "bmp";
        case Format::Ico: return "ico";
        case Format::Png: return "png";
        case Format::Jpeg: return "jpeg";
        case Format::Gif: return "gif";
        case Format::Tiff: return "tiff";
        case Format::Pnm: return "ppm";  // Qt's one reader for P1 to P6
        case Format::Xpm: return "xpm";
        case Format::Mng: return "mng";
        case Format::Wbmp: return "wbmp";
        case Format::Tga: return "tga";
        default: return nullptr;
    }
}

#ifdef DOTWRIGHT_HAVE_MAGICK
const char* MagickCoder(Format format) {
    switch (format) {
        case Format::Jng: return kMagickJng;
        case Format::Pcx: return kMagickPcx;
        case Format::PhotoCd: return kMagickPhotoCd;
        case Format::DrHalo: return kMagickDrHalo;
        case Format::SunRaster: return kMagickSunRaster;
        case Format::Photoshop: return kMagickPhotoshop;
        case Format::Radiance: return kMagickRadiance;
        case Format::Tga: return kMagickTarga;  // what Qt's TGA reader refuses
        default: return nullptr;
    }
}
#endif

// The whole file, or nothing for anything but a readable regular file: a
// folder, a FIFO or a device is never opened for reading, so never blocks.
std::optional<QByteArray> ReadRegularFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (native.isEmpty() || ::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // The path may have been replaced between stat and open.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(info.st_size) + 1);
    qsizetype filled = 0;
    bool failed = false;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed = true;
        if (got <= 0) break;
        filled += got;
    }
    ::close(fd);
    // A file that grew past its stated size while being read is refused too.
    if (failed || filled > info.st_size) return std::nullopt;
    bytes.truncate(filled);
    return bytes;
}

bool HasAt(const QByteArray& bytes, qsizetype at, const char* magic, qsizetype length) {
    return bytes.size() >= at + length && std::memcmp(bytes.constData() + at, magic, length) == 0;
}

template <size_t N>
bool HasAt(const QByteArray& bytes, qsizetype at, const char (&magic)[N]) {
    return HasAt(bytes, at, magic, N - 1);
}

quint32 U32Le(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 U16Le(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

bool IsPnm(const QByteArray& bytes) {
    if (bytes.size() < 3 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6') return false;
    const char next = bytes[2];
    return next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '#';
}

bool IsPcx(const QByteArray& bytes) {
    if (bytes.size() < 128 || bytes[0] != 0x0a) return false;
    const int version = static_cast<unsigned char>(bytes[1]);
    const int encoding = static_cast<unsigned char>(bytes[2]);
    return (version == 0 || (version >= 2 && version <= 5)) && encoding <= 1;
}

// The format from the content; only the three formats that have no
// signature (TGA without its footer, WBMP, CUT) are taken from the name.
Format DetectFormat(const QByteArray& bytes, const QString& path) {
    if (HasAt(bytes, 0, "\x89PNG\r\n\x1a\n")) return Format::Png;
    if (HasAt(bytes, 0, "\x8aMNG\r\n\x1a\n")) return Format::Mng;
    if (HasAt(bytes, 0, "\x8bJNG\r\n\x1a\n")) return Format::Jng;
    if (HasAt(bytes, 0, "\xff\xd8\xff")) return Format::Jpeg;
    if (HasAt(bytes, 0, "GIF87a") || HasAt(bytes, 0, "GIF89a")) return Format::Gif;
    if (HasAt(bytes, 0, "BM")) return Format::Bmp;
    if (HasAt(bytes, 0, "\0\0\1\0", 4) && bytes.size() >= 6 && U16Le(bytes, 4) > 0) return Format::Ico;
    if (HasAt(bytes, 0, "II*\0", 4) || HasAt(bytes, 0, "MM\0*", 4)) return Format::Tiff;
    if (IsPnm(bytes)) return Format::Pnm;
    if (HasAt(bytes, 0, "/* XPM */")) return Format::Xpm;
    if (HasAt(bytes, 0, "\x59\xa6\x6a\x95")) return Format::SunRaster;
    if (HasAt(bytes, 0, "8BPS")) return Format::Photoshop;
    if (HasAt(bytes, 0, "#?RADIANCE") || HasAt(bytes, 0, "#?RGBE")) return Format::Radiance;
    if (IsPcx(bytes)) return Format::Pcx;
    // An image pack; an overview pack (PCD_OPA) would be a contact sheet.
    if (HasAt(bytes, 0x800, "PCD_IPI") && !HasAt(bytes, 0, "PCD_OPA")) return Format::PhotoCd;
    if (bytes.size() >= 26 && HasAt(bytes, bytes.size() - 18, "TRUEVISION-XFILE.\0", 18))
        return Format::Tga;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("tga")) return Format::Tga;
    if (suffix == QLatin1String("wbmp")) return Format::Wbmp;
    if (suffix == QLatin1String("cut")) return Format::DrHalo;
    return Format::Unknown;
}

// What the header of a BMP states. Qt refuses a header above 16384 x 16384
// outright, so the size is read here to report it as too large.
struct BmpHeader {
    QSize size;
    // Where the rows of an uncompressed layout end; -1 for compressed and
    // unknown layouts, which are left to Qt.
    qint64 pixelsEnd = -1;
};

std::optional<BmpHeader> ParseBmpHeader(const QByteArray& bytes) {
    if (bytes.size() < 18) return std::nullopt;
    const quint32 dataOffset = U32Le(bytes, 10);
    const quint32 headerSize = U32Le(bytes, 14);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bitsPerPixel = 0;
    quint32 compression = 0;
    qint64 paletteEntry = 4;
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
    width = std::abs(width);
    height = std::abs(height);  // negative: rows top to bottom
    BmpHeader header;
    header.size = QSize(static_cast<int>(std::min<qint64>(width, INT_MAX)),
                        static_cast<int>(std::min<qint64>(height, INT_MAX)));
    constexpr quint32 kUncompressed = 0;
    constexpr quint32 kBitFields = 3;
    if ((compression != kUncompressed && compression != kBitFields) || bitsPerPixel == 0 ||
        bitsPerPixel > 32 || !FitsPictureLimit(header.size))
        return header;
    qint64 start = dataOffset;
    if (start == 0) {  // the rows follow the masks and the palette
        start = 14 + static_cast<qint64>(headerSize);
        if (headerSize == 40 && compression == kBitFields) start += 12;
        if (bitsPerPixel <= 8) {
            const qint64 used = headerSize >= 40 ? U32Le(bytes, 46) : 0;
            start += paletteEntry * (used != 0 ? used : (qint64{1} << bitsPerPixel));
        }
    }
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    header.pixelsEnd = start + rowBytes * height;
    return header;
}

// Qt's MNG reader states no size; the MHDR chunk that must open the file
// holds the frame's.
QSize MngFrameSize(const QByteArray& bytes) {
    if (bytes.size() < 24 || !HasAt(bytes, 12, "MHDR")) return {};
    const quint32 width = qFromBigEndian<quint32>(bytes.constData() + 16);
    const quint32 height = qFromBigEndian<quint32>(bytes.constData() + 20);
    if (width == 0 || height == 0) return {};
    auto side = [](quint32 v) { return v > 0x7fffffffu ? 0x7fffffff : static_cast<int>(v); };
    return QSize(side(width), side(height));
}

// Global in Qt: raised only while one of our pictures is read, so that the
// clipboard and the resources keep Qt's own limit. While a ParallelDecoding
// holds it for all reads, a read leaves it alone.
int gParallelHolders = 0;  // changed only while no picture is being read
int gSavedLimit = 0;

class QtAllocationLimit {
public:
    QtAllocationLimit() : saved_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(kQtAllocationLimitMb);
    }
    ~QtAllocationLimit() { QImageReader::setAllocationLimit(saved_); }
    QtAllocationLimit(const QtAllocationLimit&) = delete;
    QtAllocationLimit& operator=(const QtAllocationLimit&) = delete;

private:
    int saved_;
};

DecodedPicture TooLarge(QSize size) {
    DecodedPicture result;
    result.status = DecodedPicture::Status::TooLarge;
    result.size = size;
    return result;
}

DecodedPicture DecodeWithQt(QByteArray bytes, Format format) {
    std::optional<QtAllocationLimit> limit;
    if (gParallelHolders == 0) limit.emplace();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QtFormatName(format));
    reader.setAutoDetectImageFormat(false);  // the content chose the reader
    std::optional<BmpHeader> bmp;
    QSize stated;
    if (format == Format::Bmp) {
        bmp = ParseBmpHeader(bytes);
        if (!bmp) return {};
        stated = bmp->size.isValid() ? bmp->size : reader.size();
    } else if (format == Format::Mng) {
        stated = MngFrameSize(bytes);
    } else {
        stated = reader.size();
    }
    if (stated.isValid() && !FitsPictureLimit(stated)) return TooLarge(stated);
    // Qt reads a truncated uncompressed BMP as a success and leaves its
    // missing rows uninitialised.
    if (bmp && bmp->pixelsEnd > bytes.size()) return {};
    QImage image;
    if (!reader.read(&image) || image.isNull()) return {};
    // Some readers state no size or a wrong one (an icon's directory may
    // understate the picture it holds).
    if (!FitsPictureLimit(image.size())) return TooLarge(image.size());
    DecodedPicture result;
    result.image = image.convertToFormat(QImage::Format_ARGB32);
    if (result.image.isNull()) return {};
    result.status = DecodedPicture::Status::Ok;
    result.size = result.image.size();
    return result;
}

}  // namespace

void StartPictureDecoder() {
#ifdef DOTWRIGHT_HAVE_MAGICK
    StartMagickDecoder();
#endif
}

ParallelDecoding::ParallelDecoding() {
    if (gParallelHolders++ == 0) {
        gSavedLimit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(kQtAllocationLimitMb);
    }
}

ParallelDecoding::~ParallelDecoding() {
    if (--gParallelHolders == 0) QImageReader::setAllocationLimit(gSavedLimit);
}

DecodedPicture DecodePictureFile(const QString& path) {
    try {
        const std::optional<QByteArray> bytes = ReadRegularFile(path);
        if (!bytes || bytes->isEmpty()) return {};
        const Format format = DetectFormat(*bytes, path);
        if (format == Format::Unknown) return {};
        DecodedPicture result;
        if (QtFormatName(format) != nullptr) result = DecodeWithQt(*bytes, format);
#ifdef DOTWRIGHT_HAVE_MAGICK
        const bool qtRefused = QtFormatName(format) == nullptr ||
                               (format == Format::Tga && result.status == DecodedPicture::Status::NoPicture);
        if (qtRefused && MagickCoder(format) != nullptr)
            result = DecodeWithMagick(*bytes, MagickCoder(format));
#endif
        return result;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace dw
