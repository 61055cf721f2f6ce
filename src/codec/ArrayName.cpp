/*
 * Makes C array names out of picture file names and keeps them distinct within a batch. A path is
 * first cut down to its stem, then loses the characters in kDropped, and is last mended into an
 * identifier that is no keyword. ArrayNames runs an entry through these steps and numbers a name
 * that is taken. Its set answers what is taken, while its list keeps the order in which names were
 * given.
 */
#include "codec/ArrayName.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "bitmap/Text.h"

namespace dw {

namespace {
// Characters a file name may hold that a C identifier may not; dropped, not replaced.
constexpr std::string_view kDropped = " ~&#,'-.!%$+=()[]{}";

// The reserved words of C23 and C++23 together, sorted for the binary search.
constexpr auto kKeywords = std::to_array<std::string_view>({
    "_Alignas",
    "_Alignof",
    "_Atomic",
    "_BitInt",
    "_Bool",
    "_Complex",
    "_Decimal128",
    "_Decimal32",
    "_Decimal64",
    "_Generic",
    "_Imaginary",
    "_Noreturn",
    "_Static_assert",
    "_Thread_local",
    "alignas",
    "alignof",
    "and",
    "and_eq",
    "asm",
    "auto",
    "bitand",
    "bitor",
    "bool",
    "break",
    "case",
    "catch",
    "char",
    "char16_t",
    "char32_t",
    "char8_t",
    "class",
    "co_await",
    "co_return",
    "co_yield",
    "compl",
    "concept",
    "const",
    "const_cast",
    "consteval",
    "constexpr",
    "constinit",
    "continue",
    "decltype",
    "default",
    "delete",
    "do",
    "double",
    "dynamic_cast",
    "else",
    "enum",
    "explicit",
    "export",
    "extern",
    "false",
    "float",
    "for",
    "friend",
    "goto",
    "if",
    "inline",
    "int",
    "long",
    "mutable",
    "namespace",
    "new",
    "noexcept",
    "not",
    "not_eq",
    "nullptr",
    "operator",
    "or",
    "or_eq",
    "private",
    "protected",
    "public",
    "register",
    "reinterpret_cast",
    "requires",
    "restrict",
    "return",
    "short",
    "signed",
    "sizeof",
    "static",
    "static_assert",
    "static_cast",
    "struct",
    "switch",
    "template",
    "this",
    "thread_local",
    "throw",
    "true",
    "try",
    "typedef",
    "typeid",
    "typename",
    "typeof",
    "typeof_unqual",
    "union",
    "unsigned",
    "using",
    "virtual",
    "void",
    "volatile",
    "wchar_t",
    "while",
    "xor",
    "xor_eq",
});

// The binary search needs this order, in which capitals and '_' sort before small letters. A word
// added in the wrong place stops the build instead of being missed in a search.
static_assert(std::is_sorted(kKeywords.begin(), kKeywords.end()));

bool IsKeyword(std::string_view name) { return std::binary_search(kKeywords.begin(), kKeywords.end(), name); }

// Plain ranges rather than isalpha(), whose answer depends on the locale and may take in letters
// beyond ASCII.
bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string MakeArrayName(const std::string& entry) {
    std::string_view name = entry;
    // The folder goes first, so that a dot in it is not taken for the extension: "art.v1/hero"
    // gives "hero". Only the last extension is cut, so "hero.v2.png" leaves "hero.v2", which then
    // becomes "herov2".
    if (const std::size_t slash = name.find_last_of("\\/"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    return ArrayNameOfStem(name);
}

std::string ArrayNameOfStem(std::string_view stem) {
    // Every dropped character is ASCII, and no byte of a UTF-8 sequence is,
    // so working byte by byte leaves other letters whole.
    std::string result;
    result.reserve(stem.size());
    for (const char c : stem)
        if (kDropped.find(c) == std::string_view::npos) result.push_back(c);
    return result;
}

std::string MendIdentifier(const std::string& name) {
    if (name.empty()) return "Bmp";
    std::string result;
    result.reserve(name.size() + 1);
    // The digit itself is kept by the loop below: "8ball" becomes "_8ball".
    if (IsAsciiDigit(static_cast<unsigned char>(name.front()))) result.push_back('_');
    // A letter of several bytes becomes a single '_': its first byte writes it, and the
    // continuation bytes after it write nothing. So "née" turns into "n_e".
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_')
            result.push_back(static_cast<char>(c));
        else if (!IsUtf8Continuation(name[i]) || i == 0 || static_cast<unsigned char>(name[i - 1]) < 0x80)
            result.push_back('_');  // a stray continuation byte counts as a character of its own
    }
    // Tested on the mended text, since that is what gets written: "int" becomes "int_".
    if (IsKeyword(result)) result.push_back('_');
    return result;
}

std::string MakeIdentifier(const std::string& entry) { return MendIdentifier(MakeArrayName(entry)); }

std::string ArrayNames::next(const std::string& entry) { return claim(MakeArrayName(entry)); }

std::string ArrayNames::claim(const std::string& arrayName) {
    // Mended before the lookup, because different names can mend to the same one: "é" and "ö" both
    // become "_", and the second is given "__2".
    const std::string base = MendIdentifier(arrayName);
    std::string name = base;
    if (m_taken.contains(name)) {
        // Counting on from the last number this name got keeps a batch of
        // thousands of equal names linear.
        int& use = m_nextUse.try_emplace(base, 2).first->second;
        // A second "a" starts at 2 and gets "a_2". Had "a_2" been taken already, the body would
        // raise the number to 3 and "a_3" be tried.
        for (name = base + "_" + std::to_string(use); m_taken.contains(name); name = base + "_" + std::to_string(use))
            ++use;
        // Moves past the number just given, so the next equal name starts at a fresh one.
        ++use;
    }
    m_taken.insert(name);
    m_given.push_back(name);
    return name;
}

bool ArrayNames::takeAll(const std::vector<std::string>& names) {
    // All names are checked before the first is inserted, so a refusal leaves the batch as it was.
    // They are taken as they stand, without mending or numbering.
    for (const std::string& name : names)
        if (m_taken.contains(name)) return false;
    for (const std::string& name : names) {
        m_taken.insert(name);
        m_given.push_back(name);
    }
    return true;
}

}  // namespace dw
