#include "codec/OutputLayout.h"

#include <array>

namespace dw {

namespace {

constexpr LayoutSwitches kRowsDarkHigh{ByteAxis::Row, FirstPixel::HighBit, false};
constexpr LayoutSwitches kRowsLightHigh{ByteAxis::Row, FirstPixel::HighBit, true};
constexpr LayoutSwitches kRowsLightLow{ByteAxis::Row, FirstPixel::LowBit, true};
constexpr LayoutSwitches kPagesLight{ByteAxis::Column, FirstPixel::LowBit, true};

constexpr std::array kLayouts{
    OutputLayout{OutputFormat::Gamebuino, "Gamebuino", "gamebuino", kRowsDarkHigh, false, false},
    OutputLayout{OutputFormat::Arduboy, "Arduboy", "arduboy", kRowsDarkHigh, true, false},
    OutputLayout{OutputFormat::Arduboy2, "Arduboy2", "arduboy2", kPagesLight, false, true},
    OutputLayout{OutputFormat::Adafruit, "Adafruit GFX", "adafruit", kRowsLightHigh, false, false},
    OutputLayout{OutputFormat::Xbm, "XBM / u8g2", "xbm", kRowsLightLow, false, false},
    OutputLayout{OutputFormat::Ssd1306, "SSD1306 pages", "ssd1306", kPagesLight, false, false},
    OutputLayout{OutputFormat::Custom, "Custom", "custom", kRowsLightHigh, false, false},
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
