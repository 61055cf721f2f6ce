/*
 * Fills a manual page template with the version and with an OPTIONS section in roff, built from
 * the same list as --help. Text from the list is escaped by RoffText as it is put between the roff
 * requests, while the template is taken as roff already and is not escaped.
 */
#include "cli/ManualPage.h"

#include "cli/OptionList.h"
#include "dotwright/Version.h"

namespace dw::cli {

namespace {

// A paragraph of --help as a sentence: capital first, full stop last.
std::string Sentence(std::string text) {
    if (text.empty()) return text;
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    // A colon stays, since it leads to the values listed below the paragraph.
    if (text.back() != '.' && text.back() != ':') text += '.';
    return text;
}

std::string OptionLine(const ListedOption& option) {
    std::string line;
    for (const std::string& name : option.names)
        line += (line.empty() ? "" : ", ") + ("\\fB" + RoffText(name) + "\\fR");
    if (!option.valueName.empty()) line += " \\fI" + RoffText(option.valueName) + "\\fR";
    return line;
}

void AppendOption(std::string& out, const ListedOption& option) {
    // Sentence runs before RoffText, as an escape put in front would hide the first letter from
    // it.
    out += ".TP\n" + OptionLine(option) + "\n" + RoffText(Sentence(option.paragraph)) + "\n";
    if (option.text->valuesOnLines) {
        out += ".RS\n";
        for (const ListedValue& value : option.values)
            out += ".TP\n\\fB" + RoffText(value.word) + "\\fR\n" + RoffText(value.note) + "\n";
        out += ".RE\n";
    }
    if (option.text->details != nullptr) out += RoffText(option.text->details) + "\n";
}

std::string OptionsSection() {
    std::string out = ".SH OPTIONS\n";
    for (const OptionSection& section : OptionSections()) {
        // The last section has no title in --help, but a subsection here needs one.
        out += ".SS " + RoffText(section.title.empty() ? std::string("Other") : section.title) + "\n";
        if (!section.note.empty()) out += RoffText(Sentence(section.note)) + "\n";
        for (const ListedOption& option : section.options) AppendOption(out, option);
    }
    return out;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` cannot
    // loop for ever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string RoffText(const std::string& text) {
    // A dot or an apostrophe at the start of a line would make it a roff request; the zero-width
    // \& in front prevents that.
    std::string roff = !text.empty() && (text[0] == '.' || text[0] == '\'') ? "\\&" : "";
    for (const char c : text) {
        if (c == '\\')
            roff += "\\e";
        else if (c == '-')
            roff += "\\-";
        else
            roff += c;
    }
    return roff;
}

std::string ManualPage(const std::string& templateText) {
    std::string page = templateText;
    ReplaceAll(page, "@VERSION@", kVersion);
    // The marker is matched with its line break because the section ends with its own; otherwise a
    // blank line would follow.
    ReplaceAll(page, "@OPTIONS@\n", OptionsSection());
    return page;
}

}  // namespace dw::cli
