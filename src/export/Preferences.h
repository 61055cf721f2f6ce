#pragma once
// The output settings kept between runs in "<exe base name>.cfg", and
// the conversion dialog's choices beside them. Plain C++: paths are the
// names' bytes.
#include <optional>
#include <string>

#include "bitmap/ConversionSettings.h"
#include "codec/Generator.h"

namespace dw {

struct PreferenceValues {
    int hexadecimal = 1;
    int sizeHeader = 1;
    int wrapLines = 1;
    std::string definition = kDefaultDefinition;
    int zoomLevel = 2;
    int rotate90d = 0;  // the format: 0 Gamebuino, 1 Arduboy, 2 Arduboy2
    // The sprite options; a file without them reads these defaults.
    int invert = 0;
    int mask = 1;  // 0 none, 1 auto, 2 plus, 3 external
    int compress = 0;
    int constants = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameSpacing = 0;
    // The switches of the "Custom" format and the screen outline of the
    // display formats (0 128x64, 1 128x32, 2 84x48).
    int customColumns = 0;   // 1: a byte holds 8 rows of a column
    int customLowFirst = 0;  // 1: the first pixel in bit 0
    int customOneLight = 1;  // 1: a 1 bit is a light pixel
    int screen = 0;
    // Dither, scale, turn, flips and background; the threshold is not kept
    // (every dialog starts at 128).
    ConversionSettings conversion;
    int scaleLargePictures = 0;  // 1: a picture above 255x255 gets the format's fit
    bool operator==(const PreferenceValues&) const = default;
};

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

// The values in the file, with the defaults for missing keys; nullopt when
// there is no file we may read (missing, a link, not a regular file, another
// user's, too large), and then `whyNot`, when given, says why.
std::optional<PreferenceValues> LoadPreferencesFile(const std::string& path, std::string* whyNot = nullptr);

// The conversion keys are written only when they differ from their
// defaults or are in the file already, so a file of default choices holds
// the six keys alone, as it always has.
// Keeps the rest of an existing file and creates missing folders (mode 0700)
// and a new file (mode 0600). False when the file could not be written, and
// also, touching nothing, when the name holds anything but a regular file of
// ours (a link, a FIFO, a folder, another user's file).
// On failure `reason` (when given) gets the system's words or what was refused.
bool SavePreferencesFile(const std::string& path, const PreferenceValues& values, std::string* reason = nullptr);

}  // namespace dw
