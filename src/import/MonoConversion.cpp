#include "import/MonoConversion.h"

#include "bitmap/Grey.h"

namespace dw {

namespace {

constexpr quint32 kColourBits = 0xFFFFFFu;
constexpr quint32 kBlack = 0x000000u;
constexpr quint32 kWhite = 0xFFFFFFu;
constexpr int kLargestSide = 255;  // a record holds each side in one byte

bool FitsRecord(QSize size) {
    return size.width() >= 1 && size.height() >= 1 && size.width() <= kLargestSide && size.height() <= kLargestSide;
}

// The record of a picture of 32 bits a pixel (RGB32 or ARGB32), packed
// straight from its rows: `blackness(colour)` is 1 for black, 0 for white,
// and -1 for a colour that gives no record.
template <typename Blackness>
std::optional<PackedBitmap> PackPixels(const QImage& image, Blackness blackness) {
    if (!FitsRecord(image.size())) return std::nullopt;
    const int w = image.width();
    const int h = image.height();
    const std::size_t rowBytes = static_cast<std::size_t>(RowBytes(w));
    PackedBitmap record(2 + rowBytes * static_cast<std::size_t>(h), '\0');
    record[0] = static_cast<char>(w);
    record[1] = static_cast<char>(h);
    auto* row = reinterpret_cast<unsigned char*>(record.data() + 2);
    for (int y = 0; y < h; ++y, row += rowBytes) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int black = blackness(line[x] & kColourBits);
            if (black < 0) return std::nullopt;
            if (black != 0) row[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
        }
    }
    return record;
}

std::optional<PackedBitmap> PackMono(const QImage& image) {
    return PackPixels(image, [](quint32 colour) { return colour == kBlack ? 1 : colour == kWhite ? 0 : -1; });
}

PackedBitmap PackThresholded(const QImage& image, int threshold) {
    // Neighbouring pixels mostly share their colour.
    quint32 lastColour = ~kColourBits;  // no colour
    int lastBlack = 0;
    auto blackness = [&](quint32 colour) {
        if (colour != lastColour) {
            lastColour = colour;
            lastBlack = IsBlackAtThreshold(static_cast<int>(colour >> 16), static_cast<int>((colour >> 8) & 0xFFu),
                                           static_cast<int>(colour & 0xFFu), threshold)
                            ? 1
                            : 0;
        }
        return lastBlack;
    };
    return PackPixels(image, blackness).value_or(PackedBitmap());
}

// Drawn over any background, a picture without a transparent pixel shows
// exactly its own colours.
bool IsOpaque(const QImage& picture) {
    if (picture.format() == QImage::Format_RGB32) return true;
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const int w = picture.width();
    const int h = picture.height();
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (line[x] < 0xFF000000u) return false;
    }
    return true;
}

}  // namespace

DrawingSurface ComposeOriginal(const QImage& picture) {
    DrawingSurface original(picture.size());
    // Transparent pixels then show the box's face, as the dialog shows them.
    original.clearSurface(ButtonFaceColour(), FillStyle::Solid);
    original.drawPicture(picture);
    return original;
}

void ApplyThreshold(DrawingSurface& bitmap, int threshold) {
    PixelBlock block = bitmap.readSurfacePixels();
    for (quint32& pixel : block.pixels) {
        const int red = static_cast<int>((pixel >> 16) & 0xFFu);
        const int green = static_cast<int>((pixel >> 8) & 0xFFu);
        const int blue = static_cast<int>(pixel & 0xFFu);
        pixel = IsBlackAtThreshold(red, green, blue, threshold) ? kBlack : kWhite;
    }
    bitmap.writeSurfacePixels(block);
}

std::optional<PackedBitmap> TakeMonoBitmap(const DrawingSurface& box) { return PackMono(box.image()); }

DrawingSurface MonoPreview(const DrawingSurface& original, int threshold) {
    const QSize size = original.surfaceSize();
    DrawingSurface scratch(size);
    scratch.copySurfaceRect(original, 0, 0, size.width() - 1, size.height() - 1, 0, 0);
    ApplyThreshold(scratch, threshold);
    return scratch;
}

PackedBitmap ConvertPicture(const QImage& picture, int threshold) {
    if (!FitsRecord(picture.size())) return {};
    // What the dialog's boxes would hold, without painting them: the
    // thresholded box is packed as it is worked out.
    const QImage original = IsOpaque(picture) ? picture : ComposeOriginal(picture).image();
    if (std::optional<PackedBitmap> mono = PackMono(original)) return *std::move(mono);
    return PackThresholded(original, threshold);
}

}  // namespace dw
