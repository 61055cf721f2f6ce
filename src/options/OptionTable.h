#pragma once
// The table of options: one row per option, saying how the command line
// spells it and reads it, how --help and the manual page describe it, and
// under which key the preferences file keeps it. The command line's parser
// and help, the manual page and the preferences reader and writer all read
// this table; a new option is a row here, its field in Options and the code
// that uses it.
#include <span>
#include <string>
#include <vector>

#include "options/Options.h"

namespace dw {

// Where --help and the manual page list an option.
enum class OptionGroup { Output, Settings, Conversion, Frames, Sprites, Parsing, Build, Program };

// What --help and the manual page say of an option.
struct OptionText {
    OptionGroup group = OptionGroup::Settings;
    const char* option = nullptr;     // the long option without "--"; nullptr: none
    const char* offOption = nullptr;  // a switch's opposite ("no-size"), or nullptr
    char shortOption = 0;             // 'o' for "-o", or 0
    const char* valueName = nullptr;  // "MODE" for "--mask MODE"; nullptr: a switch
    const char* help = "";            // one paragraph, lower case first, without the default
    const char* details = nullptr;    // what the manual page adds, whole sentences
    bool valuesOnLines = false;       // the values are listed one a line, each with its note
};

// A value the command line takes, as --help lists it.
struct ListedValue {
    std::string word;
    std::string note;  // after the word, or empty
};

// How the preferences file spells a value: a decimal number (read as its
// leading number), a word, or the definition's text.
enum class StoredAs { Number, Word, Text };

struct OptionRow {
    const char* name = "";  // the value as a usage error names it ("mask", "frame size")
    OptionText text;
    // On the command line (rows with text.option): sets the field from the
    // value given, "1" or "0" for a switch and its opposite; false for a
    // value it does not take, which changes nothing.
    bool (*read)(Options&, const std::string&) = nullptr;
    // The field as the command line spells it; empty for a default worth no word.
    std::string (*word)(const Options&) = nullptr;
    // Copies what the option sets, so that options given win over the preferences.
    void (*take)(Options& to, const Options& from) = nullptr;
    std::vector<ListedValue> (*values)() = nullptr;  // the values it takes, when they can be listed
    std::string (*range)() = nullptr;                // what a value may be, when they cannot
    // In the preferences file (rows with a key).
    const char* key = nullptr;
    StoredAs stored = StoredAs::Number;
    bool always = false;  // written even when it holds its default (the first six keys)
    // The value as stored: for a number its leading number in decimal, for
    // the definition the text as the file keeps it.
    void (*load)(Options&, const std::string&) = nullptr;
    std::string (*store)(const Options&) = nullptr;
};

// In the order the preferences file writes its keys.
std::span<const OptionRow> OptionRows();

// The row of a long option or of its opposite; nullptr for none.
const OptionRow* FindOptionRow(const std::string& option);

// What a usage error says the row's value may be: "use a, b or c", or its range.
std::string OptionRange(const OptionRow& row);

// The option's default as --help shows it: the word, quoted when it holds a
// blank, or for a switch its option or its opposite; empty for none.
std::string OptionDefault(const OptionRow& row);

// "a, b or c".
std::string JoinWords(const std::vector<std::string>& words, const char* last = " or ");

// The words of the mask modes, in the order of MaskMode ("none", "auto", ...).
std::span<const char* const> MaskWords();

}  // namespace dw
