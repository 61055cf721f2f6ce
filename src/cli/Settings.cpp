#include "cli/Settings.h"

#include "export/Preferences.h"

namespace dw::cli {

namespace {
// The window's own name: its preferences file is named after it.
constexpr const char* kWindowProgram = "dotwright";
}  // namespace

Options ResolveOptions(const CommandLine& line, const std::optional<Options>& preferences) {
    // What the window's controls end up showing after loading the file: a
    // format the combo does not offer leaves it without a selection, which
    // writes the turned layout, and neither Bin nor Hex writes hexadecimal;
    // the options already hold that.
    Options options = preferences.value_or(Options{});
    for (const OptionRow* row : line.givenRows) row->take(options, line.given);
    // Without a stored choice or a word from the user, the size follows the format.
    if (!preferences && !line.gave("size")) options.code.size = SizeInDataByDefault(options.output.format);
    return options;
}

Result<std::optional<Options>> LoadWindowPreferences() {
    const std::string path = PreferencesPathFor(kWindowProgram);
    if (!PathExists(path)) return std::optional<Options>();
    Result<Options> options = LoadPreferencesFile(path);
    if (!options) return options.failure();
    return std::optional<Options>(std::move(*options));
}

}  // namespace dw::cli
