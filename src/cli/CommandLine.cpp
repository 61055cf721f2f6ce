#include "cli/CommandLine.h"

#include "bitmap/Text.h"

namespace dw::cli {

namespace {

// 0 to 255 in plain digits.
std::optional<int> ReadThreshold(const std::string& text) {
    const std::optional<int> value = ReadSmallNumber(text);
    if (!value || *value > 255) return std::nullopt;
    return value;
}

// "WxH", both sides 0 to 255 (0: the whole picture) or 1 to 255.
std::optional<PictureSize> ReadSize(const std::string& text, int smallest) {
    const std::optional<SizeText> size = ReadSizeText(text, smallest);
    if (!size) return std::nullopt;
    return PictureSize{size->width, size->height};
}

enum class Takes { Nothing, Value };

struct LongOption {
    const char* name;
    Takes takes;
};

constexpr LongOption kLongOptions[] = {
    {"help", Takes::Nothing},      {"version", Takes::Nothing}, {"format", Takes::Value},
    {"hex", Takes::Nothing},       {"bin", Takes::Nothing},     {"size", Takes::Nothing},
    {"no-size", Takes::Nothing},   {"wrap", Takes::Nothing},    {"no-wrap", Takes::Nothing},
    {"definition", Takes::Value},  {"prefs", Takes::Nothing},   {"threshold", Takes::Value},
    {"lf", Takes::Nothing},        {"bmp", Takes::Value},       {"parse", Takes::Value},
    {"output", Takes::Value},      {"dither", Takes::Value},    {"scale", Takes::Value},
    {"rotate", Takes::Value},      {"flip", Takes::Value},      {"background", Takes::Value},
    {"invert", Takes::Nothing},    {"mask", Takes::Value},      {"compress", Takes::Nothing},
    {"constants", Takes::Nothing}, {"frame", Takes::Value},     {"spacing", Takes::Value},
    {"parse-size", Takes::Value},  {"header", Takes::Nothing},  {"xbm", Takes::Value},
};

const LongOption* FindLongOption(const std::string& name) {
    for (const LongOption& option : kLongOptions)
        if (name == option.name) return &option;
    return nullptr;
}

struct Requests {
    bool help = false;
    bool version = false;
};

// Applies one option; returns the usage error, or an empty text.
std::string Apply(CommandLine& line, Requests& requests, const std::string& name, const std::string& value) {
    if (name == "help")
        requests.help = true;
    else if (name == "version")
        requests.version = true;
    else if (name == "format") {
        line.format = FormatFromKey(AsciiLower(value));
        if (!line.format)
            return "invalid format '" + value +
                   "' (use gamebuino, arduboy, arduboy2, adafruit, xbm, ssd1306 or custom)";
    } else if (name == "hex")
        line.binary = false;
    else if (name == "bin")
        line.binary = true;
    else if (name == "size")
        line.size = true;
    else if (name == "no-size")
        line.size = false;
    else if (name == "wrap")
        line.wrap = true;
    else if (name == "no-wrap")
        line.wrap = false;
    else if (name == "definition")
        line.definition = value;
    else if (name == "prefs")
        line.usePreferences = true;
    else if (name == "threshold") {
        const std::optional<int> threshold = ReadThreshold(value);
        if (!threshold) return "invalid threshold '" + value + "' (a whole number from 0 to 255)";
        line.threshold = *threshold;
    } else if (name == "dither") {
        line.dither = ReadDither(value);
        if (!line.dither) return "invalid dither '" + value + "' (use none, fs, atkinson, bayer4 or bayer8)";
    } else if (name == "scale") {
        ConversionSettings check;
        if (!ReadScale(value, check))
            return "invalid scale '" + value +
                   "' (use 84x48, 128x64, WxH of 1 to 255 each, fit-gamebuino or fit-arduboy)";
        line.scale = value;
    } else if (name == "rotate") {
        line.rotation = ReadRotation(value);
        if (!line.rotation) return "invalid rotation '" + value + "' (use 90, 180 or 270)";
    } else if (name == "flip") {
        const std::string flip = AsciiLower(value);
        if (flip == "h")
            line.flipHorizontal = true;
        else if (flip == "v")
            line.flipVertical = true;
        else
            return "invalid flip '" + value + "' (use h or v)";
    } else if (name == "background") {
        line.background = ReadBackground(value);
        if (!line.background) return "invalid background '" + value + "' (use white or black)";
    } else if (name == "lf")
        line.lineFeeds = true;
    else if (name == "header")
        line.header = true;
    else if (name == "bmp") {
        if (value.empty()) return "empty folder name for '--bmp'";
        line.bmpFolder = value;
    } else if (name == "xbm") {
        if (value.empty()) return "empty folder name for '--xbm'";
        line.xbmFolder = value;
    } else if (name == "parse") {
        if (value.empty()) return "empty file name for '--parse'";
        line.parseInput = value;
    } else if (name == "invert") {
        line.invert = true;
    } else if (name == "mask") {
        const std::string mode = AsciiLower(value);
        if (mode == "none")
            line.mask = MaskMode::None;
        else if (mode == "auto")
            line.mask = MaskMode::Auto;
        else if (mode == "plus")
            line.mask = MaskMode::Plus;
        else if (mode == "external")
            line.mask = MaskMode::External;
        else
            return "invalid mask '" + value + "' (use none, auto, plus or external)";
    } else if (name == "compress") {
        line.compress = true;
    } else if (name == "constants") {
        line.constants = true;
    } else if (name == "frame") {
        const std::optional<PictureSize> size = ReadSize(value, 0);
        if (!size) return "invalid frame size '" + value + "' (WxH, each 0 to 255; 0 is the whole picture)";
        line.frame = FrameGrid{size->width, size->height, 0};
    } else if (name == "spacing") {
        const std::optional<int> spacing = ReadThreshold(value);
        if (!spacing || *spacing > 64) return "invalid spacing '" + value + "' (a whole number from 0 to 64)";
        line.spacing = *spacing;
    } else if (name == "parse-size") {
        line.parseSize = ReadSize(value, 1);
        if (!line.parseSize) return "invalid size '" + value + "' (WxH, each 1 to 255)";
    } else if (name == "output") {
        if (value.empty()) return "empty output file name";
        line.output = value;
    }
    return {};
}

}  // namespace

CommandLineResult ReadCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLine& line = result.commandLine;
    Requests requests;
    bool onlyPictures = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string error;
        if (onlyPictures || arg.size() < 2 || arg[0] != '-') {
            // An empty argument names no picture, as on the window's command line.
            if (!arg.empty()) line.pictures.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPictures = true;
            continue;
        }
        if (arg[1] == '-') {
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const LongOption* option = FindLongOption(name);
            if (option == nullptr) {
                result.usageError = "unrecognized option '--" + name + "'";
                return result;
            }
            std::string value;
            if (option->takes == Takes::Nothing) {
                if (equals != std::string::npos) {
                    result.usageError = "option '--" + name + "' doesn't allow an argument";
                    return result;
                }
            } else if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                result.usageError = "option '--" + name + "' requires an argument";
                return result;
            }
            error = Apply(line, requests, name, value);
        } else if (arg[1] == 'h' && arg.size() == 2) {
            requests.help = true;
        } else if (arg[1] == 'o') {
            std::string value;
            if (arg.size() > 2)
                value = arg.substr(2);
            else if (i + 1 < args.size())
                value = args[++i];
            else
                error = "option '-o' requires an argument";
            if (error.empty()) error = Apply(line, requests, "output", value);
        } else {
            error = "invalid option '" + arg + "'";
        }
        if (!error.empty()) {
            result.usageError = error;
            return result;
        }
    }

    // Help and version win over everything else that was asked for.
    if (requests.help) {
        line.mode = CommandLine::Mode::Help;
        return result;
    }
    if (requests.version) {
        line.mode = CommandLine::Mode::Version;
        return result;
    }
    // The user's own switches live only in the preferences; without them the
    // output would silently be some other format.
    if (line.format && LayoutOf(*line.format).switchesFromUser && !line.usePreferences) {
        result.usageError = std::string("--format ") + LayoutOf(*line.format).key +
                            " takes its switches from the window's preferences: add --prefs";
        return result;
    }
    if (line.parseInput) {
        line.mode = CommandLine::Mode::Parse;
        if (!line.pictures.empty())
            result.usageError = "--parse reads code, not pictures";
        else if (line.bmpFolder)
            result.usageError = "--bmp is for pictures; with --parse, -o names the BMP file";
        else if (line.header)
            result.usageError = "--header is for pictures; with --parse, -o names the BMP file";
        else if (line.xbmFolder)
            result.usageError = "--xbm is for pictures, not --parse";
        return result;
    }
    if (line.pictures.empty()) result.usageError = "no picture given";
    return result;
}

}  // namespace dw::cli
