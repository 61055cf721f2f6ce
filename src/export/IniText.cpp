#include "export/IniText.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "bitmap/Text.h"

namespace dw {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Lines without their CR LF or LF; a missing final line break is tolerated.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        if (last) break;
        start = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

enum class LineKind { Section, Key, Other };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // text after the first '=' of a key line
};

ParsedLine Parse(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';') return {};
    if (t.front() == '[') {
        const std::size_t close = t.rfind(']');
        if (close != std::string_view::npos) return {LineKind::Section, Trim(t.substr(1, close - 1)), {}};
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return {};
    return {LineKind::Key, Trim(t.substr(0, eq)), t.substr(eq + 1)};
}

// The profile reader drops one pair of matching quotes around a value.
std::string Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// The value as its line holds it, so that IniRead gives it back: a line
// break, which would end the line, becomes a blank; a value the reader would
// trim or unquote goes in double quotes, which it removes.
std::string LineValue(std::string value) {
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || Unquote(value).size() != value.size()))
        return '"' + value + '"';
    return value;
}

// Index of the first section line with that name, or lines.size().
std::size_t FindSection(const std::vector<std::string>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine p = Parse(lines[i]);
        if (p.kind == LineKind::Section && SameName(p.name, section)) return i;
    }
    return lines.size();
}

}  // namespace

std::optional<std::string> IniRead(const std::string& text, const std::string& section, const std::string& key) {
    const std::vector<std::string> lines = SplitLines(text);
    const std::string_view wantedKey = Trim(key);
    for (std::size_t i = FindSection(lines, Trim(section)) + 1; i < lines.size(); ++i) {
        const ParsedLine p = Parse(lines[i]);
        if (p.kind == LineKind::Section) break;
        if (p.kind == LineKind::Key && SameName(p.name, wantedKey)) return Unquote(Trim(p.value));
    }
    return std::nullopt;
}

std::string IniWrite(const std::string& text, const std::string& section, const std::string& key,
                     const std::string& value) {
    std::vector<std::string> lines = SplitLines(text);
    const std::string wantedSection(Trim(section));
    const std::string wantedKey(Trim(key));

    const std::size_t header = FindSection(lines, wantedSection);
    if (header == lines.size()) {
        lines.push_back("[" + wantedSection + "]");
        lines.push_back(wantedKey + "=" + LineValue(value));
        return JoinLines(lines);
    }

    std::size_t insertAt = header + 1;
    for (std::size_t i = header + 1; i < lines.size(); ++i) {
        const ParsedLine p = Parse(lines[i]);
        if (p.kind == LineKind::Section) break;
        if (p.kind != LineKind::Key) continue;
        if (SameName(p.name, wantedKey)) {
            lines[i] = std::string(p.name) + "=" + LineValue(value);
            return JoinLines(lines);
        }
        insertAt = i + 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), wantedKey + "=" + LineValue(value));
    return JoinLines(lines);
}

}  // namespace dw
