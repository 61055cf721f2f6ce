#pragma once
// The options of one run: those given on the command line, else the
// window's preferences file when asked for, else the window's defaults.
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "options/Options.h"

namespace dw::cli {

// `preferences` as LoadPreferencesFile gives them: nullopt for no file.
Options ResolveOptions(const CommandLine& line, const std::optional<Options>& preferences);

struct WindowPreferences {
    std::optional<Options> values;  // nullopt: no file, the defaults hold
    std::string path;               // the file's name, for messages
    std::string refusal;            // why a file that is there was not read
};

// The window's preferences file, read as the window reads it at start-up.
// A build must not change its output without a word, so a file that is
// there but refused (a link, a FIFO, a folder, another user's, too large,
// unreadable) gives its reason.
WindowPreferences LoadWindowPreferences();

}  // namespace dw::cli
