/*
 * Flips, turns, shifts, resizes and crops a bitmap by copying its pixels to their new places in a
 * fresh one, so the source stays as it was. Pasting and filling instead change the bitmap they are
 * given. Code that skips a pixel or leaves a margin counts on a new bitmap starting out clear.
 * Resizing is a paste at an offset worked out from the anchor.
 */
#include "edit/Transforms.h"

namespace dw {

Bitmap FlippedHorizontally(const Bitmap& bitmap) {
    Bitmap out(bitmap.width(), bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) out.setPixel(bitmap.width() - 1 - x, y, bitmap.pixel(x, y));
    return out;
}

Bitmap FlippedVertically(const Bitmap& bitmap) {
    Bitmap out(bitmap.width(), bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) out.setPixel(x, bitmap.height() - 1 - y, bitmap.pixel(x, y));
    return out;
}

PictureSize TurnedSize(PictureSize size, int quarterTurns) {
    // The remainder of a negative number is negative in C++, hence the added 4: -1 becomes 3, an
    // odd turn, and the sides swap.
    if (((quarterTurns % 4) + 4) % 4 % 2 == 1) return {size.height, size.width};
    return size;
}

Bitmap Turned(const Bitmap& bitmap, int quarterTurns) {
    const int turns = ((quarterTurns % 4) + 4) % 4;
    const int w = bitmap.width();
    const int h = bitmap.height();
    const PictureSize size = TurnedSize({w, h}, turns);
    Bitmap out(size.width, size.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The new bitmap is already clear, so only set pixels need a place.
            if (!bitmap.pixel(x, y)) continue;
            switch (turns) {
                case 1:
                    // In a picture 3 wide and 2 high, the top-left pixel (0, 0) goes to (1, 0),
                    // the top-right of the 2 by 3 result.
                    out.setPixel(h - 1 - y, x);
                    break;
                case 2:
                    out.setPixel(w - 1 - x, h - 1 - y);
                    break;
                case 3:
                    out.setPixel(y, w - 1 - x);
                    break;
                default:
                    out.setPixel(x, y);
                    break;
            }
        }
    return out;
}

Bitmap Shifted(const Bitmap& bitmap, int dx, int dy) {
    const int w = bitmap.width();
    const int h = bitmap.height();
    Bitmap out(w, h);
    if (bitmap.isEmpty()) return out;
    // Adding the side after the first remainder brings negative positions back into range: with w
    // 8 and dx -1, column 0 goes to 7.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.setPixel(((x + dx) % w + w) % w, ((y + dy) % h + h) % h, bitmap.pixel(x, y));
    return out;
}

PixelPoint ResizeOffset(PictureSize from, PictureSize to, ResizeAnchor anchor) {
    const auto place = [](int room, int side, int where) {  // where: 0 start, 1 centre, 2 end
        // Division drops the fraction towards zero: 6 columns centred in 9 start at 1, leaving 1
        // on the left and 2 on the right. When shrinking, the offset is negative, so 9 columns
        // centred in 6 start at -1.
        return where == 0 ? 0 : where == 1 ? (room - side) / 2 : room - side;
    };
    // The casts rely on both anchor enums listing start, centre and end in that order.
    return {place(to.width, from.width, static_cast<int>(anchor.horizontal)),
            place(to.height, from.height, static_cast<int>(anchor.vertical))};
}

Bitmap Resized(const Bitmap& bitmap, PictureSize size, ResizeAnchor anchor) {
    Bitmap out(size.width, size.height);
    // Measured from the bitmap really made, not from the size asked for, so the anchor still fits
    // if a side was held to the limit.
    PasteOver(out, bitmap, ResizeOffset({bitmap.width(), bitmap.height()}, {out.width(), out.height()}, anchor));
    return out;
}

Bitmap Cropped(const Bitmap& bitmap, const PixelRect& area) {
    // An area that misses the bitmap gives a 0 by 0 result.
    const PixelRect inside = area.intersected({0, 0, bitmap.width(), bitmap.height()});
    Bitmap out(inside.width, inside.height);
    for (int y = 0; y < inside.height; ++y)
        for (int x = 0; x < inside.width; ++x) out.setPixel(x, y, bitmap.pixel(inside.x + x, inside.y + y));
    return out;
}

void PasteOver(Bitmap& target, const Bitmap& piece, PixelPoint at) {
    // No bounds are checked here: clipping rests on setPixel ignoring positions outside the
    // target, negative ones included.
    for (int y = 0; y < piece.height(); ++y)
        for (int x = 0; x < piece.width(); ++x) target.setPixel(at.x + x, at.y + y, piece.pixel(x, y));
}

void FillArea(Bitmap& bitmap, const PixelRect& area, bool set) {
    const PixelRect inside = area.intersected({0, 0, bitmap.width(), bitmap.height()});
    for (int y = inside.y; y < inside.y + inside.height; ++y)
        for (int x = inside.x; x < inside.x + inside.width; ++x) bitmap.setPixel(x, y, set);
}

}  // namespace dw
