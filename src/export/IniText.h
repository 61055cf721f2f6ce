#pragma once
// The private-profile INI format as text in, text out: "[Section]" lines,
// "key=value" lines, CR LF line ends, section and key names matched without
// regard to case.
#include <optional>
#include <string>

namespace dw {

// The value of key in section, or nullopt when the section or key is missing.
std::optional<std::string> IniRead(const std::string& text, const std::string& section, const std::string& key);

// The text with key set to value: the key's line replaced in place, or added
// at the end of its section, or a new section added at the end; every other
// line is kept. IniRead gives the value back byte for byte, but for a CR or
// LF in it, each written as a blank: a value with blanks at either end, or
// between a pair of quotes, is written in double quotes.
std::string IniWrite(const std::string& text, const std::string& section, const std::string& key,
                     const std::string& value);

}  // namespace dw
