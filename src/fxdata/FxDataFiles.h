#pragma once
// The files a game's FX data is kept in, as the community's builder writes
// them: NAME-data.bin (the data), NAME-save.bin (the save area, when there is
// one), NAME.bin (both padded for the development flash) and NAME.h (where
// the game finds them).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/Failure.h"

namespace dw {

using FxBytes = std::vector<std::uint8_t>;

struct FxData {
    FxBytes data;
    FxBytes save;      // the save area; empty when there is none
    std::string body;  // the header's lines after the page constants, each ending in '\n'
};

inline constexpr std::size_t kFxPageBytes = 256;
inline constexpr std::size_t kFxSaveBlockBytes = 4096;
inline constexpr std::uint32_t kFxPages = 65536;

// Pages of the data, and of the save area (whole 4 KB blocks).
std::size_t FxDataPages(const FxData& fx);
std::size_t FxSavePages(const FxData& fx);

// The header: the page constants, then the body. `generator` names the
// program on its first comment line.
std::string FxHeaderText(const FxData& fx, std::string_view generator);

// The development file: the data padded with 0xFF to a whole page, then the
// save area padded to a whole block.
FxBytes FxDevelopmentFile(const FxData& fx);

// How a picture's size constants are named.
enum class FxSizeNames {
    Upper,       // NAME_WIDTH, NAMEHEIGHT, NAME_FRAMES
    Underscore,  // NAME_width, NAME_height, NAME_frames
    Camel,       // NAMEWidth, NAMEHeight, NAMEFrames
};
// The builder's choice for a label: an upper-case one, one with '_', any other.
FxSizeNames FxSizeNamesOf(const std::string& label);

// The size constants of an image, then a blank line. The frame count is
// written for more than one frame (or always with `frameCountAlways`), as a
// uint8_t, a uint16_t past 255 only with Camel names or `frameCountAlways`.
std::string FxSizeConstants(const std::string& indent, const std::string& label, int width, int height, int frames,
                            FxSizeNames names, bool frameCountAlways = false);

// `constexpr uint24_t NAME = 0x00ABCD;`
std::string FxLabelLine(const std::string& indent, const std::string& label, std::size_t offset);

struct FxFile {
    std::string path;
    std::string content;
};

// `folder`/`stem`-data.bin, -save.bin (only with a save area), .bin and .h
// with their content.
std::vector<FxFile> FxDataFiles(const std::string& folder, const std::string& stem, const FxData& fx,
                                std::string_view generator);

// Writes FxDataFiles, each whole or not at all; the failures, each naming its file.
std::vector<Failure> WriteFxData(const std::string& folder, const std::string& stem, const FxData& fx,
                                 std::string_view generator);

}  // namespace dw
