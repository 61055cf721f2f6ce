/*
 * Paints pixels in one ink, making or dropping the frame's mask as transparency comes and goes.
 */
#include "edit/Paint.h"

namespace dw {

void PaintPixels(Frame& frame, std::span<const PixelPoint> pixels, Ink ink) {
    // The first transparent pixel needs a mask, and one left all clear would hide the whole frame,
    // so every bit is set first.
    if (ink == Ink::Transparent && !frame.mask) {
        Bitmap opaque(frame.image.width(), frame.image.height());
        for (int y = 0; y < opaque.height(); ++y)
            for (int x = 0; x < opaque.width(); ++x) opaque.setPixel(x, y);
        frame.mask = std::move(opaque);
    }
    for (const PixelPoint p : pixels) {
        frame.image.setPixel(p.x, p.y, ink == Ink::Set);
        if (frame.mask) frame.mask->setPixel(p.x, p.y, ink != Ink::Transparent);
    }
    DropOpaqueMask(frame);
}

void DropOpaqueMask(Frame& frame) {
    if (!frame.mask) return;
    for (int y = 0; y < frame.mask->height(); ++y)
        for (std::uint8_t opaque : frame.mask->row(y))
            if (opaque == 0) return;
    frame.mask.reset();
}

}  // namespace dw
