#include "import/PictureDecoder.h"

#include <dlfcn.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include "files/RegularFile.h"
#include "import/BmpRle.h"
#include "import/IffPicture.h"
#include "import/PictureFormat.h"

#ifdef DOTWRIGHT_HAVE_MAGICK
#include "import/MagickDecoder.h"
#endif

namespace dw {
namespace {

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

// What Qt's readers say ("libpng warning: ...", "Corrupt JPEG data") while
// a thread decodes belongs to that picture's failure, not to the terminal.
// The handler is installed once and passes every other thread's messages on.
QtMessageHandler gPreviousHandler = nullptr;
thread_local std::string* tReaderSays = nullptr;

void KeepReaderMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (tReaderSays != nullptr && type != QtFatalMsg) {
        if (tReaderSays->empty()) *tReaderSays = text.simplified().toStdString();
        return;
    }
    if (gPreviousHandler != nullptr) gPreviousHandler(type, context, text);
}

// libtiff, under Qt's TIFF reader, prints its errors and warnings on
// standard error itself unless handlers are set, through its own C API.
void KeepTiffMessage(const char* /*module*/, const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    if (tReaderSays != nullptr) {
        if (tReaderSays->empty()) *tReaderSays = text;
        return;
    }
    qWarning("%s", text);
}

// Once, when the first TIFF is read: a run without one never loads libtiff.
void KeepTiffMessages() {
    using Handler = void (*)(const char*, const char*, va_list);
    using SetHandler = Handler (*)(Handler);
    for (const char* name : {"libtiff.so.6", "libtiff.so.5"}) {
        void* tiff = ::dlopen(name, RTLD_LAZY | RTLD_LOCAL);
        if (tiff == nullptr) continue;
        for (const char* setter : {"TIFFSetErrorHandler", "TIFFSetWarningHandler"})
            if (const auto set = reinterpret_cast<SetHandler>(::dlsym(tiff, setter))) set(KeepTiffMessage);
        return;  // stays loaded: Qt's TIFF reader uses the same library
    }
}

class ReaderMessages {
public:
    ReaderMessages() : outer_(std::exchange(tReaderSays, &said_)) {
        static std::once_flag installed;
        std::call_once(installed, [] { gPreviousHandler = qInstallMessageHandler(KeepReaderMessages); });
    }
    ~ReaderMessages() { tReaderSays = outer_; }
    ReaderMessages(const ReaderMessages&) = delete;
    ReaderMessages& operator=(const ReaderMessages&) = delete;
    const std::string& first() const { return said_; }

private:
    std::string said_;
    std::string* outer_;
};

DecodedPicture Failed(DecodeFailure failure, std::string detail = {}) {
    DecodedPicture result;
    result.failure = failure;
    result.detail = std::move(detail);
    return result;
}

DecodedPicture TooLarge(QSize size, std::string detail = {}) {
    DecodedPicture result = Failed(DecodeFailure::TooLarge, std::move(detail));
    result.status = DecodedPicture::Status::TooLarge;
    result.size = size;
    return result;
}

DecodedPicture Decoded(QImage image) {
    DecodedPicture result;
    // A picture without transparency stays RGB32: a large photo is neither
    // copied nor scanned for transparent pixels later.
    result.image =
        image.format() == QImage::Format_RGB32 ? std::move(image) : image.convertToFormat(QImage::Format_ARGB32);
    if (result.image.isNull()) return Failed(DecodeFailure::Damaged);
    result.status = DecodedPicture::Status::Ok;
    result.failure = DecodeFailure::None;
    result.size = result.image.size();
    return result;
}

// A size the content states after its header: checked again.
DecodedPicture Checked(QImage image) {
    if (!FitsDecoderLimit(image.size())) return TooLarge(image.size());
    return Decoded(std::move(image));
}

QImage ToImage(int width, int height, const std::vector<std::uint32_t>& pixels) {
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                    reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}

DecodedPicture DecodeIff(const QByteArray& bytes) {
    const IffPicture iff = DecodeIffPicture(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                            kMaxDecodedSide, kMaxDecodedPixels);
    if (iff.status == IffPicture::Status::TooLarge) return TooLarge(QSize(iff.width, iff.height));
    if (iff.status != IffPicture::Status::Ok) return Failed(DecodeFailure::Damaged, iff.error);
    QImage image = ToImage(iff.width, iff.height, iff.pixels);
    if (image.isNull()) return Failed(DecodeFailure::Damaged);
    return Decoded(std::move(image));
}

DecodedPicture DecodeWithQt(QByteArray bytes, PictureFormat format) {
    if (format == PictureFormat::Tiff) {
        static std::once_flag tiff;
        std::call_once(tiff, KeepTiffMessages);
    }
    // Before Qt's reader even reads the header: what the header states, then
    // what would make libpng or libjpeg print or spin.
    if (const QSize header = HeaderStatedSize(bytes, format); header.isValid() && !FitsDecoderLimit(header))
        return TooLarge(header);
    const std::string refusal = format == PictureFormat::Jpeg  ? CheckJpegScans(bytes)
                                : format == PictureFormat::Png ? CheckPngChunks(bytes)
                                                               : std::string();
    if (!refusal.empty()) return Failed(DecodeFailure::Damaged, refusal);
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
        if (!bmp) return Failed(DecodeFailure::Damaged, "the header is cut short");
        stated = bmp->size.isValid() ? bmp->size : reader.size();
    } else if (format == PictureFormat::Mng) {
        const MngFrames frames = CheckMngChunks(bytes);
        if (!frames.refusal.empty()) return Failed(DecodeFailure::Damaged, frames.refusal);
        stated = frames.largest;
    } else {
        stated = reader.size();
    }
    if (stated.isValid() && !FitsDecoderLimit(stated)) return TooLarge(stated);
    // Qt reads a truncated BMP as a success and leaves its missing rows
    // uninitialised; the compressed layouts are decoded here instead.
    if (bmp && bmp->pixelsEnd > bytes.size()) return Failed(DecodeFailure::Damaged, "shorter than its pixel data");
    if (bmp && bmp->runLength) {
        const RleBmp rle = DecodeRleBmp(bytes);
        if (!rle.error.empty()) return Failed(DecodeFailure::Damaged, rle.error);
        QImage image = ToImage(rle.width, rle.height, rle.pixels);
        if (image.isNull()) return Failed(DecodeFailure::Damaged);
        return Checked(std::move(image));
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        if (reader.error() == QImageReader::UnknownError) return Failed(DecodeFailure::Damaged);
        return Failed(DecodeFailure::Damaged, reader.errorString().toStdString());
    }
    // Some readers state no size or a wrong one (an icon's directory may
    // understate the picture it holds).
    const QSize first = image.size();
    DecodedPicture result = Checked(std::move(image));
    if (format == PictureFormat::Gif && result.status == DecodedPicture::Status::Ok) {
        // Each frame of an animation is one sprite frame, as many as fit a
        // bound of memory.
        constexpr qint64 kAnimationPixels = 16LL * 1024 * 1024;
        qint64 pixels = static_cast<qint64>(first.width()) * first.height();
        QImage next;
        while (reader.canRead() && reader.read(&next) && next.size() == first) {
            pixels += static_cast<qint64>(first.width()) * first.height();
            if (pixels > kAnimationPixels) break;
            result.laterFrames.push_back(next.convertToFormat(QImage::Format_ARGB32));
        }
    }
    return result;
}

DecodedPicture DecodeBytesSaying(const QByteArray& bytes, const QString& name) {
    if (bytes.isEmpty()) return Failed(DecodeFailure::UnknownFormat, "the file is empty");
    const PictureFormat format = DetectPictureFormat(bytes, name);
    if (format == PictureFormat::Unknown) return Failed(DecodeFailure::UnknownFormat);
    if (format == PictureFormat::Iff) return DecodeIff(bytes);
    DecodedPicture result = Failed(DecodeFailure::UnknownFormat);
    if (QtFormatName(format) != nullptr) result = DecodeWithQt(bytes, format);
#ifdef DOTWRIGHT_HAVE_MAGICK
    const bool qtRefused = QtFormatName(format) == nullptr ||
                           (format == PictureFormat::Tga && result.status == DecodedPicture::Status::NoPicture);
    if (qtRefused && MagickCoder(format) != nullptr) result = DecodeWithMagick(bytes, MagickCoder(format));
#endif
    return result;
}

// What the reader said is the better reason for a failure.
DecodedPicture DecodeBytes(const QByteArray& bytes, const QString& name) {
    const ReaderMessages said;
    DecodedPicture result = DecodeBytesSaying(bytes, name);
    if (result.failure == DecodeFailure::Damaged && !said.first().empty()) result.detail = said.first();
    return result;
}

DecodeFailure FromFileProblem(FileProblem problem) {
    switch (problem) {
        case FileProblem::Missing:
            return DecodeFailure::Missing;
        case FileProblem::AccessDenied:
            return DecodeFailure::AccessDenied;
        case FileProblem::Folder:
            return DecodeFailure::Folder;
        case FileProblem::Link:
        case FileProblem::Fifo:
        case FileProblem::Device:
        case FileProblem::NotRegular:
            return DecodeFailure::NotRegularFile;
        case FileProblem::TooLarge:
            return DecodeFailure::TooLarge;
        case FileProblem::None:
        case FileProblem::NotOwned:
        case FileProblem::ReadError:
            break;
    }
    return DecodeFailure::Unreadable;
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

DecodedPicture DecodePictureBytes(const QByteArray& bytes, const QString& name) {
    try {
        return DecodeBytes(bytes, name);
    } catch (const std::exception& e) {
        return Failed(DecodeFailure::Damaged, e.what());
    }
}

DecodedPicture DecodePictureFile(const std::string& path) {
    try {
        FileContent file = ReadRegularFile(path, {kMaxPictureFileBytes});
        if (!file.ok()) {
            const DecodeFailure failure = FromFileProblem(file.problem);
            std::string detail = DescribeFileProblem(file, kMaxPictureFileBytes);
            if (failure == DecodeFailure::TooLarge) return TooLarge({}, std::move(detail));
            return Failed(failure, std::move(detail));
        }
        const QByteArray bytes = QByteArray::fromRawData(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
        return DecodeBytes(bytes, QFile::decodeName(QByteArray::fromStdString(path)));
    } catch (const std::exception& e) {
        return Failed(DecodeFailure::Damaged, e.what());
    }
}

DecodedPicture DecodePictureFile(const QString& path) {
    return DecodePictureFile(QFile::encodeName(path).toStdString());
}

std::string DescribeDecodeFailure(const DecodedPicture& decoded) {
    switch (decoded.failure) {
        case DecodeFailure::None:
            return {};
        case DecodeFailure::Missing:
            return "no such file";
        case DecodeFailure::AccessDenied:
            return "permission denied";
        case DecodeFailure::Folder:
            return "is a folder";
        case DecodeFailure::NotRegularFile:
        case DecodeFailure::Unreadable:
            return decoded.detail.empty() ? "cannot be read" : decoded.detail;
        case DecodeFailure::UnknownFormat:
            return "not a picture Dotwright reads";
        case DecodeFailure::Damaged:
            return decoded.detail.empty() ? "damaged picture" : "damaged picture: " + decoded.detail;
        case DecodeFailure::TooLarge:
            if (decoded.size.isValid())
                return std::to_string(decoded.size.width()) + "x" + std::to_string(decoded.size.height());
            return decoded.detail.empty() ? "too large" : decoded.detail;
    }
    return {};
}

}  // namespace dw
