// Arbitrary text into the INI reader and writer: a value written is the
// value read back, and every other key keeps its value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Require.h"
#include "export/IniText.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A name or value the writer can hold on one line: no line break, no blanks
// around it (the reader trims them), and for a name no '=', ';' or brackets.
std::string Clean(const std::string& text, bool isName) {
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n' && c != '\0' && !(isName && (c == '=' || c == ']' || c == '[' || c == ';')))
            out += c;
    while (!out.empty() && IsBlank(out.front())) out.erase(0, 1);
    while (!out.empty() && IsBlank(out.back())) out.pop_back();
    if (isName && out.empty()) out = "k";
    // The reader drops one pair of matching quotes, as the profile reader does.
    if (!isName && out.size() >= 2 && (out.front() == '"' || out.front() == '\'') && out.back() == out.front())
        out = "x" + out;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first bytes are the section, key and value; the rest the text.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t a = input.find('\x01');
    const std::size_t b = a == std::string::npos ? std::string::npos : input.find('\x01', a + 1);
    const std::size_t c = b == std::string::npos ? std::string::npos : input.find('\x01', b + 1);
    if (c == std::string::npos) {
        (void)dw::IniRead(input, "Pref", "Hexadecimal");
        return 0;
    }
    const std::string section = Clean(input.substr(0, a), true);
    const std::string key = Clean(input.substr(a + 1, b - a - 1), true);
    const std::string value = Clean(input.substr(b + 1, c - b - 1), false);
    const std::string text = input.substr(c + 1);

    const std::optional<std::string> before = dw::IniRead(text, section, "Other");
    const std::string written = dw::IniWrite(text, section, key, value);
    const std::optional<std::string> read = dw::IniRead(written, section, key);
    Require(read.has_value(), "a written key is found");
    Require(*read == value, "a written value reads back");
    if (key != "Other" && key != "other" && key != "OTHER") {
        // Case is ignored in key names: compare only keys that differ in more than case.
        bool sameName = key.size() == 5;
        for (std::size_t i = 0; sameName && i < 5; ++i) sameName = (key[i] | 0x20) == ("other"[i]);
        if (!sameName) Require(dw::IniRead(written, section, "Other") == before, "another key keeps its value");
    }
    Require(dw::IniWrite(written, section, key, value) == written, "writing the same value again changes nothing");
    return 0;
}
