#pragma once
// Every output and conversion option in one value: what the window's
// controls and the conversion dialog hold, what the preferences file keeps
// and what dotwright-cli is given. The table of options (OptionTable.h) says
// how each one is spelled on the command line and in the file.
#include <string>

#include "bitmap/ConversionSettings.h"
#include "codec/Generator.h"
#include "codec/Parser.h"
#include "codec/Sheet.h"

namespace dw {

inline constexpr int kDefaultZoom = 2;

// The screen outlines the canvas offers for the display formats.
struct ScreenOutline {
    int width;
    int height;
};
inline constexpr ScreenOutline kScreenOutlines[] = {{128, 64}, {128, 32}, {84, 48}};

struct Options {
    CodeOptions code;  // Bin or Hex, "include size", "wrap lines"
    std::string definition = kDefaultDefinition;
    OutputSettings output;            // the format, the switches of "Custom", the sprite options
    ConversionSettings conversion;    // the conversion dialog's choices and the threshold
    bool scaleLargePictures = false;  // a picture above 255x255 gets the format's fit
    int zoom = kDefaultZoom;          // as the file holds it; the window's slider stops at its ends
    int screen = 0;                   // an index of kScreenOutlines
    PictureSize parseSize;            // of code without a size header; a side of 0: none given
    // What a hand-edited preferences file leaves the window showing: neither
    // Bin nor Hex selected (the code is hexadecimal), or no format selected
    // (the code is in the turned layout, output.format is Arduboy).
    bool noRadix = false;
    bool noFormat = false;
    bool operator==(const Options&) const = default;
};

// The size given for code without a size header, when both sides are.
inline std::optional<PictureSize> GivenParseSize(const Options& options) {
    if (options.parseSize.width < 1 || options.parseSize.height < 1) return std::nullopt;
    return options.parseSize;
}

}  // namespace dw
