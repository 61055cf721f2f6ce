/*
 * Holds the one table that describes the output formats, and the lookups other code uses to reach
 * its rows. A format's enum value doubles as its row number and as its stored index, so a lookup
 * by format is plain indexing while a lookup by key searches the rows. A second array gives the
 * order for display without disturbing that numbering. Compile-time checks tie the two arrays
 * together, so a new format needs an enumerator, a row at the same position and an entry in the
 * display order. Everything here is constant data, so there is no setup and no order of calls.
 */
#include "codec/OutputLayout.h"

#include <array>

namespace dw {

namespace {

// The names give the axis, the meaning of a 1 bit and the bit of the first pixel. Eight pixels of
// a row with only the leftmost one dark are 0x80 here, 0x7F with kRowsLightHigh and 0xFE with
// kRowsLightLow.
constexpr LayoutSwitches kRowsDarkHigh{ByteAxis::Row, FirstPixel::HighBit, false};
constexpr LayoutSwitches kRowsLightHigh{ByteAxis::Row, FirstPixel::HighBit, true};
constexpr LayoutSwitches kRowsLightLow{ByteAxis::Row, FirstPixel::LowBit, true};
// Eight rows of one column with only the topmost pixel lit make the byte 0x01.
constexpr LayoutSwitches kPagesLight{ByteAxis::Column, FirstPixel::LowBit, true};

// The rows of the table hold spans over these mark arrays, not copies, so the arrays must have
// static storage and be defined before the table.
constexpr std::array kGamebuinoMarks{"gb.display.", "Gamebuino.h"};
constexpr std::array kArduboy2Marks{"Sprites::draw", "sprites.draw", "Arduboy2.h", "arduboy.drawBitmap"};
constexpr std::array kAdafruitMarks{"Adafruit_GFX.h", "Adafruit_SSD1306.h", "display.drawBitmap"};
constexpr std::array kXbmMarks{"drawXBM", "drawXBMP", "drawXBitmap", "U8g2lib.h", "U8glib.h"};
constexpr std::array kFxMarks{"FX::drawBitmap", "ArduboyFX.h"};

// A row's position is its enum value, so a row can't be moved or inserted in the middle without
// shifting stored indices. A field a row leaves out keeps the default of OutputLayout: Adafruit,
// for one, gets ChosenScreen outlines and an empty span of marks.
constexpr std::array kLayouts{
    OutputLayout{.format = OutputFormat::Gamebuino,
                 .caption = "Gamebuino",
                 .key = "gamebuino",
                 .help = "8 pixels of a row a byte, the left one in bit 7, a dark pixel is 1",
                 .switches = kRowsDarkHigh,
                 .codeMarks = kGamebuinoMarks,
                 .writesRecord = true,
                 .outlines = ScreenOutlines::Consoles,
                 .largeFit = ScaleFit::Gamebuino},
    OutputLayout{.format = OutputFormat::Arduboy,
                 .caption = "Arduboy (turned)",
                 .key = "arduboy",
                 .help = "the picture turned a quarter turn clockwise in gamebuino rows, each row right-aligned in "
                         "its bytes (its padding before its first pixel)",
                 .switches = kRowsDarkHigh,
                 .writesRecord = true,
                 .turned = true,
                 .outlines = ScreenOutlines::Consoles},
    // The Sprites routines read W, H from the data.
    OutputLayout{.format = OutputFormat::Arduboy2,
                 .caption = "Arduboy2",
                 .key = "arduboy2",
                 .help =
                     "what the Arduboy2 library draws: pages of 8 rows, the top one in bit 0, a lit (light) pixel is "
                     "1, the size header W,H of Sprites",
                 .switches = kPagesLight,
                 .codeMarks = kArduboy2Marks,
                 .sprites = true,
                 .outlines = ScreenOutlines::ConsolesLandscape},
    // drawBitmap(x, y, bitmap, w, h, color)
    OutputLayout{.format = OutputFormat::Adafruit,
                 .caption = "Adafruit GFX",
                 .key = "adafruit",
                 .help = "drawBitmap: 8 pixels of a row a byte, the left one in bit 7, a lit (light) pixel is 1",
                 .switches = kRowsLightHigh,
                 .codeMarks = kAdafruitMarks,
                 .sizeAsArguments = true},
    // drawXBitmap(x, y, bitmap, w, h, color), u8g2's drawXBM(x, y, w, h, bitmap)
    OutputLayout{.format = OutputFormat::Xbm,
                 .caption = "XBM / u8g2",
                 .key = "xbm",
                 .help = "drawXBitmap, u8g2 drawXBM: 8 pixels of a row a byte, the left one in bit 0, a lit (light) "
                         "pixel is 1",
                 .switches = kRowsLightLow,
                 .codeMarks = kXbmMarks,
                 .sizeAsArguments = true},
    // Copied into the display's memory at a place and size the caller gives.
    OutputLayout{.format = OutputFormat::Ssd1306,
                 .caption = "SSD1306 pages",
                 .key = "ssd1306",
                 .help = "the memory of the display: pages of 8 rows, the top one in bit 0, a lit (light) pixel is 1",
                 .switches = kPagesLight,
                 .sizeAsArguments = true},
    OutputLayout{.format = OutputFormat::Custom,
                 .caption = "Custom",
                 .key = "custom",
                 .help = "the switches kept in the window's preferences (with --prefs)",
                 .switches = kRowsLightHigh,
                 .switchesFromUser = true},
    // FX::drawBitmap(x, y, address, frame, mode), from the flash chip.
    OutputLayout{.format = OutputFormat::ArduboyFx,
                 .caption = "Arduboy FX",
                 .key = "arduboyfx",
                 .help = "an image of Arduboy FX data, as FX::drawBitmap reads it: the size W,H as 16-bit "
                         "big-endian values, then the pages of the Arduboy2 format, a mask interleaved",
                 .switches = kPagesLight,
                 .codeMarks = kFxMarks,
                 .sprites = true,
                 .fxImage = true,
                 .outlines = ScreenOutlines::ConsolesLandscape},
};

// The format list: Arduboy2 before the first version's turned layout, which
// a user of the Arduboy2 library would otherwise take for theirs.
constexpr std::array kListOrder{OutputFormat::Gamebuino, OutputFormat::Arduboy2, OutputFormat::Arduboy,
                                OutputFormat::Adafruit,  OutputFormat::Xbm,      OutputFormat::Ssd1306,
                                OutputFormat::Custom,    OutputFormat::ArduboyFx};

constexpr bool ListsEveryFormatOnce() {
    for (std::size_t i = 0; i < kLayouts.size(); ++i) {
        int times = 0;
        // A format left out of the list counts 0 and one listed twice counts 2; both fail.
        for (const OutputFormat format : kListOrder) times += format == kLayouts[i].format ? 1 : 0;
        if (times != 1) return false;
    }
    // With each row's format found exactly once, a longer list could only hold a value without a
    // row, which LayoutOf would index past the table.
    return kListOrder.size() == kLayouts.size();
}
static_assert(ListsEveryFormatOnce());

// The row of a format is found by its value.
constexpr bool RowsInEnumOrder() {
    for (std::size_t i = 0; i < kLayouts.size(); ++i)
        if (static_cast<std::size_t>(kLayouts[i].format) != i) return false;
    return true;
}
// LayoutOf indexes by this rule without searching, and FormatAt relies on it to turn a stored
// index back into its format. Swapping two rows stops the build here.
static_assert(RowsInEnumOrder());

// Only a record is turned.
constexpr bool TurnsOnlyRecords() {
    for (const OutputLayout& layout : kLayouts)
        if (layout.turned && !layout.writesRecord) return false;
    return true;
}
static_assert(TurnsOnlyRecords());

// What a stored index no format has writes.
constexpr OutputFormat kUnselectedFormat = OutputFormat::Arduboy;

}  // namespace

std::span<const OutputFormat> FormatsInListOrder() { return kListOrder; }

std::span<const OutputLayout> OutputLayouts() { return kLayouts; }

// There is no range check: the format must be a real enumerator, so an integer from outside goes
// through FormatAt or StoredFormat first. The reference is to the static table and stays valid.
const OutputLayout& LayoutOf(OutputFormat format) { return kLayouts[static_cast<std::size_t>(format)]; }

// The comparison is exact, case included: "xbm" finds a format, while "XBM" or an empty key gives
// nullopt.
std::optional<OutputFormat> FormatFromKey(const std::string& key) {
    for (const OutputLayout& layout : kLayouts)
        if (key == layout.key) return layout.format;
    return std::nullopt;
}

std::optional<OutputFormat> FormatAt(int index) {
    // With eight rows, 0 to 7 pass, while -1 and 8 give nullopt.
    if (index < 0 || static_cast<std::size_t>(index) >= kLayouts.size()) return std::nullopt;
    return kLayouts[static_cast<std::size_t>(index)].format;
}

// Index 2 gives Arduboy2, while -1 or 8 falls back to the turned Arduboy record.
OutputFormat StoredFormat(int index) { return FormatAt(index).value_or(kUnselectedFormat); }

LayoutSwitches SwitchesOf(OutputFormat format, const LayoutSwitches& custom) {
    const OutputLayout& layout = LayoutOf(format);
    // The caller's custom switches count only for a row marked switchesFromUser; for the other
    // formats they are ignored, so they can be passed whatever the format is.
    return layout.switchesFromUser ? custom : layout.switches;
}

}  // namespace dw
