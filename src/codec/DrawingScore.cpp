#include "codec/DrawingScore.h"

#include <algorithm>
#include <cmath>

namespace dw {

namespace {

// A picture may be dithered from this side on, if it costs as much as noise.
constexpr int kDitheredSide = 32;
constexpr double kDitheredCost = 0.7;

struct Counts {
    double pixels = 0;
    double set = 0;
    double pairs = 0;  // neighbours side by side or one above the other
    double changes = 0;
    double isolated = 0;  // differing from each of its eight neighbours
    // Across each seam: the changes two unrelated lines of pixels of the
    // same densities would show, and those it shows.
    double seamChance = 0;
    double seamSeen = 0;
};

void CountPixels(const Bitmap& b, Counts& c) {
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const bool here = b.pixel(x, y);
            c.pixels += 1;
            c.set += here ? 1 : 0;
            int neighbours = 0;
            int differing = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || !b.contains(x + dx, y + dy)) continue;
                    ++neighbours;
                    differing += b.pixel(x + dx, y + dy) != here ? 1 : 0;
                }
            if (neighbours > 0 && differing == neighbours) c.isolated += 1;
            // Each pair once: with the pixel on the right and the one below.
            for (const bool across : {true, false}) {
                const int nx = across ? x + 1 : x;
                const int ny = across ? y : y + 1;
                if (!b.contains(nx, ny)) continue;
                c.pairs += 1;
                c.changes += b.pixel(nx, ny) != here ? 1 : 0;
            }
        }
    }
}

// The lines of pixels on both sides of each seam: the columns 8k - 1 and 8k
// of a row layout, the rows of a page layout.
void CountSeams(const Bitmap& b, ByteAxis axis, Counts& c) {
    const bool rows = axis == ByteAxis::Row;
    const int across = rows ? b.width() : b.height();
    const int along = rows ? b.height() : b.width();
    const auto pixel = [&](int line, int at) { return rows ? b.pixel(line, at) : b.pixel(at, line); };
    for (int seam = 8; seam < across; seam += 8) {
        double before = 0;
        double after = 0;
        double seen = 0;
        for (int at = 0; at < along; ++at) {
            const bool a = pixel(seam - 1, at);
            const bool z = pixel(seam, at);
            before += a ? 1 : 0;
            after += z ? 1 : 0;
            seen += a != z ? 1 : 0;
        }
        const double n = along;
        c.seamChance += (before * (n - after) + after * (n - before)) / n;
        c.seamSeen += seen;
    }
}

// The picture at half its size, a pixel set where two or more of its four are.
Bitmap HalfSize(const Bitmap& b) {
    Bitmap half(b.width() / 2, b.height() / 2);
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x) {
            const int set = (b.pixel(2 * x, 2 * y) ? 1 : 0) + (b.pixel(2 * x + 1, 2 * y) ? 1 : 0) +
                            (b.pixel(2 * x, 2 * y + 1) ? 1 : 0) + (b.pixel(2 * x + 1, 2 * y + 1) ? 1 : 0);
            half.setPixel(x, y, set >= 2);
        }
    return half;
}

double CostAtSize(const std::vector<Bitmap>& frames, ByteAxis axis) {
    Counts c;
    for (const Bitmap& frame : frames) {
        CountPixels(frame, c);
        CountSeams(frame, axis, c);
    }
    if (c.pixels == 0 || c.set == 0 || c.set == c.pixels) return 0;
    const double p = c.set / c.pixels;
    // What random pixels of this density give.
    const double noiseChange = 2 * p * (1 - p);
    const double noiseIsolated = p * std::pow(1 - p, 8) + (1 - p) * std::pow(p, 8);
    const double changes = c.pairs > 0 ? c.changes / c.pairs / noiseChange : 0;
    const double isolated = c.isolated / c.pixels / noiseIsolated;
    // Scaled so that noise costs about 1.
    const double cost = (2 * changes + std::min(isolated, 2.0)) / 3;
    // Strokes that go on across the seams are what a right reading shows and
    // a wrong one cannot: pages laid side by side, rows of another width or
    // bytes in the other bit order meet at random there (measured against
    // the densities of the two lines, so that a line lying along a seam
    // counts neither way). Trusted once a few changes were to be expected.
    if (c.seamChance <= 0) return cost;
    const double continued = std::clamp((c.seamChance - c.seamSeen) / c.seamChance, -1.0, 1.0);
    return cost - 0.25 * std::min(1.0, c.seamChance / 4) * continued;
}

}  // namespace

double NoiseCost(const std::vector<Bitmap>& frames, ByteAxis axis) {
    const double cost = CostAtSize(frames, axis);
    // A dithered picture (a photo, a shaded logo) changes at every other
    // pixel like noise, and is a drawing seen from further off: a large
    // picture that costs as much as noise costs what it costs at half its
    // size when that is less (its seams then lie 16 pixels apart, every
    // other one counted).
    if (cost < kDitheredCost || frames.empty() || frames.front().width() < kDitheredSide ||
        frames.front().height() < kDitheredSide)
        return cost;
    std::vector<Bitmap> halves;
    for (const Bitmap& frame : frames) halves.push_back(HalfSize(frame));
    return std::min(cost, CostAtSize(halves, axis));
}

}  // namespace dw
