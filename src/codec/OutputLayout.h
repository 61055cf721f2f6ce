#pragma once
// The output formats as one table of layouts. The program holds every
// bitmap as the picture looks (rows top to bottom, 1 = black); a layout says
// how one frame becomes the bytes of the code and back.
#include <optional>
#include <span>
#include <string>

namespace dw {

// In the order of the format list; the first two are the stored index 0 and 1
// of the preferences, so new formats only ever go at the end.
enum class OutputFormat { Gamebuino, Arduboy, Arduboy2, Adafruit, Xbm, Ssd1306, Custom };

enum class ByteAxis {
    Row,     // a byte holds 8 pixels of a row; ceil(W / 8) bytes a row
    Column,  // a byte holds 8 rows of a column; pages of 8 rows, W bytes a page
};

enum class FirstPixel {
    HighBit,  // the leftmost (or topmost) pixel of a byte is bit 7
    LowBit,   // ... is bit 0
};

// The switches of one format.
struct LayoutSwitches {
    ByteAxis axis = ByteAxis::Row;
    FirstPixel first = FirstPixel::HighBit;
    bool lightIsOne = false;  // a 1 bit is a light (lit) pixel, else a dark one
    bool operator==(const LayoutSwitches&) const = default;
};

struct OutputLayout {
    OutputFormat format;
    const char* caption;  // in the format list
    const char* key;      // --format
    const char* help;     // what --help and the manual page say of it
    LayoutSwitches switches;
    // The picture is turned a quarter turn clockwise before it is written,
    // and the size header is the turned picture's (the "Arduboy" format).
    bool turned = false;
    // Frames of a sprite sheet, masks from transparency and compression.
    bool sprites = false;
};

std::span<const OutputLayout> OutputLayouts();
const OutputLayout& LayoutOf(OutputFormat format);
std::optional<OutputFormat> FormatFromKey(const std::string& key);
// The format of a stored index (nullopt for an index no format has).
std::optional<OutputFormat> FormatAt(int index);

// The switches a format writes with: its row of the table, the user's own
// for "Custom".
LayoutSwitches SwitchesOf(OutputFormat format, const LayoutSwitches& custom);

}  // namespace dw
