/*
 * Reads the arguments into a CommandLine, or gives the first usage error met. ReadOption splits an
 * argument into name and value and looks the name up, and Apply stores the value: options of the
 * run fill fields of CommandLine, while settings go into line.given and leave their row in
 * givenRows, which gave searches. Conflicts runs once all arguments are read, since options may
 * come in any order, and also picks the mode. FormatMismatch is a separate check against the
 * settings finally in force. In the functions that return text, an empty text means no error.
 */
#include "cli/CommandLine.h"

#include <algorithm>

#include "cli/Manifest.h"
#include "cli/OptionList.h"

namespace dw::cli {

namespace {

// The value of an option that names a file or a folder, never empty.
std::string Named(std::optional<std::string>& field, const std::string& value, const char* empty) {
    // Returns the usage error for an empty value and leaves the field alone then. A repeated
    // option overwrites the field, so the last value counts.
    if (value.empty()) return empty;
    field = value;
    return {};
}

// A switch of the run.
template <bool CommandLine::*Flag>
std::string Set(CommandLine& line, const std::string&) {
    // The member is a template argument, so each switch gets a function of its own that fits the
    // table's apply column. The value is ignored, as ReadOption lets none through for a switch.
    line.*Flag = true;
    return {};
}

// Each row pairs an option's help text with the function that applies it. valueName also steers
// the parsing: a row that has one takes an argument, and a row without one is a switch. FindLong
// searches these rows before the settings rows, so a name present in both would be found here.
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
    {{.group = OptionGroup::Output,
      .option = "fx",
      .valueName = "DIR",
      .help = "write the pictures as Arduboy FX data instead of code: DIR/fxdata.bin (padded to a whole 256-byte "
              "page), DIR/fxdata-data.bin and DIR/fxdata.h, which names each picture's offset, size, frames and "
              "draw mode",
      .details = "A picture with transparent pixels gets a mask (dbmMasked) unless --mask says otherwise."},
     [](CommandLine& line, const std::string& v) { return Named(line.fxFolder, v, "empty folder name for '--fx'"); }},
    {{.group = OptionGroup::Output,
      .option = "fxdata",
      .valueName = "FILE",
      .help = "build the Arduboy FX data description FILE (fxdata.txt) as the community's builder does: "
              "NAME.bin, NAME-data.bin, NAME-save.bin (with a save section) and NAME.h beside it, or in the "
              "folder -o names",
      .details = "A mistake stops the build with the file, the line and the reason; nothing is written then."},
     [](CommandLine& line, const std::string& v) {
         return Named(line.fxDescription, v, "empty file name for '--fxdata'");
     }},
    {{.group = OptionGroup::Settings,
      .option = "prefs",
      .help = "take the options the window's preferences file keeps (the output settings, the conversion "
              "dialog's choices and \"Scale large pictures to fit\") from that file, dotwright.cfg in $TEMP (or "
              "in ~/.config/dotwright when TEMP is not set); options given here still win"},
     Set<&CommandLine::usePreferences>},
    {{.group = OptionGroup::Parsing,
      .option = "parse",
      .valueName = "FILE",
      .help = "read the first C array of FILE that holds a picture ('-': standard input), as \"Bitmap <-- Code\" "
              "does; with -o write it as a 1-bpp BMP file (the table taken in the layout --format names), else "
              "print its size",
      .details = "C comments are skipped."},
     [](CommandLine& line, const std::string& v) {
         // A lone '-' gets here as the value, since ReadOption takes the next argument without
         // looking at how it starts.
         return Named(line.parseInput, v, "empty file name for '--parse'");
     }},
    {{.group = OptionGroup::Parsing,
      .option = "array",
      .valueName = "NAME",
      .help =
          "with --parse or --guess, read the array called NAME instead of the first that holds a picture; 'all' reads "
          "every array, each into DIR/NAME.bmp (DIR/NAME.png when it has a mask) with -o DIR, else lists them "
          "(name, values, line and what they read as)",
      .details = "A mask array called NAME_mask or NAMEMask is read with its image."},
     [](CommandLine& line, const std::string& v) {
         // The word 'all' is stored like any other name; nothing in the reading of the command
         // line treats it apart.
         return Named(line.parseArray, v, "empty array name for '--array'");
     }},
    {{.group = OptionGroup::Parsing,
      .option = "guess",
      .valueName = "FILE",
      .help = "which layout is this? every reading of the first array that holds a picture (or the one --array "
              "names) "
              "that fits, best first, one a line: the options that make --parse read it so, a tab and how much "
              "it looks like a drawing",
      .details = "Every format, inverted or not, with the size header or every shape the number of values allows "
                 "is tried; readings that give the same picture are listed once."},
     [](CommandLine& line, const std::string& v) {
         return Named(line.guessInput, v, "empty file name for '--guess'");
     }},
    {{.group = OptionGroup::Parsing,
      .option = "guess-bmp",
      .valueName = "DIR",
      .help = "with --guess, also write each reading as DIR/N.bmp, N its place in the list from 1"},
     [](CommandLine& line, const std::string& v) {
         // Whether --guess was given as well is left to Conflicts, because it may still follow on
         // the command line.
         return Named(line.guessFolder, v, "empty folder name for '--guess-bmp'");
     }},
    {{.group = OptionGroup::Build,
      .option = "build",
      .help = "write the headers the manifest names (the one argument, else dotwright.toml), each whole "
              "and only when its bytes change",
      .details = "A manifest holds [defaults] with options by their names here without the dashes, then one "
                 "[[header]] for each header, with its path and its pictures, each a file or a table { file = "
                 "..., name = ..., options }, and one [[fx]] for each folder of FX data, with its folder and its "
                 "pictures. Paths are taken from the manifest's folder. An unknown key, a wrong "
                 "value or a picture that gives no bitmap stops the build with the manifest's line and writes "
                 "nothing."},
     Set<&CommandLine::build>},
    {{.group = OptionGroup::Build,
      .option = "depfile",
      .valueName = "FILE",
      .help = "with --build, also write the outputs' dependencies (the manifest and the pictures) to FILE in "
              "make's syntax"},
     [](CommandLine& line, const std::string& v) { return Named(line.depfile, v, "empty file name for '--depfile'"); }},
    {{.group = OptionGroup::Build,
      .option = "outdir",
      .valueName = "DIR",
      .help = "take the outputs' paths from DIR (a build tree) instead of the manifest's folder, making the "
              "folders that are missing"},
     [](CommandLine& line, const std::string& v) { return Named(line.outdir, v, "empty folder name for '--outdir'"); }},
    {{.group = OptionGroup::Build,
      .option = "list-outputs",
      .help = "print the files the manifest makes, one a line, and build nothing"},
     Set<&CommandLine::listOutputs>},
    {{.group = OptionGroup::Program, .option = "help", .shortOption = 'h', .help = "show this help and exit"},
     Set<&CommandLine::helpAsked>},
    {{.group = OptionGroup::Program, .option = "version", .help = "show the version and exit"},
     Set<&CommandLine::versionAsked>},
};

// One option met on the command line: a row of the table or of the run's.
struct FoundOption {
    // Null when the name or letter is unknown; ReadOption must ask this before it uses the other
    // two.
    const OptionText* text = nullptr;
    // When an option was found, exactly one of row and run is set, and Apply goes by which one it
    // is.
    const OptionRow* row = nullptr;
    const RunOption* run = nullptr;
};

// The run's own options are tried first, then the settings rows.
FoundOption FindLong(const std::string& name) {
    for (const RunOption& run : kRunOptions)
        if (name == run.text.option) return {&run.text, nullptr, &run};
    if (const OptionRow* row = FindOptionRow(name)) return {&row->text, row, nullptr};
    return {};
}

// Searches the run's options alone, so a settings row cannot be reached by a single letter.
FoundOption FindShort(char letter) {
    for (const RunOption& run : kRunOptions)
        if (run.text.shortOption == letter) return {&run.text, nullptr, &run};
    return {};
}

// Applies one option, met as `name`; returns the usage error, or an empty text.
std::string Apply(CommandLine& line, const FoundOption& found, const std::string& name, const std::string& value) {
    if (found.run != nullptr) return found.run->apply(line, value);
    // Not null here: ReadOption has already turned away names that were not found, and the run's
    // options have returned above.
    const OptionRow& row = *found.row;
    // A settings switch gets no value from the user, so the name it was met by decides: the row's
    // own option name reads as "1", and another name that leads to the same row reads as "0".
    const bool isSwitch = row.text.valueName == nullptr;
    if (!row.read(line.given, isSwitch ? (name == row.text.option ? "1" : "0") : value))
        return "invalid " + std::string(row.name) + " '" + value + "' (" + OptionRange(row) + ")";
    // Recorded only after the value was accepted, and once however often the option is repeated.
    // Rows are compared by address, so the pointer has to be the one FindOptionRow gives for that
    // row each time.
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
    // The caller has checked for two characters and a leading '-', so arg[1] exists.
    if (arg[1] == '-') {
        const std::size_t equals = arg.find('=');
        // Split at the first '=', so that later ones stay in the value. In "--format=x" the '=' is
        // at 8, and the 6 characters from 2 give "format".
        name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        if (equals != std::string::npos) attached = arg.substr(equals + 1);
        found = FindLong(name);
        if (found.text == nullptr) return "unrecognized option '--" + name + "'";
        // An attached value counts even when it is empty, so "--lf=" is refused like "--lf=1".
        if (found.text->valueName == nullptr && attached) return "option '--" + name + "' doesn't allow an argument";
    } else {
        found = FindShort(arg[1]);
        // Short switches cannot be joined: "-hx" is an error, while in "-oout.h" the rest is the
        // value.
        if (found.text == nullptr || (found.text->valueName == nullptr && arg.size() > 2))
            return "invalid option '" + arg + "'";
        // From here on the option goes by its long name, as Apply expects.
        name = found.text->option;
        // No '=' is taken off here: "-o=x" names the file "=x".
        if (arg.size() > 2) attached = arg.substr(2);
    }
    std::string value;
    if (found.text->valueName != nullptr) {
        // An attached value wins; otherwise the next argument is used up, even one that starts
        // with '-', and i moves past it so that the caller's loop does not read it again.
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
    // --list-outputs is enough to choose this mode, without --build beside it.
    if (line.build || line.listOutputs) {
        line.mode = CommandLine::Mode::Build;
        if (line.pictures.size() > 1) return "--build reads one manifest";
        // The plain argument was collected as a picture, since the mode was not known while
        // reading; here it is the manifest.
        line.manifest = line.pictures.empty() ? kDefaultManifest : line.pictures.front();
        // A non-empty givenRows means that some settings option was typed, even if its value
        // equals the default.
        if (!line.givenRows.empty() || line.usePreferences || line.output || line.header || line.bmpFolder ||
            line.xbmFolder || line.parseInput || line.parseArray || line.lineFeeds || line.fxFolder ||
            line.fxDescription)
            return "--build takes its options from the manifest";
        return {};
    }
    // The build branch has returned by now, so these two would have nothing to act on.
    if (line.depfile || line.outdir) return std::string(line.depfile ? "--depfile" : "--outdir") + " goes with --build";
    // The modes are tried in a fixed order and each returns before the next one is asked, so the
    // earlier mode words the error: --fxdata together with --parse is reported as a fault of
    // --fxdata.
    if (line.fxDescription) {
        line.mode = CommandLine::Mode::FxData;
        if (!line.pictures.empty()) return "--fxdata reads a data description, not pictures";
        if (line.parseInput || line.parseArray || line.fxFolder || line.bmpFolder || line.xbmFolder || line.header)
            return "--fxdata goes with no other output than -o DIR";
        return {};
    }
    // Asked after the --fxdata branch, because there -o is allowed and names a folder.
    if (line.fxFolder && (line.output || line.header))
        return "--fx writes FX data, not code: leave out -o and --header";
    // Stands before the --guess branch, so that --guess-bmp on its own is refused with --parse or
    // with pictures too, instead of doing nothing.
    if (line.guessFolder && !line.guessInput) return "--guess-bmp goes with --guess";
    // --array is let through here, as it chooses the array whose layout is guessed.
    if (line.guessInput) {
        line.mode = CommandLine::Mode::Guess;
        if (!line.pictures.empty()) return "--guess reads code, not pictures";
        if (line.parseInput || line.output || line.bmpFolder || line.xbmFolder || line.header || line.fxFolder)
            return "--guess prints its readings: leave out --parse and the outputs (--guess-bmp writes pictures)";
        return {};
    }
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
    // Reached only without --parse and --guess, so there is no code in which to look for the
    // array.
    if (line.parseArray) return "--array names an array of the code --parse or --guess reads";
    // What remains is the plain conversion of pictures, which needs at least one.
    if (line.pictures.empty()) return "no picture given";
    // The name goes where "Bmp" is: without one every array would have the same.
    if (line.gave("definition") && line.pictures.size() > 1 && line.given.definition.find("Bmp") == std::string::npos)
        return "--definition has no \"Bmp\" to name each array: the " + std::to_string(line.pictures.size()) +
               " arrays would have one name";
    return {};
}

}  // namespace

// Compares the text of the names through string_view, since two const char pointers would compare
// by address. Options of the run are not recorded in givenRows; for those, look at their own
// fields.
bool CommandLine::gave(const char* rowName) const {
    return std::any_of(givenRows.begin(), givenRows.end(),
                       [rowName](const OptionRow* row) { return std::string_view(row->name) == rowName; });
}

// The table has static storage, so the span stays valid for the whole run of the program.
std::span<const RunOption> RunOptions() { return kRunOptions; }

// On an error the CommandLine holds only what was read up to there, so usageError must be checked
// before anything else is used.
CommandLineResult ReadCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLine& line = result.commandLine;
    bool onlyPictures = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is shorter than two characters and so counts as a picture, as does everything
        // after "--", even "--help".
        if (onlyPictures || arg.size() < 2 || arg[0] != '-') {
            // An empty argument names no picture, as on the window's command line.
            if (!arg.empty()) line.pictures.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPictures = true;
            continue;
        }
        // i is passed by reference, because an option may use up the following argument as well.
        if (std::string error = ReadOption(line, args, i); !error.empty()) {
            result.usageError = std::move(error);
            return result;
        }
    }

    // Help and version win over everything else that was asked for.
    if (line.helpAsked) {
        // This skips Conflicts, so --help works beside options that do not go together. An error
        // in the loop above has already returned, though: "--help --nosuch" still reports the
        // unknown option.
        line.mode = CommandLine::Mode::Help;
        return result;
    }
    // Asked after help, so with both given the help is shown.
    if (line.versionAsked) {
        line.mode = CommandLine::Mode::Version;
        return result;
    }
    // Needs the whole line: in "--depfile d --build" the first option is only justified by the
    // second.
    result.usageError = Conflicts(line);
    return result;
}

// The options are the settings in force, while the line tells what was typed. The checks ask gave
// first, so a setting that does not suit the format passes quietly unless its option was typed for
// this run.
std::string FormatMismatch(const CommandLine& line, const Options& options) {
    // A fit needs a box to take: without one (given, from the preferences or
    // the large pictures' fit) it would change nothing.
    if (line.gave("fit") && options.conversion.scale == ScaleFit::None && !options.scaleLargePictures)
        return "--fit needs --scale: there is no size to " + FitWord(options.conversion.fit);
    // Taken from the settings in force instead of the typed option, so a format that came from
    // elsewhere is checked as well.
    const OutputLayout& layout = LayoutOf(options.output.format);
    // FX data has frames and masks whatever the format, and no compression.
    if (line.fxFolder) return line.gave("compress") ? "--fx writes no compressed data: leave out --compress" : "";
    // Has to stand before the sprites test, which returns without an error and would let a typed
    // --compress pass.
    if (layout.fxImage && line.gave("compress"))
        return std::string("--compress: ") + layout.key + " has no compression (FX::drawBitmap reads none)";
    if (layout.sprites) return {};
    // The first word of a pair is both the row's name and the option shown in the message. The
    // second goes into the text and picks the formats listed: "compression" passes true to
    // SpriteFormatKeys, "masks" passes false. With both options typed, --mask is the one reported.
    for (const auto& [rowName, what] : {std::pair{"mask", "masks"}, std::pair{"compress", "compression"}})
        if (line.gave(rowName))
            return std::string("--") + rowName + " needs a format with " + what + " (" +
                   SpriteFormatKeys(what == std::string_view("compression")) + "); " + layout.key + " has none";
    return {};
}

}  // namespace dw::cli
