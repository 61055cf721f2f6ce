#include "canvas/OnionSkin.h"

#include <algorithm>

namespace dw {

std::optional<OnionSkin> OnionSkinOf(const PictureEntry& entry, std::size_t current) {
    const std::vector<Frame>& frames = entry.frames();
    if (current == 0 || current >= frames.size()) return std::nullopt;
    // The picture and place of the current frame: the pictures' frames in turn.
    std::size_t first = 0;
    for (std::size_t p = 0; p < entry.pictures().size(); ++p) {
        const Bitmap& picture = entry.pictures()[p].image;
        // A picture no frame of the grid fits in is one frame.
        std::vector<FrameCell> places = GridCells(picture.width(), picture.height(), entry.grid());
        if (places.empty()) places.push_back({});
        if (current >= first + places.size()) {
            first += places.size();
            continue;
        }
        const FrameCell at = places[current - first];
        const Bitmap& before = frames[current - 1].image;
        const Bitmap& now = frames[current].image;
        OnionSkin skin{p, Bitmap(picture.width(), picture.height())};
        const int w = std::min(before.width(), now.width());
        const int h = std::min(before.height(), now.height());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (before.pixel(x, y) && !now.pixel(x, y)) skin.pixels.setPixel(at.left + x, at.top + y);
        return skin;
    }
    return std::nullopt;
}

}  // namespace dw
