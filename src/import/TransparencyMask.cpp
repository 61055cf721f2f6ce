/*
 * Builds a one-bit mask from a picture's alpha and pairs bitmaps with their masks in slots.
 * TransparencyMask cuts the alpha to black and white, turns and scales it with the conversion's
 * settings and cuts it again. SlotWithMask keeps a mask only when it has the bitmap's size, and
 * AppendFrames converts further frames and adds them to a slot the same way. An empty mask means
 * no mask throughout.
 */
#include "import/TransparencyMask.h"

#include <algorithm>

#include "import/Conversion.h"
#include "import/PictureGeometry.h"

namespace dw {

namespace {
constexpr int kOpaqueAlpha = 128;
constexpr QRgb kOpaque = 0xFF000000u;
constexpr QRgb kTransparent = 0xFFFFFFFFu;
}  // namespace

PackedBitmap TransparencyMask(const QImage& picture, const ConversionSettings& settings) {
    if (picture.isNull() || !picture.hasAlphaChannel()) return {};
    const std::optional<ScaleBox> size = ConvertedSize(picture.width(), picture.height(), settings);
    if (!size) return {};
    // The alpha as an opaque picture (black where opaque), so it takes the
    // same turns and scaling as the picture's colours.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // Lets the scan below stop at the first row with a pixel under alpha 128, before a second
    // image is allocated.
    const auto transparentIn = [&argb](int y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        return std::any_of(line, line + argb.width(), [](QRgb pixel) { return qAlpha(pixel) < kOpaqueAlpha; });
    };
    bool transparent = false;
    for (int y = 0; y < argb.height() && !transparent; ++y) transparent = transparentIn(y);
    if (!transparent) return {};
    QImage alpha(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(alpha.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) out[x] = qAlpha(in[x]) >= kOpaqueAlpha ? kOpaque : kTransparent;
    }
    const QImage turned = TurnPicture(alpha, settings.rotation, settings.flipHorizontal, settings.flipVertical);
    const QImage shaped = ScalePicture(turned, QSize(size->width, size->height));
    if (shaped.width() < 1 || shaped.height() < 1 || shaped.width() > 255 || shaped.height() > 255) return {};
    PackedBitmap mask = BlankBitmap(shaped.width(), shaped.height());
    for (int y = 0; y < shaped.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shaped.constScanLine(y));
        // A reduction mixes black and white into greys, so the cut is made again. The mean is
        // taken in linear light: one transparent pixel in four gives about 137 in sRGB, which is
        // not below 128, so that mask pixel stays clear.
        for (int x = 0; x < shaped.width(); ++x)
            if (qGreen(line[x]) < 128) SetPixelAt(mask, x, y);
    }
    return mask;
}

Slot SlotWithMask(PackedBitmap result, PackedBitmap mask) {
    // The sizes must be compared before result is moved into the slot.
    const bool fits =
        !mask.empty() && BitmapWidth(mask) == BitmapWidth(result) && BitmapHeight(mask) == BitmapHeight(result);
    Slot slot = Slot::bitmap(std::move(result));
    if (fits) slot.mask = std::move(mask);
    return slot;
}

void AppendFrames(Slot& slot, const std::vector<QImage>& frames, const ConversionSettings& settings) {
    for (const QImage& frame : frames) {
        ConversionRecord record = Convert(frame, settings);
        // The first frame of another size ends the loop; frames appended before it stay in the
        // slot.
        if (BitmapWidth(record.bitmap) != BitmapWidth(slot.text) ||
            BitmapHeight(record.bitmap) != BitmapHeight(slot.text))
            return;
        const Slot converted = SlotWithMask(std::move(record.bitmap), std::move(record.mask));
        slot.moreFrames.push_back({converted.text, converted.mask});
    }
}

}  // namespace dw
