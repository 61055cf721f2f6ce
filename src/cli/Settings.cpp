#include "cli/Settings.h"

#include <algorithm>

namespace dw::cli {

namespace {
// The window's own name: its preferences file is named after it.
constexpr const char* kWindowProgram = "dotwright";
}  // namespace

Settings ResolveSettings(const CommandLine& line, const std::optional<PreferenceValues>& preferences) {
    Settings settings;
    if (preferences) {
        // What the window's controls end up showing after loading these
        // values: only "0" selects binary, and a format the combo does not
        // offer leaves it without a selection, which the window writes in
        // the turned layout.
        settings.code.binary = preferences->hexadecimal == 0;
        settings.code.size = preferences->sizeHeader != 0;
        settings.code.wrap = preferences->wrapLines != 0;
        settings.definition = preferences->definition;
        settings.output.format = StoredFormat(preferences->rotate90d);
        settings.output.custom = {preferences->customColumns != 0 ? ByteAxis::Column : ByteAxis::Row,
                                  preferences->customLowFirst != 0 ? FirstPixel::LowBit : FirstPixel::HighBit,
                                  preferences->customOneLight != 0};
        settings.output.invert = preferences->invert != 0;
        if (preferences->mask >= 0 && preferences->mask <= 3)
            settings.output.mask = static_cast<MaskMode>(preferences->mask);
        settings.output.compress = preferences->compress != 0;
        settings.output.constants = preferences->constants != 0;
        settings.output.frames = {std::clamp(preferences->frameWidth, 0, 255),
                                  std::clamp(preferences->frameHeight, 0, 255),
                                  std::clamp(preferences->frameSpacing, 0, 64)};
        settings.conversion = preferences->conversion;
        settings.scaleLargePictures = preferences->scaleLargePictures != 0;
    }
    if (line.format) settings.output.format = *line.format;
    if (line.invert) settings.output.invert = *line.invert;
    if (line.mask) settings.output.mask = *line.mask;
    if (line.compress) settings.output.compress = *line.compress;
    if (line.constants) settings.output.constants = *line.constants;
    if (line.frame) {
        settings.output.frames.width = line.frame->width;
        settings.output.frames.height = line.frame->height;
    }
    if (line.spacing) settings.output.frames.spacing = *line.spacing;
    if (line.binary) settings.code.binary = *line.binary;
    // Without a word from the user or a stored choice, the size follows the format.
    if (line.size)
        settings.code.size = *line.size;
    else if (!preferences)
        settings.code.size = SizeInDataByDefault(settings.output.format);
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
    WindowPreferences preferences;
    preferences.path = PreferencesPathFor(kWindowProgram);
    if (!PathExists(preferences.path)) return preferences;
    preferences.values = LoadPreferencesFile(preferences.path, &preferences.refusal);
    if (!preferences.values && preferences.refusal.empty()) preferences.refusal = "cannot be read";
    return preferences;
}

}  // namespace dw::cli
