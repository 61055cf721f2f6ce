/*
 * Gathers the options of the run and of the option table into titled sections, for --help and the
 * manual page to lay out each in its own way. A fixed list of groups sets the order of the
 * sections, and each group picks its options by their group field. Names, defaults and values are
 * put into words here, so both outputs say the same. Parts that depend on the formats are made
 * from the output layouts and follow them when they change.
 */
#include "cli/OptionList.h"

#include "cli/CommandLine.h"

namespace dw::cli {

namespace {

struct Section {
    OptionGroup group;
    const char* title;
    const char* note;
};

// The order here is the order of the output. An option whose group has no entry would not be
// listed at all.
constexpr Section kSections[] = {
    {OptionGroup::Output, "Output", ""},
    {OptionGroup::Settings, "Settings", "the window's defaults in brackets"},
    {OptionGroup::Conversion, "Conversion",
     "pictures that are pure black and white once turned, scaled and composed are taken as they are"},
    {OptionGroup::Frames, "Frames", ""},
    {OptionGroup::Sprites, "Sprites", ""},
    {OptionGroup::Parsing, "Reading code back", ""},
    {OptionGroup::Build, "Building from a manifest", "the options and the pictures come from the manifest"},
    {OptionGroup::Program, "", ""},
};

std::string InlineValues(const std::vector<ListedValue>& values) {
    std::vector<std::string> words;
    for (const ListedValue& value : values)
        words.push_back(value.note.empty() ? value.word : value.word + " (" + value.note + ")");
    return JoinWords(words);
}

ListedOption Listed(const OptionText& text, std::string defaultWord, std::vector<ListedValue> values) {
    // The entry keeps a pointer to `text`, which must therefore outlive the list.
    ListedOption listed{&text, std::move(defaultWord), std::move(values), {}, {}, {}};
    if (text.shortOption != 0) listed.names.push_back(std::string("-") + text.shortOption);
    std::string on = std::string("--") + text.option;
    if (text.offOption != nullptr) {
        std::string off = std::string("--") + text.offOption;
        // The default first: "--hex, --bin [hex]".
        if (listed.defaultWord == text.offOption) std::swap(on, off);
        listed.names.push_back(on);
        listed.names.push_back(off);
    } else {
        listed.names.push_back(on);
    }
    if (text.valueName != nullptr) listed.valueName = text.valueName;

    std::string& paragraph = listed.paragraph;
    paragraph = text.help;
    // With help H, values A and B and default A, the paragraph is H, a colon, the joined values
    // and then "[A]". If the values go on lines of their own it is "H [A]:", the colon last
    // because the lines follow it.
    if (!listed.values.empty() && !text.valuesOnLines) paragraph += ": " + InlineValues(listed.values);
    if (!listed.defaultWord.empty()) paragraph += " [" + listed.defaultWord + "]";
    if (!listed.values.empty() && text.valuesOnLines) paragraph += ":";
    return listed;
}

// The formats that write the first version's record, a table of them for frames.
std::string RecordFormatKeys() {
    std::vector<std::string> keys;
    for (const OutputLayout& layout : OutputLayouts())
        if (layout.writesRecord) keys.push_back(layout.key);
    return JoinWords(keys);
}

}  // namespace

// Without `compressing` a layout counts by its `sprites` flag alone; with it, by compresses()
// alone.
std::string SpriteFormatKeys(bool compressing) {
    std::vector<std::string> keys;
    for (const OutputLayout& layout : OutputLayouts())
        if (compressing ? layout.compresses() : layout.sprites) keys.push_back(layout.key);
    return JoinWords(keys);
}

std::vector<OptionSection> OptionSections() {
    std::vector<OptionSection> sections;
    for (const Section& section : kSections) {
        OptionSection listed{section.title, section.note, {}};
        if (section.group == OptionGroup::Sprites) listed.title += " (" + SpriteFormatKeys() + ")";
        // Replaces the empty note of the list above, as the keys are known only from the layouts.
        if (section.group == OptionGroup::Frames)
            listed.note = "in " + RecordFormatKeys() +
                          " each frame is a row of a table NAME[][N], a bitmap with its own size, and --constants "
                          "gives NAME_frames alone";
        // The run's own options carry neither a default nor values, so their paragraph is the bare
        // help.
        for (const RunOption& run : RunOptions())
            if (run.text.group == section.group) listed.options.push_back(Listed(run.text, {}, {}));
        // Rows without an option name cannot be given on the command line and are left out. A row
        // without a `values` function gets an empty list, and its paragraph then names no values.
        for (const OptionRow& row : OptionRows())
            if (row.text.option != nullptr && row.text.group == section.group)
                listed.options.push_back(Listed(row.text, OptionDefault(row),
                                                row.values != nullptr ? row.values() : std::vector<ListedValue>{}));
        sections.push_back(std::move(listed));
    }
    return sections;
}

}  // namespace dw::cli
