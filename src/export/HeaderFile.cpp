#include "export/HeaderFile.h"

#include <cctype>
#include <set>
#include <string_view>

#include "bitmap/FileList.h"
#include "codec/CComments.h"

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

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// int8_t ... uint64_t, uintptr_t, int_least16_t, uint_fast8_t and the rest of <stdint.h>.
bool IsStdintType(std::string_view word) {
    if (word.starts_with("u")) word.remove_prefix(1);
    return word.starts_with("int") && word.ends_with("_t") && word.size() > 5;
}

// An Arduino binary value ("B01010101"), which only Arduino's own headers define.
bool IsArduinoBinary(std::string_view word) {
    return word.size() == 9 && word[0] == 'B' && word.substr(1).find_first_not_of("01") == std::string_view::npos;
}

// What the code needs from outside to compile alone, and the code with the
// Arduino binary values inside braces written as C's "0b" literals; a name
// declared outside the braces (an array from a file called B00000001, say)
// stays a name wherever it is.
struct StandaloneCode {
    std::string code;
    bool usesStdint = false;
    bool usesProgmem = false;
    bool usesConstexpr = false;
};

// Calls `word(at, length, insideBraces)` for every word of the code outside
// its comments, `other(at)` for every other byte.
template <typename Word, typename Other>
void ForEachWord(const std::string& seen, Word word, Other other) {
    int depth = 0;
    std::size_t i = 0;
    while (i < seen.size()) {
        if (!IsWordChar(seen[i])) {
            if (seen[i] == '{') ++depth;
            if (seen[i] == '}' && depth > 0) --depth;
            other(i++);
            continue;
        }
        std::size_t end = i;
        while (end < seen.size() && IsWordChar(seen[end])) ++end;
        word(i, end - i, depth > 0);
        i = end;
    }
}

StandaloneCode MakeStandalone(const std::string& code) {
    StandaloneCode out;
    const std::string seen = BlankComments(code);
    std::set<std::string_view> declared;
    ForEachWord(
        seen,
        [&](std::size_t at, std::size_t length, bool inside) {
            const std::string_view word = std::string_view(seen).substr(at, length);
            if (!inside) declared.insert(word);
            if (IsStdintType(word)) out.usesStdint = true;
            if (word == "PROGMEM") out.usesProgmem = true;
            if (word == "constexpr") out.usesConstexpr = true;
        },
        [](std::size_t) {});
    ForEachWord(
        seen,
        [&](std::size_t at, std::size_t length, bool inside) {
            const std::string_view word = std::string_view(seen).substr(at, length);
            if (inside && IsArduinoBinary(word) && !declared.contains(word)) {
                out.code += "0b";
                ++at;  // past the 'B'
                --length;
            }
            out.code.append(code, at, length);
        },
        [&](std::size_t at) { out.code.push_back(code[at]); });
    return out;
}

// Before C23, C has no constexpr: the constants become static const there.
constexpr std::string_view kOldC =
    "#if !defined(__cplusplus) && (!defined(__STDC_VERSION__) || __STDC_VERSION__ < 202311L)";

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
    const StandaloneCode standalone = MakeStandalone(code);
    if (standalone.usesStdint) AppendLine(out, "#include <stdint.h>");
    if (standalone.usesProgmem) {
        // The AVR keeps constant tables in flash; elsewhere they are plain constants.
        AppendLine(out, "#if defined(__AVR__)");
        AppendLine(out, "#include <avr/pgmspace.h>");
        AppendLine(out, "#endif");
        AppendLine(out, "#ifndef PROGMEM");
        AppendLine(out, "#define PROGMEM");
        AppendLine(out, "#endif");
    }
    if (standalone.usesConstexpr) {
        AppendLine(out, kOldC);
        AppendLine(out, "#define constexpr static const");
        AppendLine(out, "#endif");
    }
    std::string_view rest = standalone.code;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        AppendLine(out, rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    if (standalone.usesConstexpr) {
        AppendLine(out, kOldC);
        AppendLine(out, "#undef constexpr");
        AppendLine(out, "#endif");
    }
    return out;
}

}  // namespace dw
