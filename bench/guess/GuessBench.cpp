// The layout guesser's speed goal: a few kilobytes of code answered at once
// (under 50 ms, the median of several runs), for a 128x64 screen in pages
// without a header (the most shapes to try) and a 64x64 row table with one.
// Usage: bench_guess [runs=15]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "MedianMs.h"
#include "bitmap/FileList.h"
#include "codec/CodeArrays.h"
#include "codec/Generator.h"
#include "codec/LayoutGuess.h"
#include "codec/Parser.h"

namespace {

// Outlines and a diagonal, as a title screen has.
dw::Bitmap Screen(int w, int h) {
    dw::Bitmap b(w, h);
    for (int x = 0; x < w; ++x) {
        b.setPixel(x, 0);
        b.setPixel(x, h - 1);
        b.setPixel(x, x * h / w);
    }
    for (int y = 0; y < h; ++y) {
        b.setPixel(0, y);
        b.setPixel(w - 1, y);
    }
    return b;
}

std::string CodeOf(const dw::Bitmap& picture, dw::OutputFormat format) {
    dw::OutputSettings settings;
    settings.format = format;
    dw::CodeOptions options;
    options.size = dw::SizeInDataByDefault(format);
    return dw::GenerateCodeText({dw::PictureEntry::of({dw::Frame{picture}})}, std::string(dw::kPlaceholderEntry) + "\r",
                                dw::kDefaultDefinition, options, settings);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    for (const auto& [name, code] :
         {std::pair{"128x64 SSD1306 pages, no header", CodeOf(Screen(128, 64), dw::OutputFormat::Ssd1306)},
          std::pair{"64x64 Gamebuino rows, a header", CodeOf(Screen(64, 64), dw::OutputFormat::Gamebuino)}}) {
        std::size_t readings = 0;
        const double ms = MedianMs(runs, [&] {
            const dw::CodeArrays arrays = dw::FindArrays(code);
            readings = dw::GuessLayouts(code, arrays, dw::DefaultArray(arrays)).size();
        });
        std::printf("Guess %-34s %5zu bytes of code, %3zu readings %7.2f ms (goal: under 50 ms)\n", name, code.size(),
                    readings, ms);
    }
}
