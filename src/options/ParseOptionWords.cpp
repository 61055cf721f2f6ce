#include "options/ParseOptionWords.h"

#include "options/OptionTable.h"

namespace dw {

std::string ParseOptionWords(const Options& options) {
    std::string words;
    for (const char* option : {"format", "parse-size", "invert", "compress"}) {
        const OptionRow* row = FindOptionRow(option);
        if (row == nullptr || row->word == nullptr) continue;
        const std::string word = row->word(options);
        const bool isSwitch = row->text.valueName == nullptr;
        if (word.empty() || (isSwitch && word != "1")) continue;
        words += (words.empty() ? "--" : " --") + std::string(row->text.option);
        if (!isSwitch) words += " " + word;
    }
    return words;
}

}  // namespace dw
