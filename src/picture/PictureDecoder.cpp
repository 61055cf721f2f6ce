#include "picture/PictureDecoder.h"

#include <exception>
#include <mutex>
#include <utility>

#include "files/RegularFile.h"
#include "picture/BmpPicture.h"
#include "picture/CutShort.h"
#include "picture/GifPicture.h"
#include "picture/IffPicture.h"
#include "picture/LoadFailure.h"
#include "picture/PictureFormat.h"
#include "picture/PluginLoader.h"
#include "picture/PngPicture.h"
#include "picture/QtReaderPluginApi.h"

#ifdef DOTWRIGHT_HAVE_MAGICK
#include "picture/MagickDecoder.h"
#endif

namespace dw {
namespace {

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

// Changed only while no picture is being read, as ParallelDecoding says.
int gParallelHolders = 0;

// Qt's readers, opened with the first picture that needs one; a run of
// pictures we read ourselves never loads Qt.
const QtReaderPluginApi* gQtReader = nullptr;  // written once, under gQtLoad
Failure gQtRefusal;                            // why not, likewise
std::once_flag gQtLoad;

const QtReaderPluginApi* QtReader() {
    std::call_once(gQtLoad, [] {
        PluginEntry plugin = OpenPluginEntry(DOTWRIGHT_QT_READER_PLUGIN, "dotwright_qt_reader_plugin");
        gQtReader = PluginTable<DotwrightQtReaderPluginEntry>(plugin, kQtReaderPluginVersion);
        if (!plugin.function) gQtRefusal = plugin.function.failure();
        if (gQtReader != nullptr && gParallelHolders > 0) gQtReader->holdAllocationLimit(true);
    });
    return gQtReader;
}

// What would make a reader spin, or what it would take cut short without a
// word; done when the content may be read.
Result<void> ContentRefusal(ContentView bytes, PictureFormat format) {
    switch (format) {
        case PictureFormat::Jpeg:
            return CheckJpegMarkers(bytes);
        case PictureFormat::Gif:
            return CheckGifBlocks(bytes);
        case PictureFormat::Xbm:
            return CheckXbmValues(bytes);
        case PictureFormat::Photoshop:
            return CheckPsdSections(bytes);
        default:
            return {};
    }
}

DecodeResult DecodeWithQt(ContentView bytes, PictureFormat format) {
    // Qt's icon reader hands an embedded PNG to Qt's PNG reader, which
    // inflates all the compressed data past the last row: ours reads it,
    // with the pixels Qt's gives.
    if (const std::optional<ContentView> png = format == PictureFormat::Ico ? IconPng(bytes) : std::nullopt)
        return DecodePngPicture(std::span(png->data(), png->size()), kMaxDecodedSide, kMaxDecodedPixels);
    bool askSize = true;
    if (format == PictureFormat::Mng) {
        const Result<PixelSize> largest = CheckMngChunks(bytes);
        if (!largest) return largest.failure();
        askSize = false;
        if (largest->isValid() && !FitsDecoderLimit(*largest)) return DecodedPicture::tooLarge(*largest);
    }
    const QtReaderPluginApi* qt = QtReader();
    if (qt == nullptr) return NotInstalledFailure(gQtRefusal);
    return qt->decode(bytes, QtFormatName(format), askSize, gParallelHolders > 0);
}

// No picture within the bound needs more bytes than kMaxPictureFileBytes.
DecodeResult DecodeBytes(ContentView bytes, std::string_view name, PixelReading reading) {
    if (bytes.empty()) return NotAPictureFailure("the file is empty");
    if (bytes.size() > kMaxPictureFileBytes) return TooLargeFileFailure(bytes.size());
    const PictureFormat format = DetectPictureFormat(bytes, name);
    if (format == PictureFormat::Unknown) return NotAPictureFailure();
    const std::span<const char> file(bytes.data(), bytes.size());
    if (format == PictureFormat::Png) return DecodePngPicture(file, kMaxDecodedSide, kMaxDecodedPixels, reading);
    if (format == PictureFormat::Iff) return DecodeIffPicture(file, kMaxDecodedSide, kMaxDecodedPixels);
    if (format == PictureFormat::Bmp) return DecodeBmpPicture(file, kMaxDecodedSide, kMaxDecodedPixels);
    // Before another reader even reads the header: what the header states,
    // then the content.
    if (const PixelSize header = HeaderStatedSize(bytes, format); header.isValid() && !FitsDecoderLimit(header))
        return DecodedPicture::tooLarge(header);
    if (const Result<void> refusal = ContentRefusal(bytes, format); !refusal) return refusal.failure();
    if (format == PictureFormat::Gif) return DecodeGifPicture(file, kMaxDecodedSide, kMaxDecodedPixels);
    DecodeResult result = NotAPictureFailure();
    if (QtFormatName(format) != nullptr) result = DecodeWithQt(bytes, format);
#ifdef DOTWRIGHT_HAVE_MAGICK
    const bool qtRefused = QtFormatName(format) == nullptr || (format == PictureFormat::Tga && !result.ok());
    if (qtRefused && MagickCoder(format) != nullptr) result = DecodeWithMagick(bytes, MagickCoder(format));
#endif
    return result;
}

// Bytes a pixel a reader allocates at most: the picture's own, and Qt's or
// ImageMagick's image besides, which Qt may convert to 32 bits first.
constexpr std::uint64_t kPictureBytesPerPixel = 4;
constexpr std::uint64_t kQtBytesPerPixel = 12;
constexpr std::uint64_t kMagickBytesPerPixel = 12;  // 16 bits a channel, then ours

// The size one of our readers takes from the header: asked to decode into
// no room at all, it refuses the picture with that size.
PixelSize SizeOurReaderStates(DecodeResult (*reader)(std::span<const char>, int, std::int64_t), ContentView bytes) {
    const DecodeResult refused = reader(std::span(bytes.data(), bytes.size()), 0, 0);
    return refused.ok() && refused->isTooLarge() ? refused->size : PixelSize();
}

// What the MemoryGate is told before the decoding, besides the file.
std::uint64_t DecodingMemory(ContentView bytes, std::string_view name) {
    const PictureFormat format = DetectPictureFormat(bytes, name);
    PixelSize size;
    std::uint64_t perPixel = kQtBytesPerPixel;
    switch (format) {
        case PictureFormat::Unknown:
            return 0;
        case PictureFormat::Png:
            size = SizeOurReaderStates([](std::span<const char> file, int side,
                                          std::int64_t pixels) { return DecodePngPicture(file, side, pixels); },
                                       bytes);
            perPixel = kPictureBytesPerPixel;
            break;
        case PictureFormat::Bmp:
            size = SizeOurReaderStates(DecodeBmpPicture, bytes);
            perPixel = kPictureBytesPerPixel;
            break;
        case PictureFormat::Iff:
            size = SizeOurReaderStates(DecodeIffPicture, bytes);
            perPixel = kPictureBytesPerPixel;
            break;
        case PictureFormat::Gif:
            return GifDecodingBytes(std::span(bytes.data(), bytes.size()));
        case PictureFormat::Mng:
            if (const Result<PixelSize> largest = CheckMngChunks(bytes)) size = *largest;
            break;
        case PictureFormat::Jpeg: {
            const JpegFrame frame = ReadJpegFrame(bytes);
            size = frame.size;
            // Qt reads a colour photo straight into the picture.
            if (frame.components >= 3) perPixel = kPictureBytesPerPixel;
            break;
        }
        default:
            size = HeaderStatedSize(bytes, format);
            if (QtFormatName(format) == nullptr || format == PictureFormat::Tga) perPixel = kMagickBytesPerPixel;
            break;
    }
    if (size.isValid() && !FitsDecoderLimit(size)) return 0;  // refused before any pixel
    const std::uint64_t pixels = size.isValid() ? static_cast<std::uint64_t>(std::int64_t{size.width()} * size.height())
                                                : std::uint64_t{kMaxDecodedPixels};
    return pixels * perPixel;
}

}  // namespace

ParallelDecoding::ParallelDecoding() {
    if (gParallelHolders++ == 0 && gQtReader != nullptr) gQtReader->holdAllocationLimit(true);
}

ParallelDecoding::~ParallelDecoding() {
    if (--gParallelHolders == 0 && gQtReader != nullptr) gQtReader->holdAllocationLimit(false);
}

DecodeResult DecodePictureBytes(ContentView bytes, std::string_view name) {
    try {
        return DecodeBytes(bytes, name, PixelReading::Qt);
    } catch (const std::exception& e) {
        return DamagedFailure(e.what());
    }
}

DecodeResult DecodePictureFile(const std::string& path, const MemoryGate& gate, std::optional<FileId>* file,
                               PixelReading reading) {
    if (file != nullptr) file->reset();
    try {
        BeforeReading beforeReading;
        if (gate) beforeReading = [&gate](std::uint64_t size) { gate(2 * size); };
        const FileContent content = ReadRegularFile(path, {kMaxPictureFileBytes}, beforeReading);
        // Kept whatever fails after the file is found.
        if (file != nullptr) *file = content.id;
        if (content.problem == FileProblem::TooLarge) return TooLargeFileFailure(content.size);
        if (!content.ok()) return CannotReadFailure(content.bytes.failure().reason);
        if (gate) gate(content.bytes->size() + DecodingMemory(*content.bytes, path));
        return DecodeBytes(*content.bytes, path, reading);
    } catch (const std::exception& e) {
        return DamagedFailure(e.what());
    }
}

}  // namespace dw
