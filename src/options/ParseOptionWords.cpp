#include "options/ParseOptionWords.h"

#include "options/OptionTable.h"

namespace dw {

std::string ParseOptionWords(const Options& options) {
    std::string words;
    const Options defaults;
    for (const char* option : {"format", "parse-size", "invert", "mask", "compress"}) {
        const OptionRow* row = FindOptionRow(option);
        if (row == nullptr || row->word == nullptr) continue;
        const std::string word = row->word(options);
        const bool isSwitch = row->text.valueName == nullptr;
        if (word.empty() || (isSwitch && word != "1")) continue;
        // A value is given only when it is not the default, but for the format.
        if (!isSwitch && row != FindOptionRow("format") && word == row->word(defaults)) continue;
        words += (words.empty() ? "--" : " --") + std::string(row->text.option);
        if (!isSwitch) words += " " + word;
    }
    return words;
}

}  // namespace dw
