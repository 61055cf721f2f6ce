/*
 * Turns a picture into a black and white bitmap by a plain threshold, by error diffusion or by an
 * ordered pattern. Dithered first converts the colours to greys, shifted so that the wanted
 * threshold falls on 128. Diffuse or Ordered then decides black or white for each pixel, and Pack
 * sets the black ones in the bitmap. The greys and the flags share one row-by-row layout, so an
 * index means the same pixel in both. With diffusion the threshold acts as a change of brightness
 * made beforehand.
 */
#include "picture/Dithering.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "bitmap/Grey.h"

namespace dw {

namespace {

constexpr float kWhite = 255.0f;
constexpr float kMiddle = 128.0f;

// Grey levels row by row; neighbouring pixels mostly share their colour.
std::vector<float> Greys(const Picture& picture, int shift) {
    const int w = picture.width;
    const int h = picture.height;
    std::vector<float> greys(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::uint32_t lastColour = 0;
    // Negative means no grey has been worked out yet. Without this mark a black first pixel would
    // match the initial lastColour and skip its conversion.
    float lastGrey = -1.0f;
    std::size_t i = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* line = picture.row(y);
        for (int x = 0; x < w; ++x, ++i) {
            const std::uint32_t colour = line[x] & 0xFFFFFFu;
            if (lastGrey < 0 || colour != lastColour) {
                lastColour = colour;
                const int grey = GreyLevel(static_cast<int>(colour >> 16), static_cast<int>((colour >> 8) & 0xFFu),
                                           static_cast<int>(colour & 0xFFu)) +
                                 shift;
                // Clamping leaves each level on its side of 128. With a shift of 28, grey 99
                // becomes 127 and stays black, 100 becomes 128 and turns white, and 240 stops at
                // 255.
                lastGrey = static_cast<float>(std::clamp(grey, 0, 255));
            }
            greys[i] = lastGrey;
        }
    }
    return greys;
}

struct Spread {
    int dx;  // along the direction of travel
    int dy;
    float weight;
};

constexpr std::array<Spread, 4> kFloydSteinberg{
    {{1, 0, 7.0f / 16}, {-1, 1, 3.0f / 16}, {0, 1, 5.0f / 16}, {1, 1, 1.0f / 16}}};
// The weights add up to 6/8, so a quarter of the error is deliberately not passed on, while the
// Floyd-Steinberg weights add up to 1.
constexpr std::array<Spread, 6> kAtkinson{
    {{1, 0, 1.0f / 8}, {2, 0, 1.0f / 8}, {-1, 1, 1.0f / 8}, {0, 1, 1.0f / 8}, {1, 1, 1.0f / 8}, {0, 2, 1.0f / 8}}};

// Serpentine: even rows run left to right, odd rows back. Error that would
// leave the picture is dropped.
template <std::size_t N>
std::vector<bool> Diffuse(std::vector<float> greys, int w, int h, const std::array<Spread, N>& spread) {
    std::vector<bool> black(greys.size());
    for (int y = 0; y < h; ++y) {
        const int step = y % 2 == 0 ? 1 : -1;
        for (int k = 0; k < w; ++k) {
            const int x = step > 0 ? k : w - 1 - k;
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            const float value = greys[at];
            const bool isBlack = value < kMiddle;
            black[at] = isBlack;
            // The level already includes error from earlier pixels and may lie outside 0 to 255. A
            // level of 100 turns black with error 100, of which Floyd-Steinberg hands 43.75 to the
            // next pixel; 200 turns white with error -55, which darkens its neighbours.
            const float error = value - (isBlack ? 0.0f : kWhite);
            for (const Spread& s : spread) {
                // Mirroring dx on odd rows keeps the error going to pixels not yet decided. No
                // offset points upwards, so ny needs only the lower bound.
                const int nx = x + s.dx * step;
                const int ny = y + s.dy;
                if (nx < 0 || nx >= w || ny >= h) continue;
                greys[static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) + static_cast<std::size_t>(nx)] +=
                    error * s.weight;
            }
        }
    }
    return black;
}

// The classic recursive matrix: n = 2 is {0, 2; 3, 1}.
std::vector<int> BayerMatrix(int n) {
    // Each pass doubles the side, so n must be a power of two; n = 1 returns the single 0. The
    // values 0 to n² - 1 each occur once. For n = 4 the first row is 0, 8, 2, 10.
    std::vector<int> m{0};
    for (int size = 1; size < n; size *= 2) {
        std::vector<int> next(static_cast<std::size_t>(4 * size * size));
        const auto at = [](int side, int x, int y) { return static_cast<std::size_t>(y * side + x); };
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int v = 4 * m[at(size, x, y)];
                next[at(2 * size, x, y)] = v;
                next[at(2 * size, x + size, y)] = v + 2;
                next[at(2 * size, x, y + size)] = v + 3;
                next[at(2 * size, x + size, y + size)] = v + 1;
            }
        m = std::move(next);
    }
    return m;
}

// A cell of value k turns white from the grey (k + 1/2) * 256 / n² up, so a
// flat grey lights its share of the cells, lowest values first.
std::vector<bool> Ordered(const std::vector<float>& greys, int w, int h, int n) {
    const std::vector<int> matrix = BayerMatrix(n);
    // For n = 4 a cell is 16 levels and the limits run from 8 to 248, so grey 0 stays all black
    // and 255 all white. A flat grey of 100 lights the values 0 to 5, which is 6 cells of 16.
    const float cell = 256.0f / static_cast<float>(n * n);
    std::vector<bool> black(greys.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            const int k = matrix[static_cast<std::size_t>((y % n) * n + x % n)];
            black[at] = greys[at] < (static_cast<float>(k) + 0.5f) * cell;
        }
    return black;
}

Bitmap Pack(const std::vector<bool>& black, int w, int h) {
    Bitmap bitmap(w, h);
    std::size_t i = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, ++i)
            if (black[i]) bitmap.setPixel(x, y);
    return bitmap;
}

}  // namespace

Bitmap Dithered(const Picture& picture, int threshold, Dither dither) {
    const int w = picture.width;
    const int h = picture.height;
    // Checked before the sizes are cast and memory is taken; a picture too large or without pixels
    // gives an empty bitmap.
    if (w < 1 || h < 1 || w > kLargestBitmapSide || h > kLargestBitmapSide) return {};
    // grey + 128 - threshold < 128 exactly when grey < threshold, kept
    // within 0 to 255 or not.
    const std::vector<float> greys = Greys(picture, kDefaultThreshold - threshold);
    switch (dither) {
        case Dither::None:
            return Pack(Ordered(greys, w, h, 1), w, h);  // one cell, white from 128 up
        case Dither::FloydSteinberg:
            return Pack(Diffuse(greys, w, h, kFloydSteinberg), w, h);
        case Dither::Atkinson:
            return Pack(Diffuse(greys, w, h, kAtkinson), w, h);
        case Dither::Bayer4:
            return Pack(Ordered(greys, w, h, 4), w, h);
        case Dither::Bayer8:
            return Pack(Ordered(greys, w, h, 8), w, h);
    }
    return {};
}

}  // namespace dw
