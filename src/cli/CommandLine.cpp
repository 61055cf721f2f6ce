#include "cli/CommandLine.h"

#include <algorithm>

#include "cli/OptionList.h"

namespace dw::cli {

namespace {

// The value of an option that names a file or a folder, never empty.
std::string Named(std::optional<std::string>& field, const std::string& value, const char* empty) {
    if (value.empty()) return empty;
    field = value;
    return {};
}

// A switch of the run.
template <bool CommandLine::*Flag>
std::string Set(CommandLine& line, const std::string&) {
    line.*Flag = true;
    return {};
}

constexpr RunOption kRunOptions[] = {
    {{.group = OptionGroup::Output,
      .option = "output",
      .shortOption = 'o',
      .valueName = "FILE",
      .help = "write the code to FILE, whole or not at all (default, or '-': standard output)",
      .details = "A link is followed to the file it names, except one that another user owns in a shared folder "
                 "such as /tmp (the system's own rule for opening such links); no file written is ever reached "
                 "through one."},
     [](CommandLine& line, const std::string& v) { return Named(line.output, v, "empty output file name"); }},
    {{.group = OptionGroup::Output, .option = "lf", .help = "end lines with LF instead of CR LF"},
     Set<&CommandLine::lineFeeds>},
    {{.group = OptionGroup::Output,
      .option = "header",
      .help = "write the code as a header file, as the window's \"Save .h...\" does: a comment line naming the "
              "pictures and the settings, #pragma once, LF line ends",
      .details = "No line ends in a blank."},
     Set<&CommandLine::header>},
    {{.group = OptionGroup::Output,
      .option = "bmp",
      .valueName = "DIR",
      .help = "also save each converted picture as a 1-bpp BMP file DIR/NAME.bmp, NAME from its file"},
     [](CommandLine& line, const std::string& v) { return Named(line.bmpFolder, v, "empty folder name for '--bmp'"); }},
    {{.group = OptionGroup::Output,
      .option = "xbm",
      .valueName = "DIR",
      .help = "also save each converted picture as an X BitMap file DIR/NAME.xbm (black pixels 1), which image "
              "editors open"},
     [](CommandLine& line, const std::string& v) { return Named(line.xbmFolder, v, "empty folder name for '--xbm'"); }},
    {{.group = OptionGroup::Output,
      .option = "png",
      .valueName = "DIR",
      .help = "also save each converted picture's frames as a sheet PNG DIR/NAME_WxH.png (DIR/NAME_WxH_S.png "
              "with --spacing S), left to right, which reads back as the same frames"},
     [](CommandLine& line, const std::string& v) { return Named(line.pngFolder, v, "empty folder name for '--png'"); }},
    {{.group = OptionGroup::Output,
      .option = "gif",
      .valueName = "DIR",
      .help = "also save each converted picture's frames as an animated GIF DIR/NAME.gif, with their delays (8 "
              "frames a second when the picture gives none) and their transparency"},
     [](CommandLine& line, const std::string& v) { return Named(line.gifFolder, v, "empty folder name for '--gif'"); }},
    {{.group = OptionGroup::Settings,
      .option = "prefs",
      .help = "take the options the window's preferences file keeps (the output settings, the conversion "
              "dialog's choices and \"Scale large pictures to fit\") from that file, dotwright.cfg in $TEMP (or "
              "in ~/.config/dotwright when TEMP is not set); options given here still win"},
     Set<&CommandLine::usePreferences>},
    {{.group = OptionGroup::Parsing,
      .option = "parse",
      .valueName = "FILE",
      .help = "read the first C array of FILE ('-': standard input), as \"Bitmap <-- Code\" does; with -o write it "
              "as a 1-bpp BMP file (the table taken in the layout --format names), else print its size",
      .details = "C comments are skipped."},
     [](CommandLine& line, const std::string& v) {
         return Named(line.parseInput, v, "empty file name for '--parse'");
     }},
    {{.group = OptionGroup::Program, .option = "help", .shortOption = 'h', .help = "show this help and exit"},
     Set<&CommandLine::helpAsked>},
    {{.group = OptionGroup::Program, .option = "version", .help = "show the version and exit"},
     Set<&CommandLine::versionAsked>},
};

// One option met on the command line: a row of the table or of the run's.
struct FoundOption {
    const OptionText* text = nullptr;
    const OptionRow* row = nullptr;
    const RunOption* run = nullptr;
};

FoundOption FindLong(const std::string& name) {
    for (const RunOption& run : kRunOptions)
        if (name == run.text.option) return {&run.text, nullptr, &run};
    if (const OptionRow* row = FindOptionRow(name)) return {&row->text, row, nullptr};
    return {};
}

FoundOption FindShort(char letter) {
    for (const RunOption& run : kRunOptions)
        if (run.text.shortOption == letter) return {&run.text, nullptr, &run};
    return {};
}

// Applies one option, met as `name`; returns the usage error, or an empty text.
std::string Apply(CommandLine& line, const FoundOption& found, const std::string& name, const std::string& value) {
    if (found.run != nullptr) return found.run->apply(line, value);
    const OptionRow& row = *found.row;
    const bool isSwitch = row.text.valueName == nullptr;
    if (!row.read(line.given, isSwitch ? (name == row.text.option ? "1" : "0") : value))
        return "invalid " + std::string(row.name) + " '" + value + "' (" + OptionRange(row) + ")";
    if (std::find(line.givenRows.begin(), line.givenRows.end(), &row) == line.givenRows.end())
        line.givenRows.push_back(&row);
    return {};
}

// The usage error of an option read whole, or an empty text.
std::string ReadOption(CommandLine& line, const std::vector<std::string>& args, std::size_t& i) {
    const std::string& arg = args[i];
    std::string name;
    std::optional<std::string> attached;  // "--name=value", "-oVALUE"
    FoundOption found;
    if (arg[1] == '-') {
        const std::size_t equals = arg.find('=');
        name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        if (equals != std::string::npos) attached = arg.substr(equals + 1);
        found = FindLong(name);
        if (found.text == nullptr) return "unrecognized option '--" + name + "'";
        if (found.text->valueName == nullptr && attached) return "option '--" + name + "' doesn't allow an argument";
    } else {
        found = FindShort(arg[1]);
        if (found.text == nullptr || (found.text->valueName == nullptr && arg.size() > 2))
            return "invalid option '" + arg + "'";
        name = found.text->option;
        if (arg.size() > 2) attached = arg.substr(2);
    }
    std::string value;
    if (found.text->valueName != nullptr) {
        if (attached)
            value = *attached;
        else if (i + 1 < args.size())
            value = args[++i];
        else
            return "option '" + arg + "' requires an argument";
    }
    return Apply(line, found, name, value);
}

// Options that do not go together, once the command line is read whole.
std::string Conflicts(CommandLine& line) {
    // The user's own switches live only in the preferences; without them the
    // output would silently be some other format.
    const OutputLayout& format = LayoutOf(line.given.output.format);
    if (line.gave("format") && format.switchesFromUser && !line.usePreferences)
        return std::string("--format ") + format.key + " takes its switches from the window's preferences: add --prefs";
    if (line.parseInput) {
        line.mode = CommandLine::Mode::Parse;
        if (!line.pictures.empty()) return "--parse reads code, not pictures";
        if (line.bmpFolder) return "--bmp is for pictures; with --parse, -o names the BMP file";
        if (line.header) return "--header is for pictures; with --parse, -o names the BMP file";
        if (line.xbmFolder) return "--xbm is for pictures, not --parse";
        if (line.pngFolder) return "--png is for pictures, not --parse";
        if (line.gifFolder) return "--gif is for pictures, not --parse";
        return {};
    }
    if (line.pictures.empty()) return "no picture given";
    // The name goes where "Bmp" is: without one every array would have the same.
    if (line.gave("definition") && line.pictures.size() > 1 && line.given.definition.find("Bmp") == std::string::npos)
        return "--definition has no \"Bmp\" to name each array: the " + std::to_string(line.pictures.size()) +
               " arrays would have one name";
    return {};
}

}  // namespace

bool CommandLine::gave(const char* rowName) const {
    return std::any_of(givenRows.begin(), givenRows.end(),
                       [rowName](const OptionRow* row) { return std::string_view(row->name) == rowName; });
}

std::span<const RunOption> RunOptions() { return kRunOptions; }

CommandLineResult ReadCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLine& line = result.commandLine;
    bool onlyPictures = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyPictures || arg.size() < 2 || arg[0] != '-') {
            // An empty argument names no picture, as on the window's command line.
            if (!arg.empty()) line.pictures.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPictures = true;
            continue;
        }
        if (std::string error = ReadOption(line, args, i); !error.empty()) {
            result.usageError = std::move(error);
            return result;
        }
    }

    // Help and version win over everything else that was asked for.
    if (line.helpAsked) {
        line.mode = CommandLine::Mode::Help;
        return result;
    }
    if (line.versionAsked) {
        line.mode = CommandLine::Mode::Version;
        return result;
    }
    result.usageError = Conflicts(line);
    return result;
}

std::string FormatMismatch(const CommandLine& line, const Options& options) {
    const OutputLayout& layout = LayoutOf(options.output.format);
    if (layout.sprites) return {};
    for (const auto& [rowName, what] : {std::pair{"mask", "masks"}, std::pair{"compress", "compression"}})
        if (line.gave(rowName))
            return std::string("--") + rowName + " needs a format with " + what + " (" + SpriteFormatKeys() + "); " +
                   layout.key + " has none";
    return {};
}

}  // namespace dw::cli
