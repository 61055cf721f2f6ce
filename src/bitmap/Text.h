#pragma once
// The byte-level text facts every layer needs: where a UTF-8 character
// starts, the ASCII lower case that no locale changes, and the small numbers
// and "WxH" sizes that options, preferences and file names spell.
#include <optional>
#include <string>
#include <string_view>

#include "bitmap/Bitmap.h"

namespace dw {

// A continuation byte (10xxxxxx) belongs to the character before it.
constexpr bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// 'A'..'Z' to 'a'..'z'; every other byte, UTF-8 ones included, unchanged.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLower(std::string text) {
    for (char& c : text) c = AsciiLower(c);
    return text;
}

// One to three plain digits (no sign, no blank) as their value.
inline std::optional<int> ReadSmallNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "WxH" (or "WXH"), each side from `smallest` to kLargestBitmapSide.
inline std::optional<PictureSize> ReadSizeText(std::string_view text, int smallest) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const std::optional<int> w = ReadSmallNumber(text.substr(0, x));
    const std::optional<int> h = ReadSmallNumber(text.substr(x + 1));
    if (!w || !h || *w < smallest || *h < smallest || *w > kLargestBitmapSide || *h > kLargestBitmapSide)
        return std::nullopt;
    return PictureSize{*w, *h};
}

// "84x48 pixels, 528 bytes"
inline std::string SizeSummary(int width, int height, int dataBytes) {
    return std::to_string(width) + "x" + std::to_string(height) + " pixels, " + std::to_string(dataBytes) + " bytes";
}

}  // namespace dw
