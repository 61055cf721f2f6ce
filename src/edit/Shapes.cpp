/*
 * Works out which pixels a line, a rectangle or a fill covers and returns them as a list of
 * points, changing no picture. Lines and rectangles are plain geometry and may run outside a
 * picture, while a fill reads the image and stops at its edges. An area is handed on to the
 * rectangle code as a filled one.
 */
#include "edit/Shapes.h"

#include <cstdint>
#include <cstdlib>

namespace dw {

std::vector<PixelPoint> LinePixels(PixelPoint from, PixelPoint to) {
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    const int sx = to.x < from.x ? -1 : 1;
    const int sy = to.y < from.y ? -1 : 1;
    const bool flat = dx >= dy;
    const int major = flat ? dx : dy;
    const int minor = flat ? dy : dx;
    std::vector<PixelPoint> pixels;
    pixels.reserve(static_cast<std::size_t>(major) + 1);
    // The minor offset after i steps is round(i * minor / major), halves up:
    // the error is 2 i minor + major - 2 major offset, kept below 2 major.
    int offset = 0;
    // Starting at major, half the threshold of 2 major, gives the rounding: with dx 4 and dy 2 the
    // offsets come out as 0, 1, 1, 2, 2.
    std::int64_t error = major;
    for (int i = 0; i <= major; ++i) {
        if (flat)
            pixels.push_back({from.x + sx * i, from.y + sy * offset});
        else
            pixels.push_back({from.x + sx * offset, from.y + sy * i});
        error += 2 * std::int64_t{minor};
        if (error >= 2 * std::int64_t{major}) {
            ++offset;
            error -= 2 * std::int64_t{major};
        }
    }
    return pixels;
}

std::vector<PixelPoint> RectanglePixels(PixelPoint a, PixelPoint b, bool filled) {
    const PixelRect rect = PixelRect::spanning(a, b);
    const int right = rect.x + rect.width - 1;
    const int bottom = rect.y + rect.height - 1;
    std::vector<PixelPoint> pixels;
    for (int y = rect.y; y <= bottom; ++y) {
        const bool edgeRow = y == rect.y || y == bottom;
        if (filled || edgeRow) {
            for (int x = rect.x; x <= right; ++x) pixels.push_back({x, y});
        } else {
            pixels.push_back({rect.x, y});
            // A rectangle one column wide would otherwise list the same pixel twice.
            if (right != rect.x) pixels.push_back({right, y});
        }
    }
    return pixels;
}

std::vector<PixelPoint> AreaPixels(const PixelRect& rect) {
    // The corners below get sorted, so without this check a width of 0 at x 5 would give corners 5
    // and 4 and come out two columns wide.
    if (rect.isEmpty()) return {};
    return RectanglePixels({rect.x, rect.y}, {rect.x + rect.width - 1, rect.y + rect.height - 1}, true);
}

std::vector<PixelPoint> FillPixels(const Bitmap& image, const Bitmap* mask, PixelPoint start) {
    std::vector<PixelPoint> reached;
    if (!image.contains(start.x, start.y)) return reached;
    // Bit 0 is the picture and bit 1 the mask, so clear and transparent count as different
    // colours.
    const auto colour = [&](int x, int y) { return (image.pixel(x, y) ? 1 : 0) | (mask && mask->pixel(x, y) ? 2 : 0); };
    const int target = colour(start.x, start.y);
    Bitmap seen(image.width(), image.height());
    std::vector<PixelPoint> pending{start};
    seen.setPixel(start.x, start.y);
    while (!pending.empty()) {
        const PixelPoint p = pending.back();
        pending.pop_back();
        reached.push_back(p);
        for (const PixelPoint next :
             {PixelPoint{p.x - 1, p.y}, PixelPoint{p.x + 1, p.y}, PixelPoint{p.x, p.y - 1}, PixelPoint{p.x, p.y + 1}}) {
            if (!image.contains(next.x, next.y) || seen.pixel(next.x, next.y)) continue;
            if (colour(next.x, next.y) != target) continue;
            // Marked when queued, not when taken out, so a pixel with several neighbours in the
            // area is queued only once.
            seen.setPixel(next.x, next.y);
            pending.push_back(next);
        }
    }
    return reached;
}

}  // namespace dw
