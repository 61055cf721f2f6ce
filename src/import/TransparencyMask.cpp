#include "import/TransparencyMask.h"

namespace dw {

namespace {
constexpr int kOpaqueAlpha = 128;
}  // namespace

PackedBitmap TransparencyMask(const QImage& picture) {
    if (!picture.hasAlphaChannel() || picture.width() < 1 || picture.height() < 1 || picture.width() > 255 ||
        picture.height() > 255)
        return {};
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    PackedBitmap mask = BlankBitmap(argb.width(), argb.height());
    bool transparent = false;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) >= kOpaqueAlpha)
                SetPixelAt(mask, x, y);
            else
                transparent = true;
        }
    }
    return transparent ? mask : PackedBitmap();
}

Slot SlotWithMask(const PackedBitmap& result, const QImage& picture) {
    Slot slot = Slot::Bitmap(result);
    if (BitmapWidth(result) == picture.width() && BitmapHeight(result) == picture.height())
        slot.mask = TransparencyMask(picture);
    return slot;
}

}  // namespace dw
