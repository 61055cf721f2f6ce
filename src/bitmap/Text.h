#pragma once
// The two byte-level text facts every layer needs: where a UTF-8 character
// starts, and the ASCII lower case that no locale changes.
#include <string>

namespace dw {

// A continuation byte (10xxxxxx) belongs to the character before it.
constexpr bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// 'A'..'Z' to 'a'..'z'; every other byte, UTF-8 ones included, unchanged.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLower(std::string text) {
    for (char& c : text) c = AsciiLower(c);
    return text;
}

}  // namespace dw
