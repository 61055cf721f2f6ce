#pragma once
// The options of dotwright-cli, read the GNU way: long options with "=VALUE"
// or the next argument as their value, "-o FILE" or "-oFILE", options and
// pictures in any order, and "--" before pictures whose names begin with '-'.
#include <optional>
#include <string>
#include <vector>

#include "bitmap/ConversionSettings.h"
#include "codec/Frames.h"
#include "codec/Parser.h"
#include "codec/Sheet.h"

namespace dw::cli {

struct CommandLine {
    enum class Mode { Convert, Parse, Help, Version };
    Mode mode = Mode::Convert;

    // Settings given explicitly; unset ones come from --prefs or the defaults.
    std::optional<OutputFormat> format;
    std::optional<bool> binary;
    std::optional<bool> size;
    std::optional<bool> wrap;
    std::optional<std::string> definition;
    std::optional<bool> invert;
    std::optional<MaskMode> mask;
    std::optional<bool> compress;
    std::optional<bool> constants;
    std::optional<FrameGrid> frame;  // --frame WxH (the spacing apart)
    std::optional<int> spacing;
    std::optional<PictureSize> parseSize;  // --parse-size: the size of a table without a size header
    bool usePreferences = false;

    // Conversion choices given explicitly; unset ones come from --prefs or
    // the defaults. The threshold is never kept in the preferences.
    int threshold = kDefaultThreshold;
    std::optional<Dither> dither;
    std::optional<std::string> scale;  // a word ReadScale takes
    std::optional<int> rotation;
    bool flipHorizontal = false;  // --flip h
    bool flipVertical = false;    // --flip v
    std::optional<Background> background;
    bool lineFeeds = false;                 // LF instead of CR LF
    bool header = false;                    // --header: the code as a header file
    std::optional<std::string> bmpFolder;   // --bmp
    std::optional<std::string> xbmFolder;   // --xbm
    std::optional<std::string> parseInput;  // --parse: a file, or "-" for standard input
    std::optional<std::string> output;      // -o: a file, or "-" for standard output

    std::vector<std::string> pictures;  // the bytes as given
};

struct CommandLineResult {
    CommandLine commandLine;
    std::string usageError;  // one line; empty when the command line is fine
};

// `args` are the arguments after the program name.
CommandLineResult ReadCommandLine(const std::vector<std::string>& args);

}  // namespace dw::cli
