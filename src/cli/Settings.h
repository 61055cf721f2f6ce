#pragma once
// The options of one run: those given on the command line, else the
// window's preferences file when asked for, else the window's defaults.
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "files/Failure.h"
#include "options/Options.h"

namespace dw::cli {

// `preferences` as LoadPreferencesFile gives them: nullopt for no file.
Options ResolveOptions(const CommandLine& line, const std::optional<Options>& preferences);

// The window's preferences file, read as the window reads it at start-up:
// nullopt when there is none, so the defaults hold. A build must not change
// its output without a word, so a file that is there but refused (a link, a
// FIFO, a folder, another user's, too large, unreadable) fails with its
// name and reason.
Result<std::optional<Options>> LoadWindowPreferences();

}  // namespace dw::cli
