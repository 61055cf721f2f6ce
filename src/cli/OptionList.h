#pragma once
// Every option of dotwright-cli as --help and the manual page list them:
// the table's and the run's own, by group, each with its default and the
// values it takes.
#include <string>
#include <vector>

#include "options/OptionTable.h"

namespace dw::cli {

struct ListedOption {
    const OptionText* text = nullptr;
    std::string defaultWord;          // in brackets after the help, or empty
    std::vector<ListedValue> values;  // when they can be listed
    // "-o, --output FILE", "--hex, --bin": the short option first, a
    // switch's default before its opposite.
    std::vector<std::string> names;
    std::string valueName;  // "FILE", or empty for a switch
    // The help with its values and default: the paragraph of --help and of
    // the manual page, lower case first; the values on lines of their own
    // when the option lists them so.
    std::string paragraph;
};

struct OptionSection {
    std::string title;  // "Output", "Sprites (arduboy2)"; empty for the last
    std::string note;   // what holds for every option of the section, or empty
    std::vector<ListedOption> options;
};

// The run's own options first in each section, then the table's in its order.
std::vector<OptionSection> OptionSections();

// The keys of the formats with sprite options ("arduboy2"), as a list says them.
// With `compressing` only those that compress.
std::string SpriteFormatKeys(bool compressing = false);

}  // namespace dw::cli
