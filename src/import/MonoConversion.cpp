#include "import/MonoConversion.h"

#include "bitmap/Grey.h"
#include "bitmap/PixelRows.h"

namespace dw {

namespace {

constexpr quint32 kBlack = 0x000000u;
constexpr quint32 kWhite = 0xFFFFFFu;
constexpr int kLargestSide = 255;  // a record holds each side in one byte

}  // namespace

DrawingSurface ComposeOriginal(const QImage& picture) {
    DrawingSurface original(picture.size());
    // Transparent pixels then show the box's face, as the dialog shows them.
    original.ClearSurface(ButtonFaceColour(), FillStyle::Solid);
    original.DrawPicture(picture);
    return original;
}

void ApplyThreshold(DrawingSurface& bitmap, int threshold) {
    PixelBlock block = bitmap.ReadSurfacePixels();
    for (quint32& pixel : block.pixels) {
        const int red = static_cast<int>((pixel >> 16) & 0xFFu);
        const int green = static_cast<int>((pixel >> 8) & 0xFFu);
        const int blue = static_cast<int>(pixel & 0xFFu);
        pixel = IsBlackAtThreshold(red, green, blue, threshold) ? kBlack : kWhite;
    }
    bitmap.WriteSurfacePixels(block);
}

std::optional<PackedBitmap> TakeMonoBitmap(const DrawingSurface& box) {
    const PixelBlock block = box.ReadSurfacePixels();
    const int w = block.width;
    const int h = block.height;
    // The width and height bytes could not hold anything else.
    if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) return std::nullopt;
    PixelRows rows(static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < block.pixels.size(); ++i) {
        const quint32 colour = block.pixels[i] & 0xFFFFFFu;
        if (colour != kBlack && colour != kWhite) return std::nullopt;
        rows[i / static_cast<std::size_t>(w)].push_back(colour == kBlack ? '1' : '0');
    }
    return PackRows(rows, w, h);
}

DrawingSurface MonoPreview(const DrawingSurface& original, int threshold) {
    const QSize size = original.GetSurfaceSize();
    DrawingSurface scratch(size);
    scratch.CopySurfaceRect(original, 0, 0, size.width() - 1, size.height() - 1, 0, 0);
    ApplyThreshold(scratch, threshold);
    return scratch;
}

PackedBitmap ConvertPicture(const QImage& picture, int threshold) {
    const DrawingSurface original = ComposeOriginal(picture);
    if (std::optional<PackedBitmap> mono = TakeMonoBitmap(original)) return *std::move(mono);
    return TakeMonoBitmap(MonoPreview(original, threshold)).value_or(PackedBitmap());
}

}  // namespace dw
