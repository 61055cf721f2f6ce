/*
 * Builds the text of --help from the sections that OptionSections() returns, between a fixed usage
 * header and a fixed note on exit statuses. Each option becomes a lead of names and value name,
 * followed by its paragraph, which is split into words and wrapped to the line width. The
 * functions share no state: the output string is passed down and appended to, so the order of the
 * calls is the order of the text.
 */
#include "cli/HelpText.h"

#include <algorithm>
#include <vector>

#include "cli/OptionList.h"
#include "dotwright/Version.h"

namespace dw::cli {

namespace {

constexpr std::size_t kWidth = 79;
constexpr std::size_t kTextColumn = 25;  // where an option's help starts
constexpr std::size_t kMoreColumn = 27;  // where its further lines start

// The words of a text, a quotation or a bracket kept in one.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    bool open = false;  // the last word holds an unclosed quotation or bracket
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find(' ', from);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(from, end - from);
        if (open)
            words.back() += ' ' + word;
        else
            words.push_back(word);
        const std::string& last = words.back();
        const auto count = [&last](char c) { return std::count(last.begin(), last.end(), c); };
        // In `a "b c" d` the word `"b` holds one quotation mark, so `c"` is joined to it; the
        // count is then two and `d` starts a new word. A mark that never closes keeps the whole
        // rest of the text in one word.
        open = count('"') % 2 == 1 || count('[') > count(']');
        from = end + 1;
    }
    return words;
}

// `text` after `line`, wrapped at kWidth, the further lines indented by `more`.
void AppendWrapped(std::string& out, std::string line, const std::string& text, std::size_t more) {
    bool hasWord = false;  // on this line, after the lead
    for (const std::string& word : Words(text)) {
        // A line of 70 characters still takes a word of 8 (70 + 1 + 8 = 79) but not one of 9. The
        // first word is exempt, so a word too long for the width overflows instead of leaving an
        // empty line.
        if (hasWord && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line.assign(more, ' ');
            hasWord = false;
        }
        if (hasWord) line += ' ';
        line += word;
        hasWord = true;
    }
    out += line + "\n";
}

void AppendOption(std::string& out, const ListedOption& option) {
    // Six spaces are the width of "  -o, ", so long names line up whether or not there is a short
    // one.
    std::string lead = option.text->shortOption != 0 ? "  " : "      ";
    for (std::size_t i = 0; i < option.names.size(); ++i) lead += (i > 0 ? ", " : "") + option.names[i];
    if (!option.valueName.empty()) lead += " " + option.valueName;
    // "  -o, --output FILE" has 19 characters and is padded to 25; a lead of 24 grows to 26, which
    // keeps two spaces before the help.
    lead.resize(lead.size() + 2 <= kTextColumn ? kTextColumn : lead.size() + 2, ' ');
    AppendWrapped(out, lead, option.paragraph, kMoreColumn);
    if (!option.text->valuesOnLines) return;
    // A value without a note still gets its line, because AppendWrapped writes the lead even when
    // there are no words.
    for (const ListedValue& value : option.values)
        AppendWrapped(out, std::string(kMoreColumn, ' ') + value.word + (value.note.empty() ? "" : ": "), value.note,
                      kMoreColumn + 2);
}

}  // namespace

std::string HelpText() {
    std::string out =
        "Usage: dotwright-cli [OPTION]... PICTURE...\n"
        "  or:  dotwright-cli --parse FILE [-o PICTURE.bmp] [--format FORMAT]\n"
        "  or:  dotwright-cli --build [MANIFEST] [--depfile FILE]\n"
        "Convert pictures into 1-bpp C arrays for the Gamebuino and the Arduboy,\n"
        "byte for byte the code the Dotwright window writes for them. One picture\n"
        "is a single conversion; two or more are a batch, one array per picture,\n"
        "each named after its file. Pictures that fail are reported and skipped.\n";
    for (const OptionSection& section : OptionSections()) {
        out += "\n";
        // A section without a title is set apart by the blank line alone.
        if (!section.title.empty()) {
            const std::string heading =
                section.note.empty() ? section.title : section.title + " (" + section.note + ")";
            AppendWrapped(out, {}, heading + ":", 0);
        }
        for (const ListedOption& option : section.options) AppendOption(out, option);
    }
    out +=
        "\n"
        "Exit status: 0 when everything converted, 1 when a picture, the parse or\n"
        "a file failed (the code of the pictures that converted is still written),\n"
        "2 for a usage error.\n";
    return out;
}

std::string VersionText() { return std::string(kProgramName) + " " + kVersion + "\n"; }

std::string TryHelpLine() { return std::string("Try '") + kProgramName + " --help' for more information.\n"; }

}  // namespace dw::cli
