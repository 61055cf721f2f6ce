/*
 * Compares the two frames pixel by pixel in their shared top left area and moves what the later
 * one dropped to its cell in the picture.
 */
#include "canvas/OnionSkin.h"

#include <algorithm>

namespace dw {

std::optional<OnionSkin> OnionSkinOf(const PictureEntry& entry, std::size_t current) {
    const std::vector<Frame>& frames = entry.frames();
    if (current == 0 || current >= frames.size()) return std::nullopt;
    const std::optional<FramePlace> place = entry.placeOf(current);
    if (!place) return std::nullopt;
    const Bitmap& picture = entry.pictures()[place->picture].image;
    const Bitmap& before = frames[current - 1].image;
    const Bitmap& now = frames[current].image;
    OnionSkin skin{place->picture, Bitmap(picture.width(), picture.height())};
    // Frames may differ in size; the smaller width and height keep both reads inside their
    // bitmaps.
    const int w = std::min(before.width(), now.width());
    const int h = std::min(before.height(), now.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (before.pixel(x, y) && !now.pixel(x, y)) skin.pixels.setPixel(place->cell.left + x, place->cell.top + y);
    return skin;
}

}  // namespace dw
