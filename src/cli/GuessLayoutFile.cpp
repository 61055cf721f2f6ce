/*
 * Lists the layouts that can read one array of a code file. The array is chosen by name or by
 * default, then each reading adds a line of option words, a tab and its score, and with a folder
 * also a BMP file. The listing is written last, even after a BMP has failed, but the result is
 * then false.
 */
#include "cli/GuessLayoutFile.h"

#include <cstdio>

#include "cli/Diagnostics.h"
#include "cli/ParseCodeFile.h"
#include "codec/LayoutGuess.h"
#include "codec/Parser.h"
#include "options/ParseOptionWords.h"

namespace dw::cli {

namespace {

std::string ScoreText(double score) {
    char text[32];
    // One decimal: 12.34 is listed as 12.3.
    std::snprintf(text, sizeof text, "%.1f", score);
    return text;
}

}  // namespace

bool GuessLayoutFile(const GuessJob& job) {
    const std::string name = CodeFileName(job.input);
    const FileContent input = ReadCodeFile(job.input);
    if (!input.ok()) return false;
    const std::string& code = *input.bytes;
    const CodeArrays arrays = FindArrays(code);
    if (arrays.arrays.empty()) {
        Report(name, arrays.syntaxError);
        return false;
    }
    std::size_t index = DefaultArray(arrays);
    if (job.array) {
        const std::optional<std::size_t> found = FindArray(arrays, *job.array);
        if (!found) {
            Report(name, "no array called " + *job.array);
            return false;
        }
        index = *found;
    }
    const std::vector<LayoutReading> readings = GuessLayouts(code, arrays, index);
    if (readings.empty()) {
        Report(name, "no layout reads the array " + arrays.arrays[index].name);
        return false;
    }
    // Among several arrays --parse might take another by itself.
    const std::string& arrayName = arrays.arrays[index].name;
    // With two arrays and "logo" chosen, each line gains " --array logo"; an unnamed array adds
    // nothing.
    const std::string arrayWords =
        (job.array || arrays.arrays.size() > 1) && !arrayName.empty() ? " --array " + arrayName : "";
    std::string listing;
    bool written = true;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const LayoutReading& reading = readings[i];
        Options options;
        options.output = reading.settings;
        if (reading.size) options.parseSize = *reading.size;
        listing += ParseOptionWords(options) + arrayWords + "\t" + ScoreText(reading.score) + "\n";
        // The write stands left of `written`, so one failure does not skip the later files.
        // Numbers start at 1: 3.bmp belongs to the third line.
        if (job.bmpFolder)
            written = WriteFramesBmp(input.id, *job.bmpFolder + "/" + std::to_string(i + 1) + ".bmp", reading.frames) &&
                      written;
    }
    return WriteOutput(input.id, {}, listing, "the readings") && written;
}

}  // namespace dw::cli
