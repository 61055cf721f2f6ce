#pragma once
// The output settings of one run: explicit options, else the window's
// preferences file when asked for, else the window's defaults.
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "codec/Generator.h"
#include "export/Preferences.h"

namespace dw::cli {

struct Settings {
    OutputSettings output;
    CodeOptions code;
    std::string definition = kDefaultDefinition;
    ConversionSettings conversion;
    // What a pure black and white picture is converted with: the options of
    // this command line alone, none from the preferences.
    ConversionSettings given;
    bool scaleLargePictures = false;  // only from the preferences
    bool operator==(const Settings&) const = default;
};

// `preferences` as LoadPreferencesFile gives them: nullopt for no file.
Settings ResolveSettings(const CommandLine& line, const std::optional<PreferenceValues>& preferences);

struct WindowPreferences {
    std::optional<PreferenceValues> values;  // nullopt: no file, the defaults hold
    std::string path;                        // the file's name, for messages
    std::string refusal;                     // why a file that is there was not read
};

// The window's preferences file, read as the window reads it at start-up.
// A build must not change its output without a word, so a file that is
// there but refused (a link, a FIFO, a folder, another user's, too large,
// unreadable) gives its reason.
WindowPreferences LoadWindowPreferences();

}  // namespace dw::cli
