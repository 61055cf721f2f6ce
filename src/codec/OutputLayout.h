#pragma once
// The output formats as one table of layouts: a row holds everything that
// differs between formats. The program holds every bitmap as the picture
// looks (rows top to bottom, 1 = black); a layout says how one frame becomes
// the bytes of the code and back, and how the window shows it.
#include <optional>
#include <span>
#include <string>

#include "bitmap/ConversionSettings.h"

namespace dw {

// In the order of the format list; the first two are the stored index 0 and 1
// of the preferences, so new formats only ever go at the end.
enum class OutputFormat { Gamebuino, Arduboy, Arduboy2, Adafruit, Xbm, Ssd1306, Custom, ArduboyFx };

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

// The outlines the canvas draws over the picture when the frames are shown.
enum class ScreenOutlines {
    Consoles,           // the Gamebuino's screen and the Arduboy's stood on end (64x128)
    ConsolesLandscape,  // the Gamebuino's screen and the Arduboy's as it stands (128x64)
    ChosenScreen,       // the screen chosen under the canvas
};

struct OutputLayout {
    OutputFormat format;
    const char* caption;  // in the format list
    const char* key;      // --format
    const char* help;     // what --help and the manual page say of it
    LayoutSwitches switches;
    // Names in code that point to the library drawing this layout (a call,
    // a header file), for the layout guesser: each matched as a whole name,
    // not the end of a longer one.
    std::span<const char* const> codeMarks{};
    // The switches are the user's ("Custom"); `switches` is only their default.
    bool switchesFromUser = false;
    // The first version's record (W, H and rows of 8 pixels, a dark pixel 1)
    // of each frame: one frame as the one array it always was (the record it
    // was read from, if kept), several as the rows of a table NAME[][N], each
    // a whole record, as drawBitmap(x, y, NAME[f]) takes it.
    bool writesRecord = false;
    // The record is of the picture turned a quarter turn clockwise, and so is
    // its size header. Only a record is turned.
    bool turned = false;
    // The library's draw routine takes the width and height as arguments, so
    // the data holds no size unless the user asks for it.
    bool sizeAsArguments = false;
    // Frames of a sprite sheet, masks from transparency and compression.
    bool sprites = false;
    // The image FX::drawBitmap reads from the flash chip: the size header is
    // two 16-bit big-endian values, a mask is only interleaved, nothing is
    // compressed. The same bytes as the image in the FX data files.
    bool fxImage = false;
    ScreenOutlines outlines = ScreenOutlines::ChosenScreen;
    // The box a picture above 255x255 is fitted into when large pictures are scaled.
    ScaleFit largeFit = ScaleFit::Arduboy;

    // Whether its sprites can be written as drawCompressed streams.
    constexpr bool compresses() const { return sprites && !fxImage; }
};

std::span<const OutputLayout> OutputLayouts();
// The formats in the order the window lists them (the table's order is the stored index's).
std::span<const OutputFormat> FormatsInListOrder();
const OutputLayout& LayoutOf(OutputFormat format);
std::optional<OutputFormat> FormatFromKey(const std::string& key);
// The format of a stored index (nullopt for an index no format has).
std::optional<OutputFormat> FormatAt(int index);
// The format a stored index writes: an index no format has leaves the format
// list without a selection, which writes the turned record, as it always has.
OutputFormat StoredFormat(int index);

// The switches a format writes with: its row of the table, the user's own
// for a format that takes them from the user.
LayoutSwitches SwitchesOf(OutputFormat format, const LayoutSwitches& custom);

// Whether "include size" is on for a format unless the user says otherwise.
inline bool SizeInDataByDefault(OutputFormat format) { return !LayoutOf(format).sizeAsArguments; }

}  // namespace dw
