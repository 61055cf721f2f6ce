#include "codec/OutputLayout.h"

#include <array>

namespace dw {

namespace {

constexpr LayoutSwitches kRowsDarkHigh{ByteAxis::Row, FirstPixel::HighBit, false};
constexpr LayoutSwitches kRowsLightHigh{ByteAxis::Row, FirstPixel::HighBit, true};
constexpr LayoutSwitches kRowsLightLow{ByteAxis::Row, FirstPixel::LowBit, true};
constexpr LayoutSwitches kPagesLight{ByteAxis::Column, FirstPixel::LowBit, true};

constexpr std::array kLayouts{
    OutputLayout{OutputFormat::Gamebuino, "Gamebuino", "gamebuino",
                 "8 pixels of a row a byte, the left one in bit 7, a dark pixel is 1", kRowsDarkHigh, false, false},
    OutputLayout{OutputFormat::Arduboy, "Arduboy", "arduboy",
                 "the gamebuino data of the picture turned a quarter turn clockwise", kRowsDarkHigh, true, false},
    OutputLayout{OutputFormat::Arduboy2, "Arduboy2", "arduboy2",
                 "what the Arduboy2 library draws: pages of 8 rows, the top one in bit 0, a lit (light) pixel is "
                 "1, the size header W,H of Sprites",
                 kPagesLight, false, true},
    OutputLayout{OutputFormat::Adafruit, "Adafruit GFX", "adafruit",
                 "drawBitmap: 8 pixels of a row a byte, the left one in bit 7, a lit (light) pixel is 1",
                 kRowsLightHigh, false, false},
    OutputLayout{OutputFormat::Xbm, "XBM / u8g2", "xbm",
                 "drawXBitmap, u8g2 drawXBM: 8 pixels of a row a byte, the left one in bit 0, a lit (light) "
                 "pixel is 1",
                 kRowsLightLow, false, false},
    OutputLayout{OutputFormat::Ssd1306, "SSD1306 pages", "ssd1306",
                 "the memory of the display: pages of 8 rows, the top one in bit 0, a lit (light) pixel is 1",
                 kPagesLight, false, false},
    OutputLayout{OutputFormat::Custom, "Custom", "custom",
                 "the switches kept in the window's preferences (with --prefs)", kRowsLightHigh, false, false},
};

}  // namespace

std::span<const OutputLayout> OutputLayouts() { return kLayouts; }

const OutputLayout& LayoutOf(OutputFormat format) { return kLayouts[static_cast<std::size_t>(format)]; }

std::optional<OutputFormat> FormatFromKey(const std::string& key) {
    for (const OutputLayout& layout : kLayouts)
        if (key == layout.key) return layout.format;
    return std::nullopt;
}

std::optional<OutputFormat> FormatAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kLayouts.size()) return std::nullopt;
    return kLayouts[static_cast<std::size_t>(index)].format;
}

LayoutSwitches SwitchesOf(OutputFormat format, const LayoutSwitches& custom) {
    return format == OutputFormat::Custom ? custom : LayoutOf(format).switches;
}

}  // namespace dw
