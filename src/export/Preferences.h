#pragma once
// The options kept between runs in "<exe base name>.cfg", under the keys
// of the table of options. Plain C++: paths are the names' bytes.
#include <optional>
#include <string>

#include "files/Failure.h"
#include "options/Options.h"

namespace dw {

// $TEMP/<base>.cfg, or the per-user configuration folder when TEMP is unset
// or empty. <base> is PreferencesBaseName of the running executable.
std::string PreferencesPath();
// The same folder, for the program named `programBaseName` (the command line
// reads the window's file). The configuration folder is the window's,
// $XDG_CONFIG_HOME/dotwright (~/.config/dotwright when that is unset).
std::string PreferencesPathFor(const std::string& programBaseName);

// The file name without its folder and its last extension ("a/dw.bin" ->
// "dw"); the whole name when it has no dot.
std::string PreferencesBaseName(const std::string& executablePath);

// True when the path names a file or a folder.
bool PathExists(const std::string& path);
// Creates the missing folders of `dir`, each private to us, as the
// preferences' folder is made; false when one cannot be made.
bool MakeFolders(const std::string& dir);

// The options in the file, with the defaults for missing keys and for the
// options it does not keep; the failure, naming the file and why, when
// there is no file we may read (missing, a link, not a regular file, another
// user's, too large).
Result<Options> LoadPreferencesFile(const std::string& path);

// The keys after the first six are written only when they differ from their
// defaults or are in the file already, so a file of default choices holds
// the six keys alone, as it always has.
// Keeps the rest of an existing file and creates missing folders (mode 0700)
// and a new file (mode 0600). A failure, naming the file with the system's
// words or what was refused, when the file could not be written, and also,
// touching nothing, when the name holds anything but a regular file of ours
// (a link, a FIFO, a folder, another user's file).
Result<void> SavePreferencesFile(const std::string& path, const Options& options);

}  // namespace dw
