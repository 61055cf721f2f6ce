#include "export/HeaderFile.h"

#include <string_view>

#include "bitmap/FileList.h"

namespace dw {

namespace {

// A comment line holds no line break of its own; control characters in a
// file name become '?'.
std::string OnOneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

void AppendLine(std::string& out, std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    out.append(line);
    out += '\n';
}

}  // namespace

std::string HeaderSettings(OutputFormat format, const CodeOptions& options, const std::string& definition) {
    std::string text = LayoutOf(format).caption;
    text += options.binary ? ", bin" : ", hex";
    text += options.size ? ", size" : ", no size";
    text += options.wrap ? ", wrap" : ", no wrap";
    // Quoted, so the line never ends in a backslash that would join the next one to it.
    text += ", \"" + definition + "\"";
    return text;
}

std::vector<std::string> HeaderPictureNames(const std::string& fileList, const ImageSlots& slots) {
    std::vector<std::string> names;
    const int entries = EntryCount(fileList);
    for (int i = 1; i <= entries && static_cast<std::size_t>(i) <= slots.size(); ++i) {
        if (!slots[static_cast<std::size_t>(i) - 1].hasFrames()) continue;
        const std::string entry = Entry(fileList, i);
        if (entry == kPlaceholderEntry) {
            names.emplace_back("(no file)");
            continue;
        }
        const std::size_t slash = entry.find_last_of("\\/");
        names.push_back(slash == std::string::npos ? entry : entry.substr(slash + 1));
    }
    return names;
}

std::string HeaderText(const std::string& code, const std::vector<std::string>& pictures, const std::string& settings) {
    std::string first = "// Dotwright: ";
    for (std::size_t i = 0; i < pictures.size(); ++i) first += (i == 0 ? "" : ", ") + pictures[i];
    if (pictures.empty()) first += "no picture";
    first += "; " + settings;

    std::string out;
    AppendLine(out, OnOneLine(first));
    AppendLine(out, "#pragma once");
    std::string_view rest = code;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        AppendLine(out, rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace dw
