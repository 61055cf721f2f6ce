/*
 * Turns number text into values along two separate paths. Byte and integer literals go through
 * NotationOf, which strips suffixes and picks the base, then ReadDigits, which converts under the
 * caller's cap. ReadDimension takes decimal text and rounds by looking at single digits, without
 * floating point. No state is kept between calls, and a blank inside a literal makes it
 * unreadable, so blanks have to be out beforehand.
 */
#include "codec/CLiterals.h"

#include "bitmap/Text.h"

namespace dw {
namespace {

constexpr int kMaxByte = 255;
constexpr long long kIntegerCap = 1'000'000'000LL;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSuffix(char c) { return c == 'u' || c == 'U' || c == 'l' || c == 'L'; }

int DigitValue(char c) {
    c = AsciiLower(c);
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Digits in `base` up to `cap`; none at all read as 0. Leading zeros are free.
std::optional<long long> ReadDigits(std::string_view digits, int base, long long cap) {
    long long value = 0;
    for (char c : digits) {
        const int digit = DigitValue(c);
        if (digit < 0 || digit >= base) return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so the value is within the cap before the next multiplication
        // and a long run of digits cannot overflow.
        if (value > cap) return std::nullopt;
    }
    return value;
}

struct Notation {
    std::string_view digits;
    int base = 10;
    bool prefixed = false;
};

// The digits and base of a literal after its suffixes are taken off.
std::optional<Notation> NotationOf(std::string_view value) {
    while (value.size() > 1 && IsSuffix(value.back())) value.remove_suffix(1);
    // Reads past the end give '\0', so the prefix tests need no length checks.
    const auto lower = [&](std::size_t i) { return i < value.size() ? AsciiLower(value[i]) : '\0'; };
    if (lower(0) == '0' && lower(1) == 'x') return Notation{value.substr(2), 16, true};
    if (lower(0) == '0' && lower(1) == 'b') return Notation{value.substr(2), 2, true};
    if (lower(0) == 'b') return Notation{value.substr(1), 2, true};
    if (value.empty() || !IsDigit(value[0])) return std::nullopt;
    // A lone "0" stays decimal. "010" goes on as "10" in base 8 and gives 8, while "08" fails in
    // ReadDigits.
    if (value[0] == '0' && value.size() > 1) return Notation{value.substr(1), 8, false};
    return Notation{value, 10, false};
}

}  // namespace

Literal ReadByteLiteral(std::string_view value) {
    Literal literal;
    const std::optional<Notation> notation = NotationOf(value);
    if (!notation) return literal;
    literal.prefixed = notation->prefixed;
    literal.binary = notation->base == 2;
    // "256" and "0b102" leave the byte empty, yet the two flags still tell how the text was
    // written.
    if (const std::optional<long long> v = ReadDigits(notation->digits, notation->base, kMaxByte))
        literal.byte = static_cast<int>(*v);
    return literal;
}

std::optional<long long> ReadIntegerLiteral(std::string_view value) {
    const std::optional<Notation> notation = NotationOf(value);
    // A bare "0x" is refused here, though ReadByteLiteral takes it as 0.
    if (!notation || (notation->prefixed && notation->digits.empty())) return std::nullopt;
    return ReadDigits(notation->digits, notation->base, kIntegerCap);
}

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!IsBlank(c)) out += c;
    return out;
}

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
    // Both digit runs are indexed as one string; the decimal point counts only through
    // wholeDigits.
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
    // The first significant digit is not 0, so four or more whole digits mean at least 1000.
    // Stopping here also bounds the loop below.
    if (wholeDigits > 3) return negative ? -kOutOfRange : kOutOfRange;
    int value = 0;
    // Places past the last written digit count as 0: "1.5e2" has three whole digits and gives 150.
    for (long long n = 0; n < wholeDigits; ++n) {
        const std::size_t at = first + static_cast<std::size_t>(n);
        value = value * 10 + (at < digitCount ? digitAt(at) - '0' : 0);
    }
    // With no whole digits the first significant one decides: "0.5" gives 1. A negative count
    // means a zero follows the point, so "0.05" stays 0.
    if (wholeDigits >= 0) {
        const std::size_t roundingDigit = first + static_cast<std::size_t>(wholeDigits);
        if (roundingDigit < digitCount && digitAt(roundingDigit) >= '5') ++value;
    }
    return negative ? -value : value;
}

}  // namespace dw
