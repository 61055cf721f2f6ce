#pragma once
// The numbers of C code as the parser reads them: byte values of a table,
// the size header's numbers and the integers in brackets and constants.
#include <optional>
#include <string>
#include <string_view>

namespace dw {

struct Literal {
    std::optional<int> byte;  // 0..255, when the text is a byte literal
    bool prefixed = false;    // 0x.., 0b.. or B..
    bool binary = false;      // 0b.. or B..
};

// A value as written in a table, blanks already taken out: 0x/0X hex, 0b/0B
// or B/b binary (the Arduino constants), decimal, or octal after a leading
// 0, each with any u/U/l/L suffixes. A prefix alone reads 0.
Literal ReadByteLiteral(std::string_view value);

// An integer literal in brackets or a constant (the notations above, no
// bound but a cap far above any size), or nullopt.
std::optional<long long> ReadIntegerLiteral(std::string_view value);

// A size header number: the leading decimal number of `text` (optional sign,
// digits with an optional fraction, optional exponent), rounded to the
// nearest whole number with halves away from zero; text without a leading
// number reads 0. Anything of 1000 or more reads as +-1000.
int ReadDimension(std::string_view text);

// `text` without its blanks.
std::string WithoutBlanks(std::string_view text);

}  // namespace dw
