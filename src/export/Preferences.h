#pragma once
// The six output settings kept between runs in "<exe base name>.cfg".
#include <QString>
#include <optional>
#include <string>

namespace dw {

struct PreferenceValues {
    int hexadecimal = 1;
    int sizeHeader = 1;
    int wrapLines = 1;
    std::string definition = "PROGMEM const unsigned char Bmp[] =";
    int zoomLevel = 2;
    int rotate90d = 0;
    bool operator==(const PreferenceValues&) const = default;
};

// $TEMP/<base>.cfg, or the per-user configuration folder when TEMP is unset.
QString PreferencesPath();

// True when the path names a file or a folder.
bool PathExists(const QString& path);

// The values in the file, with the defaults for missing keys; nullopt when
// there is no file we may read (missing, a link, not a regular file, another
// user's, too large).
std::optional<PreferenceValues> LoadPreferencesFile(const QString& path);

// Keeps the rest of an existing file. False when the file could not be written.
bool SavePreferencesFile(const QString& path, const PreferenceValues& values);

}  // namespace dw
