// The Magick++ plugin: a module of its own, opened by the decoder the first
// time a picture needs it, so that a run of pictures Qt reads never loads
// ImageMagick and its libraries.
#include <Magick++.h>

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QtEndian>

#include "picture/LoadFailure.h"
#include "picture/MagickDecoder.h"
#include "picture/MagickPluginApi.h"
#ifdef DOTWRIGHT_LIMIT_OPENMP
#include <omp.h>
#endif

#include <bit>
#include <climits>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>

namespace dw {
namespace {

// Everything refused but the raster coders we name. JNG reads its colour
// and alpha streams through the JPEG and PNG coders. The policy guards
// against a coder ever reaching a script or vector format (SVG, MVG, MSL,
// TEXT...), a delegate program, or an "@file" name.
constexpr const char kPolicy[] = R"(<policymap>
  <policy domain="delegate" rights="none" pattern="*"/>
  <policy domain="filter" rights="none" pattern="*"/>
  <policy domain="path" rights="none" pattern="@*"/>
  <policy domain="coder" rights="none" pattern="*"/>
  <policy domain="coder" rights="read" pattern="{PCX,PCD,CUT,SUN,JNG,JPEG,PNG,PSD,HDR,TGA}"/>
</policymap>)";

constexpr MagickCore::MagickSizeType kMiB = 1024 * 1024;

// Backstops only: a picture past the decoder's bound is refused on its
// pinged size before these matter. 40 megapixels take 320 MB in the pixel
// cache (four 16-bit channels), 400 MB with a colour index beside them.
// A system's policy can only lower these, and may hold the memory below
// that (Debian's allows 256 MiB): the rest of the cache then goes to a
// memory-mapped temporary file, which ImageMagick makes under a fresh name
// for this user alone and removes with the picture.
void LimitResources() {
    Magick::ResourceLimits::width(16384);
    Magick::ResourceLimits::height(16384);
    Magick::ResourceLimits::area(64 * kMiB);
    Magick::ResourceLimits::memory(512 * kMiB);
    Magick::ResourceLimits::map(512 * kMiB);
    Magick::ResourceLimits::disk(1024 * kMiB);
    Magick::ResourceLimits::listLength(16);
    Magick::ResourceLimits::thread(1);
}

// The thread limit does not reach every parallel loop (the colour space
// conversions use them all); a picture of 255 x 255 needs no pool. OpenMP
// keeps this setting per thread, so it is made by every decoding thread.
void OneOpenMpThread() {
#ifdef DOTWRIGHT_LIMIT_OPENMP
    omp_set_num_threads(1);
#endif
}

bool InstallPolicy() {
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    const bool installed = MagickCore::SetMagickSecurityPolicy(kPolicy, exception) != MagickCore::MagickFalse;
    MagickCore::DestroyExceptionInfo(exception);
    return installed;
}

// A path that can exist for no one (its parent is a device).
constexpr const char kNoSuchFile[] = "/dev/null/picture";

bool gUsable = false;  // written once, under gStart
std::once_flag gStart;
// One decode at a time: pictures Magick++ reads are rare in a batch, and
// its coders then never share their state between threads.
std::mutex gDecoding;

bool Is(const char* coder, const char* name) { return std::strcmp(coder, name) == 0; }

// ImageMagick's words without what would only confuse: the program's name
// before them, and after them the picture's name (kNoSuchFile), the place
// in ImageMagick's sources and whatever errno last held.
std::string MagickReason(const std::exception& e) {
    std::string_view text = e.what();
    const std::string client = std::string(MagickCore::GetClientName()) + ": ";
    if (text.starts_with(client)) text.remove_prefix(client.size());
    for (const char* tail : {" `", " @ "})
        if (const std::size_t at = text.find(tail); at != std::string_view::npos) text = text.substr(0, at);
    return text.empty() ? std::string(e.what()) : std::string(text);
}

// ImageMagick's resource limits refused `stated` (invalid while pinging).
// A ping takes no pixels: its header states more than the limits allow.
// A picture within the decoder's bound is not damaged: the limits are what
// to change.
DecodeResult NoRoomFor(QSize stated) {
    if (!stated.isValid()) return DecodedPicture::tooLarge({});
    auto mib = [](MagickCore::ResourceType type) {
        return std::to_string(MagickCore::GetMagickResourceLimit(type) / kMiB) + " MiB";
    };
    return CannotReadFailure("ImageMagick may not take the memory a " + std::to_string(stated.width()) + "x" +
                             std::to_string(stated.height()) +
                             " picture needs (its limits: " + mib(MagickCore::MemoryResource) + " of memory, " +
                             mib(MagickCore::DiskResource) + " of disk)");
}

// With quiet off Magick++ throws a warning once the picture is read. A
// corrupt-image warning (the data ends early, a run overflows its row) is
// damage; other warnings (a stray chunk, an unknown tag) leave it whole.
template <typename Step>
void TakingWarnings(Step step) {
    try {
        step();
    } catch (const Magick::WarningCorruptImage&) {
        throw;
    } catch (const Magick::Warning&) {
    }
}

int Side(quint64 pixels) { return pixels > INT_MAX ? INT_MAX : static_cast<int>(pixels); }

// The Radiance resolution line, "-Y rows +X columns" (or another order of
// the axes), follows the first empty line.
QSize RadianceSize(const QByteArray& bytes) {
    const qsizetype blank = bytes.left(64 * 1024).indexOf("\n\n");
    if (blank < 0) return {};
    const qsizetype start = blank + 2;
    const qsizetype end = bytes.indexOf('\n', start);
    const QList<QByteArray> fields = bytes.mid(start, end < 0 ? -1 : end - start).simplified().split(' ');
    if (fields.size() != 4 || fields[0].size() != 2 || fields[2].size() != 2) return {};
    bool firstOk = false;
    bool secondOk = false;
    const quint64 first = fields[1].toULongLong(&firstOk);
    const quint64 second = fields[3].toULongLong(&secondOk);
    if (!firstOk || !secondOk) return {};
    return fields[0].endsWith('Y') ? QSize(Side(second), Side(first)) : QSize(Side(first), Side(second));
}

// The HDR coder checks the resource limits while pinging, so the ping of a
// large picture fails before telling its size (as the PSD coder's would:
// the decoder reads that header), and the JNG coder needs the whole colour
// stream to ping: their headers are read here.
QSize StatedSize(const QByteArray& bytes, const char* coder) {
    if (Is(coder, kMagickJng) && bytes.size() >= 24 && bytes.mid(12, 4) == "JHDR")
        return QSize(Side(qFromBigEndian<quint32>(bytes.constData() + 16)),
                     Side(qFromBigEndian<quint32>(bytes.constData() + 20)));
    if (Is(coder, kMagickRadiance)) return RadianceSize(bytes);
    // Dr. Halo: two little-endian 16-bit sides open the file.
    if (Is(coder, kMagickDrHalo) && bytes.size() >= 4)
        return QSize(qFromLittleEndian<quint16>(bytes.constData()), qFromLittleEndian<quint16>(bytes.constData() + 2));
    return {};
}

void Prepare(Magick::Image& image, const char* coder) {
    image.quiet(false);  // see TakingWarnings
    image.magick(coder);
    // The CUT coder looks for a palette file named after the picture (with
    // an empty name: "PAL" in the working directory, which could be a FIFO).
    // Under a path that cannot exist it finds none.
    image.fileName(kNoSuchFile);
    if (Is(coder, kMagickPhotoCd)) {
        // A Photo CD holds five sizes; this hint selects Base/16, 192 x 128.
        image.size(Magick::Geometry(192, 128));
    } else {
        image.subImage(0);
        image.subRange(1);
    }
}

Picture ToArgb32(Magick::Image& image, QSize size) {
    if (image.colorSpace() != Magick::sRGBColorspace) image.colorSpace(Magick::sRGBColorspace);
    Picture result = MakePicture(size.width(), size.height());
    if (result.isNull()) return result;
    // A picture holds one native-endian 0xAARRGGBB word per pixel.
    const char* order = std::endian::native == std::endian::little ? "BGRA" : "ARGB";
    for (int y = 0; y < result.height; ++y)
        image.write(0, static_cast<ssize_t>(y), static_cast<size_t>(result.width), 1, order, Magick::CharPixel,
                    result.row(y));
    if (!image.matte()) {
        for (std::uint32_t& pixel : result.pixels) pixel |= 0xff000000u;
        result.opaque = true;
    }
    return result;
}

bool Start() {
    std::call_once(gStart, [] {
        try {
            Magick::InitializeMagick(nullptr);
            gUsable = InstallPolicy();
            if (gUsable) LimitResources();
        } catch (const std::exception&) {
            gUsable = false;
        }
    });
    return gUsable;
}

DecodeResult Decode(ContentView content, const char* coder) {
    const QByteArray bytes = QByteArray::fromRawData(content.data(), static_cast<qsizetype>(content.size()));
    const Failure damaged = DamagedFailure();
    if (!Start()) return DamagedFailure("the decoder for this format could not be started");
    if (bytes.isEmpty()) return damaged;
    const std::lock_guard<std::mutex> decoding(gDecoding);
    OneOpenMpThread();
    auto tooLarge = [](QSize size) { return DecodedPicture::tooLarge(PixelSize(size.width(), size.height())); };
    const QSize peeked = StatedSize(bytes, coder);
    if (peeked.isValid() && !FitsDecoderLimit(PixelSize(peeked.width(), peeked.height()))) return tooLarge(peeked);
    QSize stated;
    try {
        const Magick::Blob blob(bytes.constData(), static_cast<size_t>(bytes.size()));
        Magick::Image header;
        Prepare(header, coder);
        TakingWarnings([&] { header.ping(blob); });
        stated = QSize(Side(header.columns()), Side(header.rows()));
        if (stated.isEmpty()) return damaged;
        if (!FitsDecoderLimit(PixelSize(stated.width(), stated.height()))) return tooLarge(stated);
        Magick::Image image;
        Prepare(image, coder);
        TakingWarnings([&] { image.read(blob); });
        image.quiet(true);  // read: what the conversions below might warn of is no damage
        // Checked again: a Photo CD turns upright only when read.
        const QSize decoded(Side(image.columns()), Side(image.rows()));
        if (decoded.isEmpty()) return damaged;
        if (!FitsDecoderLimit(PixelSize(decoded.width(), decoded.height()))) return tooLarge(decoded);
        return DecodedOrDamaged(ToArgb32(image, decoded));
    } catch (const Magick::ErrorResourceLimit&) {
        return NoRoomFor(stated);
    } catch (const Magick::ErrorCache&) {  // "cache resources exhausted"
        return NoRoomFor(stated);
    } catch (const std::exception& e) {
        return DamagedFailure(MagickReason(e));
    }
}

constexpr MagickPluginApi kApi{kMagickPluginVersion, Start, Decode};

}  // namespace
}  // namespace dw

extern "C" __attribute__((visibility("default"))) const dw::MagickPluginApi* dotwright_magick_plugin() {
    return &dw::kApi;
}
