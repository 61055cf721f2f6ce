#include "picture/TransparencyMask.h"

#include <algorithm>

#include "picture/Conversion.h"
#include "picture/PictureGeometry.h"

namespace dw {

namespace {
constexpr std::uint32_t kOpaqueAlpha = 128;
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kTransparent = 0xFFFFFFFFu;

bool IsOpaquePixel(std::uint32_t pixel) { return pixel >> 24 >= kOpaqueAlpha; }
}  // namespace

PackedBitmap TransparencyMask(const Picture& picture, const ConversionSettings& settings) {
    if (picture.isNull() || picture.opaque) return {};
    const std::optional<ScaleBox> size = ConvertedSize(picture.width, picture.height, settings);
    if (!size) return {};
    if (std::all_of(picture.pixels.begin(), picture.pixels.end(), IsOpaquePixel)) return {};
    // The alpha as an opaque picture (black where opaque), so it takes the
    // same turns and scaling as the picture's colours.
    Picture alpha = MakePicture(picture.width, picture.height);
    alpha.opaque = true;
    std::transform(picture.pixels.begin(), picture.pixels.end(), alpha.pixels.begin(),
                   [](std::uint32_t pixel) { return IsOpaquePixel(pixel) ? kOpaque : kTransparent; });
    if (settings.rotation != 0 || settings.flipHorizontal || settings.flipVertical)
        alpha = TurnPicture(alpha, settings.rotation, settings.flipHorizontal, settings.flipVertical);
    if (alpha.width != size->width || alpha.height != size->height)
        alpha = ScalePicture(alpha, size->width, size->height);
    const Picture& shaped = alpha;
    if (!FitsBitmap(shaped.width, shaped.height)) return {};
    PackedBitmap mask = BlankBitmap(shaped.width, shaped.height);
    for (int y = 0; y < shaped.height; ++y) {
        const std::uint32_t* line = shaped.row(y);
        for (int x = 0; x < shaped.width; ++x)
            if (((line[x] >> 8) & 0xFFu) < 128) SetPixelAt(mask, x, y);  // the green level below half
    }
    return mask;
}

Slot SlotWithMask(PackedBitmap result, PackedBitmap mask) {
    const bool fits =
        !mask.empty() && BitmapWidth(mask) == BitmapWidth(result) && BitmapHeight(mask) == BitmapHeight(result);
    Slot slot = Slot::bitmap(std::move(result));
    if (fits) slot.mask = std::move(mask);
    return slot;
}

void AppendFrames(Slot& slot, const std::vector<Picture>& frames, const ConversionSettings& settings) {
    for (const Picture& frame : frames) {
        ConversionRecord record = Convert(frame, settings);
        if (BitmapWidth(record.bitmap) != BitmapWidth(slot.text) ||
            BitmapHeight(record.bitmap) != BitmapHeight(slot.text))
            return;
        const Slot converted = SlotWithMask(std::move(record.bitmap), std::move(record.mask));
        slot.moreFrames.push_back({converted.text, converted.mask});
    }
}

}  // namespace dw
