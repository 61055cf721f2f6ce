/*
 * Draws small test pictures with integer arithmetic and fixed seeds, so every run yields the same
 * pixels. Line and Disc do the basic drawing, and each picture function starts a bitmap of the
 * asked size, draws on it and returns it by value. Some steps clear pixels that earlier ones set,
 * so their order matters. Drawings gathers the results under names that carry their sizes.
 */
#pragma once
// Line drawings and sprites made in the test: what people draw for small
// screens, for the layout guesser to find.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bitmap/Bitmap.h"

namespace dw::test {

// Bresenham's line, with both ends drawn; equal ends give a single pixel. From 0,0 to 3,1 it sets
// 0,0, then 1,0, 2,1 and 3,1.
inline void Line(Bitmap& b, int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        b.setPixel(x0, y0);
        if (x0 == x1 && y0 == y1) return;
        // Taken once before either step, so that both tests judge the same error; when both pass,
        // the line moves diagonally.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

inline void Box(Bitmap& b, int x0, int y0, int x1, int y1) {
    Line(b, x0, y0, x1, y0);
    Line(b, x1, y0, x1, y1);
    Line(b, x1, y1, x0, y1);
    Line(b, x0, y1, x0, y0);
}

// The limits stand for distances of about half a pixel either side of r. With r = 2 the outline
// takes squared distances 2 to 6, so 2,1 (5) is drawn while 1,0 (1) and 2,2 (8) are not. Passing
// false for `set` erases instead.
inline void Disc(Bitmap& b, int cx, int cy, int r, bool filled, bool set = true) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const int d = x * x + y * y;
            if (d <= r * r + r && (filled || d >= r * r - r)) b.setPixel(cx + x, cy + y, set);
        }
}

// A landscape of outlines: a frame, a house, a sun, a hill's diagonal.
inline Bitmap Scene(int w, int h) {
    Bitmap b(w, h);
    Box(b, 0, 0, w - 1, h - 1);
    const int ground = h * 3 / 4;
    Line(b, 1, ground, w - 2, ground);
    Box(b, w / 8, ground - h / 3, w / 8 + w / 4, ground);
    // The roof's tip at w / 4 is midway between the walls: at 128x64 they stand at 16 and 48, the
    // tip at 32.
    Line(b, w / 8, ground - h / 3, w / 4, ground - h / 2);
    Line(b, w / 4, ground - h / 2, w / 8 + w / 4, ground - h / 3);
    Disc(b, w * 3 / 4, h / 4, std::max(2, h / 8), false);
    Line(b, w / 2, ground, w - 2, ground - h / 4);
    return b;
}

// Strokes like big letters: the curves and serifs of a title.
inline Bitmap Lettering(int w, int h) {
    Bitmap b(w, h);
    // At least one letter, or the division below would be by zero when w is less than h + 2. An
    // 88x16 picture gets four letters of step 22, one of each shape.
    const int letters = std::max(1, w / (h + 2));
    const int step = w / letters;
    for (int i = 0; i < letters; ++i) {
        const int x = i * step + 1;
        switch (i % 4) {
            case 0:  // A
                // Strokes end at x + step - 3, which leaves two clear columns before the next
                // letter.
                Line(b, x, h - 2, x + step / 2 - 1, 1);
                Line(b, x + step / 2 - 1, 1, x + step - 3, h - 2);
                Line(b, x + step / 4, h / 2 + 1, x + step * 3 / 4 - 2, h / 2 + 1);
                break;
            case 1:  // O
                Disc(b, x + step / 2 - 1, h / 2, std::max(2, std::min(step, h) / 2 - 2), false);
                break;
            case 2:  // T
                Line(b, x, 1, x + step - 3, 1);
                Line(b, x + step / 2 - 1, 1, x + step / 2 - 1, h - 2);
                break;
            default:  // Z
                Line(b, x, 1, x + step - 3, 1);
                Line(b, x + step - 3, 1, x, h - 2);
                Line(b, x, h - 2, x + step - 3, h - 2);
        }
    }
    return b;
}

// A creature of solid pixels, mirrored left to right as sprites mostly are,
// with eyes; `seed` picks its shape.
inline Bitmap Creature(int w, int h, std::uint32_t seed) {
    Bitmap b(w, h);
    std::uint32_t state = seed * 2654435761u + 12345u;
    const auto next = [&] {
        // Unsigned overflow wraps by definition. The upper half is returned because the low bits
        // of such a generator repeat after very few steps.
        state = state * 1664525u + 1013904223u;
        return state >> 16;
    };
    // A body that narrows and widens smoothly, row by row.
    int half = w / 4;
    for (int y = h / 8; y < h - h / 8; ++y) {
        // Changes by -1, 0 or 1 a row; the cast comes before the subtraction, which would wrap in
        // unsigned. The upper limit keeps a column free on each side for the legs to step into,
        // and the clamp needs w of at least 4.
        half = std::clamp(half + static_cast<int>(next() % 3) - 1, 1, w / 2 - 1);
        for (int x = w / 2 - half; x < w / 2 + half; ++x) b.setPixel(x, y);
    }
    // Legs and eyes.
    for (int leg = 0; leg < 2; ++leg) {
        // `half` still holds the width of the lowest body row, so the legs start at its outer
        // pixels.
        const int x = leg == 0 ? w / 2 - half : w / 2 + half - 1;
        Line(b, x, h - h / 8 - 1, leg == 0 ? x - 1 : x + 1, h - 1);
    }
    const int eye = std::max(1, w / 8);
    // At width 16 the eyes are columns 5 and 10, mirror images, each one pixel wide and `eye`
    // tall.
    for (const int x : {w / 2 - eye - 1, w / 2 + eye})
        for (int y = h / 3; y < h / 3 + eye; ++y) b.clearPixel(x, y);
    return b;
}

// A ball with a highlight and a ring around it.
inline Bitmap Ball(int w, int h) {
    Bitmap b(w, h);
    const int r = std::min(w, h) / 2 - 1;
    Disc(b, w / 2, h / 2, r, true);
    // Erases part of the ball, so it must follow the fill. At 32x32, r is 15 and the highlight has
    // radius 3 around 11,11.
    Disc(b, w / 2 - r / 3, h / 2 - r / 3, std::max(1, r / 4), true, false);
    return b;
}

struct Drawing {
    std::string name;
    Bitmap ink;  // set where the screen draws
};

inline std::vector<Drawing> Drawings() {
    std::vector<Drawing> drawings;
    for (const PictureSize s : {PictureSize{128, 64}, PictureSize{64, 32}, PictureSize{32, 32}, PictureSize{48, 24}})
        drawings.push_back(
            {"scene " + std::to_string(s.width) + "x" + std::to_string(s.height), Scene(s.width, s.height)});
    for (const PictureSize s : {PictureSize{88, 16}, PictureSize{64, 16}, PictureSize{96, 24}})
        drawings.push_back(
            {"lettering " + std::to_string(s.width) + "x" + std::to_string(s.height), Lettering(s.width, s.height)});
    // Braces evaluate their items from left to right, so each name is built before seed++ and
    // shows the seed its creature uses; the two 16x16 creatures thus differ in name and shape.
    std::uint32_t seed = 1;
    for (const PictureSize s : {PictureSize{8, 8}, PictureSize{16, 16}, PictureSize{16, 16}, PictureSize{16, 8},
                                PictureSize{24, 24}, PictureSize{32, 16}, PictureSize{16, 24}})
        drawings.push_back(
            {"creature " + std::to_string(seed) + " " + std::to_string(s.width) + "x" + std::to_string(s.height),
             Creature(s.width, s.height, seed++)});
    for (const PictureSize s : {PictureSize{16, 16}, PictureSize{8, 8}, PictureSize{32, 32}})
        drawings.push_back(
            {"ball " + std::to_string(s.width) + "x" + std::to_string(s.height), Ball(s.width, s.height)});
    return drawings;
}

}  // namespace dw::test
