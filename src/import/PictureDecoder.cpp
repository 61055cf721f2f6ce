#include "import/PictureDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <optional>

#include "import/PictureFormat.h"

#ifdef DOTWRIGHT_HAVE_MAGICK
#include "import/MagickDecoder.h"
#endif

namespace dw {
namespace {

// 40 megapixels uncompressed at 48 bits a pixel, the most any format of
// the open dialog stores them in.
constexpr qsizetype kMaxFileBytes = 256 * 1024 * 1024;

// Qt's readers refuse to allocate more than this (in MB) for one picture:
// 40 megapixels at 64 bits a pixel still fit, a lying header costs no more.
constexpr int kQtAllocationLimitMb = 320;

#ifdef DOTWRIGHT_HAVE_MAGICK
const char* MagickCoder(PictureFormat format) {
    switch (format) {
        case PictureFormat::Jng:
            return kMagickJng;
        case PictureFormat::Pcx:
            return kMagickPcx;
        case PictureFormat::PhotoCd:
            return kMagickPhotoCd;
        case PictureFormat::DrHalo:
            return kMagickDrHalo;
        case PictureFormat::SunRaster:
            return kMagickSunRaster;
        case PictureFormat::Photoshop:
            return kMagickPhotoshop;
        case PictureFormat::Radiance:
            return kMagickRadiance;
        case PictureFormat::Tga:
            return kMagickTarga;  // what Qt's TGA reader refuses
        default:
            return nullptr;
    }
}
#endif

// The whole file, or nothing for anything but a readable regular file: a
// folder, a FIFO or a device is never opened for reading, so never blocks.
std::optional<QByteArray> ReadRegularFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (native.isEmpty() || ::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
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

DecodedPicture DecodeWithQt(QByteArray bytes, PictureFormat format) {
    std::optional<QtAllocationLimit> limit;
    if (gParallelHolders == 0) limit.emplace();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QtFormatName(format));
    reader.setAutoDetectImageFormat(false);  // the content chose the reader
    std::optional<BmpHeader> bmp;
    QSize stated;
    if (format == PictureFormat::Bmp) {
        bmp = ParseBmpHeader(bytes);
        if (!bmp) return {};
        stated = bmp->size.isValid() ? bmp->size : reader.size();
    } else if (format == PictureFormat::Mng) {
        stated = MngFrameSize(bytes);
    } else {
        stated = reader.size();
    }
    if (stated.isValid() && !FitsDecoderLimit(stated)) return TooLarge(stated);
    // Qt reads a truncated uncompressed BMP as a success and leaves its
    // missing rows uninitialised.
    if (bmp && bmp->pixelsEnd > bytes.size()) return {};
    QImage image;
    if (!reader.read(&image) || image.isNull()) return {};
    // Some readers state no size or a wrong one (an icon's directory may
    // understate the picture it holds).
    if (!FitsDecoderLimit(image.size())) return TooLarge(image.size());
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
        const PictureFormat format = DetectPictureFormat(*bytes, path);
        if (format == PictureFormat::Unknown) return {};
        DecodedPicture result;
        if (QtFormatName(format) != nullptr) result = DecodeWithQt(*bytes, format);
#ifdef DOTWRIGHT_HAVE_MAGICK
        const bool qtRefused = QtFormatName(format) == nullptr ||
                               (format == PictureFormat::Tga && result.status == DecodedPicture::Status::NoPicture);
        if (qtRefused && MagickCoder(format) != nullptr) result = DecodeWithMagick(*bytes, MagickCoder(format));
#endif
        return result;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace dw
