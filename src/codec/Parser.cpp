#include "codec/Parser.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "bitmap/Bitmap.h"
#include "bitmap/Text.h"
#include "codec/CComments.h"

namespace dw {
namespace {

constexpr const char* kNoBrackets = "Syntax Error: '[]' not found";
constexpr const char* kNoOpeningBrace = "Syntax Error: '{' not found";
constexpr const char* kNoClosing = "Syntax Error: '};' not found";
constexpr const char* kNoComma = "Syntax Error: ',' not found or misplaced";
constexpr const char* kWidthNotPositive = "Error: first dimension (W) must be positive";
constexpr const char* kWidthTooLarge = "Error: first dimension (W) must be 255 or less";
constexpr const char* kHeightMissing = "Error: second dimension (H) is missing";
constexpr const char* kHeightNotPositive = "Error: second dimension (H) must be positive";
constexpr const char* kHeightTooLarge = "Error: second dimension (H) must be 255 or less";
constexpr const char* kUnknownDimensions = "Error: unknown dimensions (WxH)";
constexpr const char* kInvalidValue = "Error, invalid value: ";
constexpr const char* kEmptyValue = "Error, empty value";

constexpr int kMaxByte = 255;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsBlankOrComma(char c) { return IsBlank(c) || c == ','; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ASCII only: the text is UTF-8 and the prefixes and digits are all ASCII.

bool BeginsWith(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (AsciiLower(text[i]) != lowerPrefix[i]) return false;
    return true;
}

bool IsByteNotation(std::string_view value) { return BeginsWith(value, "b") || BeginsWith(value, "0x"); }

ParseResult Refusal(std::string message, int k) {
    ParseResult result;
    result.message = std::move(message);
    result.k = k;
    return result;
}

std::string WithLfLineBreaks(const std::string& code) {
    std::string text(code.size(), '\0');
    std::size_t out = 0;
    for (std::size_t i = 0; i < code.size(); ++i)
        if (code[i] != '\r' || i + 1 == code.size() || code[i + 1] != '\n') text[out++] = code[i];
    text.resize(out);
    return text;
}

std::string_view TrimBlanksAndCommas(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlankOrComma(text[begin])) ++begin;
    while (end > begin && IsBlankOrComma(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string WithoutBlanks(std::string_view text) {
    std::string list(text.size(), '\0');
    std::size_t out = 0;
    for (char c : text)
        if (!IsBlank(c)) list[out++] = c;
    list.resize(out);
    return list;
}

std::vector<std::string_view> SplitAtCommas(std::string_view list) {
    std::vector<std::string_view> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) {
            values.push_back(list.substr(start));
            return values;
        }
        values.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
}

// The leading decimal number of `text` (optional sign, digits with an optional
// fraction, optional exponent), rounded to the nearest whole number with
// halves away from zero; text without a leading number reads 0. Worked out on
// the digits themselves, so a thousand-digit number neither overflows nor
// depends on the locale. Anything of 1000 or more comes back as +-1000: the
// callers only need to see that it is out of range.
int ReadDimension(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t integerStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    const std::string_view integerDigits = text.substr(integerStart, i - integerStart);
    std::string_view fractionDigits;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        fractionDigits = text.substr(fractionStart, i - fractionStart);
    }
    if (integerDigits.empty() && fractionDigits.empty()) return 0;

    long long exponent = 0;
    if (i < text.size() && AsciiLower(text[i]) == 'e') {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
        // Capped well beyond any text length, so it cannot overflow.
        constexpr long long kExponentCap = 1'000'000'000'000LL;
        for (; j < text.size() && IsDigit(text[j]); ++j)
            if (exponent < kExponentCap) exponent = exponent * 10 + (text[j] - '0');
        if (negativeExponent) exponent = -exponent;
    }

    const std::size_t digitCount = integerDigits.size() + fractionDigits.size();
    auto digitAt = [&](std::size_t n) {
        return n < integerDigits.size() ? integerDigits[n] : fractionDigits[n - integerDigits.size()];
    };
    std::size_t first = 0;
    while (first < digitCount && digitAt(first) == '0') ++first;
    if (first == digitCount) return 0;

    // Digits of the whole part counted from the first significant digit.
    const long long wholeDigits =
        static_cast<long long>(integerDigits.size()) + exponent - static_cast<long long>(first);
    constexpr int kOutOfRange = 1000;
    if (wholeDigits > 3) return negative ? -kOutOfRange : kOutOfRange;
    int value = 0;
    for (long long n = 0; n < wholeDigits; ++n) {
        const std::size_t at = first + static_cast<std::size_t>(n);
        value = value * 10 + (at < digitCount ? digitAt(at) - '0' : 0);
    }
    if (wholeDigits >= 0) {
        const std::size_t roundingDigit = first + static_cast<std::size_t>(wholeDigits);
        if (roundingDigit < digitCount && digitAt(roundingDigit) >= '5') ++value;
    }
    return negative ? -value : value;
}

int DigitValue(char c) {
    c = AsciiLower(c);
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Digits of one byte value in `base`; none at all read as 0. Leading zeros
// are free, the value itself must fit a byte.
std::optional<int> ReadByteDigits(std::string_view digits, int base) {
    int value = 0;
    for (char c : digits) {
        const int digit = DigitValue(c);
        if (digit < 0 || digit >= base) return std::nullopt;
        value = value * base + digit;
        if (value > kMaxByte) return std::nullopt;
    }
    return value;
}

std::optional<int> ReadByteValue(std::string_view value) {
    if (BeginsWith(value, "0x")) return ReadByteDigits(value.substr(2), 16);
    if (BeginsWith(value, "b")) return ReadByteDigits(value.substr(1), 2);
    return std::nullopt;
}

struct Dimensions {
    int width = 0;
    int height = 0;
};

// Fills `dims` from the size header (values 1 and 2); an error result otherwise.
// With `wordHeader` each side is two values, the high byte first.
std::optional<ParseResult> ReadSizeHeader(const std::vector<std::string_view>& values, Dimensions& dims,
                                          bool wordHeader) {
    const auto side = [&values, wordHeader](std::size_t at) {
        if (!wordHeader) return ReadDimension(values[at]);
        const int high = ReadDimension(values[2 * at]);
        const int low = 2 * at + 1 < values.size() ? ReadDimension(values[2 * at + 1]) : -1;
        return high < 0 || low < 0 || low > 255 ? -1 : high * 256 + low;
    };
    dims.width = side(0);
    if (dims.width <= 0) return Refusal(kWidthNotPositive, 1);
    if (dims.width > kLargestBitmapSide) return Refusal(kWidthTooLarge, 1);
    const std::size_t heightAt = wordHeader ? 2 : 1;
    if (heightAt >= values.size() || IsByteNotation(values[heightAt]))
        return Refusal(kHeightMissing, static_cast<int>(heightAt) + 1);
    dims.height = side(1);
    if (dims.height <= 0) return Refusal(kHeightNotPositive, 2);
    if (dims.height > kLargestBitmapSide) return Refusal(kHeightTooLarge, 2);
    return std::nullopt;
}

bool IsAllBlanks(std::string_view text) {
    for (char c : text)
        if (!IsBlank(c)) return false;
    return true;
}

// Lines of `table`, empty ones included, but not those that held only a
// comment in `typed` (the same text before its comments were blanked).
std::size_t CountRows(std::string_view table, std::string_view typed) {
    std::size_t rows = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = table.find('\n', start);
        const std::size_t length = end == std::string_view::npos ? std::string_view::npos : end - start;
        if (!IsAllBlanks(table.substr(start, length)) || IsAllBlanks(typed.substr(start, length))) ++rows;
        if (end == std::string_view::npos) return rows;
        start = end + 1;
    }
}

// Without a header the first line gives the width, eight pixels a value, and
// the number of lines gives the height.
std::optional<ParseResult> ReadTableShape(std::string_view table, std::string_view typed, Dimensions& dims) {
    const std::size_t firstBreak = table.find('\n');
    if (firstBreak == std::string_view::npos) return Refusal(kUnknownDimensions, 0);

    std::string_view firstLine = table.substr(0, firstBreak);
    while (!firstLine.empty() && firstLine.front() == ',') firstLine.remove_prefix(1);
    while (!firstLine.empty() && firstLine.back() == ',') firstLine.remove_suffix(1);
    std::size_t valuesInLine = 1;
    for (char c : firstLine)
        if (c == ',') ++valuesInLine;
    if (valuesInLine > static_cast<std::size_t>(kLargestBitmapSide / 8)) return Refusal(kWidthTooLarge, 0);
    dims.width = static_cast<int>(8 * valuesInLine);

    const std::size_t lines = CountRows(table, typed);
    if (lines > static_cast<std::size_t>(kLargestBitmapSide)) return Refusal(kHeightTooLarge, 0);
    dims.height = static_cast<int>(lines);
    return std::nullopt;
}

}  // namespace

ParseResult ParseCode(const std::string& code, std::optional<PictureSize> size, bool wordHeader) {
    // Comments read as blanks; the typed text only tells comment lines from empty ones.
    const std::string typed = WithLfLineBreaks(code);
    const std::string text = BlankComments(typed);
    const std::string_view all(text);

    const std::size_t brackets = all.find("[]");
    if (brackets == std::string_view::npos) return Refusal(kNoBrackets, 0);
    const std::size_t brace = all.find('{', brackets + 2);
    if (brace == std::string_view::npos) return Refusal(kNoOpeningBrace, 0);
    const std::size_t closing = all.find("};", brace + 1);
    if (closing == std::string_view::npos) return Refusal(kNoClosing, 0);

    const std::string_view table = TrimBlanksAndCommas(all.substr(brace + 1, closing - brace - 1));
    // A single value is a whole table only when the size is given.
    if (table.find(',') == std::string_view::npos && !(size && IsByteNotation(table))) return Refusal(kNoComma, 0);

    const std::string valueList = WithoutBlanks(table);
    const std::vector<std::string_view> values = SplitAtCommas(valueList);
    const bool hasHeader = !IsByteNotation(values[0]);

    Dimensions dims;
    const std::string_view typedTable =
        std::string_view(typed).substr(static_cast<std::size_t>(table.data() - text.data()), table.size());
    if (!hasHeader && size) {
        dims = {size->width, size->height};
    } else if (auto error =
                   hasHeader ? ReadSizeHeader(values, dims, wordHeader) : ReadTableShape(table, typedTable, dims)) {
        return *error;
    }

    ParseResult result;
    result.record += static_cast<char>(dims.width);
    result.record += static_cast<char>(dims.height);

    const std::size_t firstData = !hasHeader ? 0 : wordHeader ? 4 : 2;
    CodeOptions options;
    options.binary = firstData < values.size() && BeginsWith(values[firstData], "b");
    options.size = hasHeader;
    options.wrap = table.find('\n') != std::string_view::npos;
    result.options = options;

    result.record.reserve(2 + values.size() - firstData);
    for (std::size_t i = firstData; i < values.size(); ++i) {
        const std::optional<int> byte = ReadByteValue(values[i]);
        if (!byte) {
            result.message = values[i].empty() ? std::string(kEmptyValue) : kInvalidValue + std::string(values[i]);
            result.k = static_cast<int>(i + 1);
            result.record.clear();
            return result;
        }
        result.record += static_cast<char>(*byte);
    }

    result.ok = true;
    result.message = SizeSummary(dims.width, dims.height, RecordDataBytes(result.record));
    return result;
}

TextSelection SelectValueRange(const std::string& typed, int k) {
    if (k <= 0) return {};
    const std::string code = BlankComments(typed);
    const std::size_t brackets = code.find("[]");
    if (brackets == std::string::npos) return {};
    const std::size_t brace = code.find('{', brackets + 2);
    if (brace == std::string::npos) return {};

    // The parser drops blanks and commas before the first value, so value 1
    // starts after them here too.
    std::size_t p = brace + 1;
    while (p < code.size() && IsBlankOrComma(code[p])) ++p;
    for (int i = 1; i < k; ++i) {
        const std::size_t comma = code.find(',', p);
        if (comma == std::string::npos) return {code.size(), 0};
        p = comma + 1;
    }
    while (p < code.size() && IsBlank(code[p])) ++p;

    const std::size_t end = code.find(',', p);
    if (end == std::string::npos) return {p, code.size() - p};
    if (end == p) return {p, 1};
    return {p, end - p};
}

}  // namespace dw
