#include "cli/Settings.h"

#include <QCoreApplication>
#include <QFile>

namespace dw::cli {

namespace {
// The window's own name: its preferences file and folder are named after it.
const QString kWindowProgram = QStringLiteral("dotwright");
}  // namespace

Settings ResolveSettings(const CommandLine& line, const std::optional<PreferenceValues>& preferences) {
    Settings settings;
    if (preferences) {
        // What the window's controls end up showing after loading these
        // values: only "0" selects binary, and a format other than 0 or 1
        // leaves the combo without a selection, which the window treats as
        // the turned layout.
        settings.code.binary = preferences->hexadecimal == 0;
        settings.code.size = preferences->sizeHeader != 0;
        settings.code.wrap = preferences->wrapLines != 0;
        settings.definition = preferences->definition;
        settings.format = preferences->rotate90d == 0 ? 0 : 1;
        settings.conversion = preferences->conversion;
        settings.scaleLargePictures = preferences->scaleLargePictures != 0;
    }
    if (line.format) settings.format = *line.format;
    if (line.binary) settings.code.binary = *line.binary;
    if (line.size) settings.code.size = *line.size;
    if (line.wrap) settings.code.wrap = *line.wrap;
    if (line.definition) settings.definition = *line.definition;
    ConversionSettings& conversion = settings.conversion;
    conversion.threshold = line.threshold;
    if (line.dither) conversion.dither = *line.dither;
    if (line.scale) ReadScale(*line.scale, conversion);
    if (line.rotation) conversion.rotation = *line.rotation;
    if (line.flipHorizontal || line.flipVertical) {
        conversion.flipHorizontal = line.flipHorizontal;
        conversion.flipVertical = line.flipVertical;
    }
    if (line.background) conversion.background = *line.background;
    return settings;
}

WindowPreferences LoadWindowPreferences() {
    // Without TEMP the folder follows the application name.
    const QString ownName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(kWindowProgram);
    const QString path = PreferencesPathFor(kWindowProgram);
    QCoreApplication::setApplicationName(ownName);
    WindowPreferences preferences;
    preferences.path = QFile::encodeName(path).toStdString();
    if (!PathExists(path)) return preferences;
    preferences.values = LoadPreferencesFile(path, &preferences.refusal);
    if (!preferences.values && preferences.refusal.empty()) preferences.refusal = "cannot be read";
    return preferences;
}

}  // namespace dw::cli
