#pragma once
// The options of dotwright-cli, read the GNU way: long options with "=VALUE"
// or the next argument as their value, "-o FILE" or "-oFILE", options and
// pictures in any order, and "--" before pictures whose names begin with '-'.
// The output and conversion options are the table's (options/OptionTable.h);
// the run's own options (where the code goes, the files beside it, what the
// run does) are RunOptions().
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "options/OptionTable.h"

namespace dw::cli {

struct CommandLine {
    enum class Mode { Convert, Parse, Guess, FxData, Build, Help, Version };
    Mode mode = Mode::Convert;

    // The table's options given here, over the defaults, and their rows in
    // the order given; the others come from --prefs or the defaults.
    Options given;
    std::vector<const OptionRow*> givenRows;
    // Whether the row of this name was given.
    bool gave(const char* rowName) const;

    bool helpAsked = false;
    bool versionAsked = false;
    bool usePreferences = false;
    bool lineFeeds = false;                    // LF instead of CR LF
    bool header = false;                       // --header: the code as a header file
    std::optional<std::string> bmpFolder;      // --bmp
    std::optional<std::string> xbmFolder;      // --xbm
    std::optional<std::string> pngFolder;      // --png
    std::optional<std::string> gifFolder;      // --gif
    std::optional<std::string> parseInput;     // --parse: a file, or "-" for standard input
    std::optional<std::string> guessInput;     // --guess: a file, or "-" for standard input
    std::optional<std::string> guessFolder;    // --guess-bmp
    std::optional<std::string> parseArray;     // --array: a name, or "all"
    std::optional<std::string> output;         // -o: a file, or "-" for standard output
    std::optional<std::string> fxFolder;       // --fx: the pictures as FX data in that folder
    std::optional<std::string> fxDescription;  // --fxdata: a data description to build
    bool build = false;                        // --build: the headers of a manifest
    bool listOutputs = false;                  // --list-outputs: the files a manifest makes
    std::optional<std::string> depfile;        // --depfile
    std::optional<std::string> outdir;         // --outdir
    std::string manifest;                      // with --build or --list-outputs

    std::vector<std::string> pictures;  // the bytes as given
};

// An option of the run itself.
struct RunOption {
    OptionText text;
    // The usage error, or an empty text.
    std::string (*apply)(CommandLine&, const std::string& value);
};

std::span<const RunOption> RunOptions();

struct CommandLineResult {
    CommandLine commandLine;
    std::string usageError;  // one line; empty when the command line is fine
};

// `args` are the arguments after the program name.
CommandLineResult ReadCommandLine(const std::vector<std::string>& args);

// Why options given here do not go with the format the run writes or with
// its scale (given or from the preferences); empty when they do.
std::string FormatMismatch(const CommandLine& line, const Options& options);

}  // namespace dw::cli
