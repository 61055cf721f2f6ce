#include "codec/CodeArrays.h"

#include <algorithm>
#include <unordered_map>

#include "bitmap/Text.h"
#include "codec/CComments.h"
#include "codec/CLiterals.h"

namespace dw {
namespace {

constexpr const char* kNoBrackets = "Syntax Error: '[]' not found";
constexpr const char* kNoOpeningBrace = "Syntax Error: '{' not found";
constexpr const char* kNoClosing = "Syntax Error: '};' not found";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsIdentifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

using Constants = std::unordered_map<std::string, long long>;

// A small constant expression as sizes are written in brackets: numbers,
// names of constants, + - * / and parentheses. Nullopt for anything else.
class SizeExpression {
public:
    SizeExpression(std::string_view text, const Constants& constants) : m_text(text), m_constants(constants) {}

    std::optional<long long> value() {
        std::optional<long long> v = sum(0);
        skipBlanks();
        if (m_at != m_text.size()) return std::nullopt;
        return v;
    }

private:
    static constexpr long long kCap = 1'000'000'000LL;  // far above any size; no overflow below it
    static constexpr int kDepthLimit = 64;

    void skipBlanks() {
        while (m_at < m_text.size() && IsBlank(m_text[m_at])) ++m_at;
    }
    bool take(char c) {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    static std::optional<long long> Capped(long long v) {
        if (v > kCap || v < -kCap) return std::nullopt;
        return v;
    }
    std::optional<long long> sum(int depth) {
        std::optional<long long> left = product(depth);
        while (left) {
            if (take('+')) {
                const std::optional<long long> right = product(depth);
                left = right ? Capped(*left + *right) : std::nullopt;
            } else if (take('-')) {
                const std::optional<long long> right = product(depth);
                left = right ? Capped(*left - *right) : std::nullopt;
            } else {
                break;
            }
        }
        return left;
    }
    std::optional<long long> product(int depth) {
        std::optional<long long> left = factor(depth);
        while (left) {
            if (take('*')) {
                const std::optional<long long> right = factor(depth);
                left = right ? Capped(*left * *right) : std::nullopt;
            } else if (take('/')) {
                const std::optional<long long> right = factor(depth);
                left = right && *right != 0 ? std::optional<long long>(*left / *right) : std::nullopt;
            } else {
                break;
            }
        }
        return left;
    }
    std::optional<long long> factor(int depth) {
        if (depth > kDepthLimit) return std::nullopt;
        if (take('(')) {
            std::optional<long long> inner = sum(depth + 1);
            return take(')') ? inner : std::nullopt;
        }
        if (take('-')) {
            const std::optional<long long> inner = factor(depth + 1);
            return inner ? std::optional<long long>(-*inner) : std::nullopt;
        }
        skipBlanks();
        const std::size_t start = m_at;
        while (m_at < m_text.size() && IsIdentifierChar(m_text[m_at])) ++m_at;
        const std::string_view word = m_text.substr(start, m_at - start);
        if (word.empty()) return std::nullopt;
        if (!IsIdentifierStart(word.front())) {
            const std::optional<long long> number = ReadIntegerLiteral(word);
            return number ? Capped(*number) : std::nullopt;
        }
        const auto found = m_constants.find(std::string(word));
        if (found == m_constants.end()) return std::nullopt;
        return found->second;
    }

    std::string_view m_text;
    const Constants& m_constants;
    std::size_t m_at = 0;
};

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

std::size_t WordEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && IsIdentifierChar(text[at])) ++at;
    return at;
}

// After `open` (a '('), the offset just past its matching ')', or npos.
std::size_t PastParentheses(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i + 1;
        if (text[i] == ';' || text[i] == '{' || text[i] == '}') return std::string_view::npos;
    }
    return std::string_view::npos;
}

// "#define NAME value" lines and "NAME = value;" declarations, in the order
// they come, so that a constant may use those before it.
Constants ReadConstants(std::string_view text) {
    Constants constants;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, lineEnd - at);
        const std::size_t first = SkipBlanks(line, 0);
        if (first < line.size() && line[first] == '#') {
            const std::size_t directive = SkipBlanks(line, first + 1);
            if (line.substr(directive).starts_with("define")) {
                const std::size_t nameStart = SkipBlanks(line, directive + 6);
                const std::size_t nameEnd = WordEnd(line, nameStart);
                if (nameEnd > nameStart && nameEnd < line.size() && IsBlank(line[nameEnd])) {
                    const std::string name(line.substr(nameStart, nameEnd - nameStart));
                    if (auto v = SizeExpression(line.substr(nameEnd), constants).value()) constants[name] = *v;
                }
            }
        } else {
            // NAME = value; anywhere on the line (a const or constexpr declaration).
            std::size_t eq = line.find('=');
            std::size_t semicolon = line.find(';');
            while (eq != std::string_view::npos) {
                if (semicolon != std::string_view::npos && semicolon < eq) semicolon = line.find(';', eq);
                std::size_t nameEnd = eq;
                while (nameEnd > 0 && IsBlank(line[nameEnd - 1])) --nameEnd;
                std::size_t nameStart = nameEnd;
                while (nameStart > 0 && IsIdentifierChar(line[nameStart - 1])) --nameStart;
                const bool comparison = eq + 1 < line.size() && line[eq + 1] == '=';
                if (!comparison && nameEnd > nameStart && IsIdentifierStart(line[nameStart]) &&
                    semicolon != std::string_view::npos) {
                    const std::string name(line.substr(nameStart, nameEnd - nameStart));
                    if (auto v = SizeExpression(line.substr(eq + 1, semicolon - eq - 1), constants).value())
                        constants[name] = *v;
                }
                eq = line.find('=', comparison ? eq + 2 : eq + 1);
            }
        }
        at = lineEnd + 1;
    }
    return constants;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether `text` holds `lower` in any case; `asWord`: with no letter right
// before or after it ("Frame0" and "frame_1" name a frame, "frames" and
// "keyframe" do not).
bool Mentions(std::string_view text, std::string_view lower, bool asWord) {
    for (std::size_t at = 0; at + lower.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t n = 0; same && n < lower.size(); ++n) same = AsciiLower(text[at + n]) == lower[n];
        const std::size_t after = at + lower.size();
        if (same &&
            (!asWord || ((at == 0 || !IsLetter(text[at - 1])) && (after == text.size() || !IsLetter(text[after])))))
            return true;
    }
    return false;
}

struct CommentAt {
    std::size_t offset = 0;
    bool namesFrame = false;
    bool namesMask = false;
};

// Every comment of the text, in order, told as BlankComments tells them.
std::vector<CommentAt> CommentsOf(std::string_view typed) {
    std::vector<CommentAt> comments;
    std::size_t i = 0;
    while (i + 1 < typed.size()) {
        if (typed[i] != '/' || (typed[i + 1] != '/' && typed[i + 1] != '*')) {
            ++i;
            continue;
        }
        const bool toLineEnd = typed[i + 1] == '/';
        const std::size_t end = toLineEnd ? typed.find('\n', i) : typed.find("*/", i + 2);
        const std::size_t stop = end == std::string_view::npos ? typed.size() : (toLineEnd ? end : end + 2);
        const std::string_view text = typed.substr(i + 2, stop - i - 2);
        comments.push_back({i, Mentions(text, "frame", true), Mentions(text, "mask", false)});
        i = stop;
    }
    return comments;
}

// The comments between the braces of `array` (its values read), found by
// halving: the comments are in order of their offsets.
void ReadComments(std::string_view typed, const std::vector<CommentAt>& comments, CodeArray& array) {
    auto inside = std::upper_bound(comments.begin(), comments.end(), array.open,
                                   [](std::size_t at, const CommentAt& c) { return at < c.offset; });
    std::size_t values = 0;
    for (; inside != comments.end() && inside->offset < array.close; ++inside) {
        while (values < array.values.size() && array.values[values].offset < inside->offset) ++values;
        const std::size_t previous = values > 0 ? array.values[values - 1].offset : array.open;
        const bool trailing =
            values > 0 && typed.substr(previous, inside->offset - previous).find('\n') == std::string_view::npos;
        array.comments.push_back({values, trailing, inside->namesFrame, inside->namesMask});
        if (inside->namesFrame) ++array.frameComments;
    }
}

bool AllBlanks(std::string_view text) {
    for (char c : text)
        if (!IsBlank(c)) return false;
    return true;
}

// The lines of the table between `from` and `to` (the values of one pair of
// braces), after the blanks and commas around them.
TableLines LinesOf(std::string_view blanked, std::string_view typed, std::size_t from, std::size_t to) {
    auto blankOrComma = [](char c) { return IsBlank(c) || c == ','; };
    while (from < to && blankOrComma(blanked[from])) ++from;
    while (to > from && blankOrComma(blanked[to - 1])) --to;
    TableLines lines;
    const std::string_view table = blanked.substr(from, to - from);
    const std::string_view typedTable = typed.substr(from, to - from);
    std::string_view firstLine = table.substr(0, table.find('\n'));
    while (!firstLine.empty() && blankOrComma(firstLine.back())) firstLine.remove_suffix(1);
    lines.firstLineValues = 1;
    for (char c : firstLine)
        if (c == ',') ++lines.firstLineValues;
    lines.broken = table.find('\n') != std::string_view::npos;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = table.find('\n', start);
        const std::size_t length = end == std::string_view::npos ? std::string_view::npos : end - start;
        if (!AllBlanks(table.substr(start, length)) || AllBlanks(typedTable.substr(start, length))) ++lines.lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

bool IsWiderTypeWord(std::string_view word) {
    return word == "int" || word == "short" || word == "long" || word == "uint16_t" || word == "int16_t" ||
           word == "uint32_t" || word == "int32_t" || word == "word" || word == "float" || word == "double" ||
           word == "uint64_t" || word == "int64_t" || word == "size_t" || word == "bool" || word == "auto";
}

// Whether the declaration words before the name (back to the last ';', '{',
// '}' or '#' line) say the elements are bytes.
bool DeclaredOfBytes(std::string_view text, std::size_t nameStart) {
    std::size_t start = nameStart;
    while (start > 0 && text[start - 1] != ';' && text[start - 1] != '{' && text[start - 1] != '}' &&
           text[start - 1] != '>')
        --start;
    const std::string_view words = text.substr(start, nameStart - start);
    bool wider = false;
    bool bytes = false;
    for (std::size_t at = 0; at < words.size();) {
        if (!IsIdentifierChar(words[at])) {
            if (words[at] == '*') return false;  // pointers: a table of names or strings
            ++at;
            continue;
        }
        const std::size_t end = WordEnd(words, at);
        const std::string_view word = words.substr(at, end - at);
        if (word == "char" || word == "uint8_t" || word == "int8_t" || word == "byte") bytes = true;
        if (IsWiderTypeWord(word) && !(word == "long" && bytes)) wider = true;
        at = end;
    }
    return bytes || !wider;
}

int LineOf(std::string_view text, std::size_t offset, std::size_t& countedTo, int& countedLines) {
    for (; countedTo < offset && countedTo < text.size(); ++countedTo)
        if (text[countedTo] == '\n') ++countedLines;
    return countedLines;
}

// The values between the braces at `open` and `close` into `array`.
void ReadValues(std::string_view typed, std::string_view blanked, std::size_t open, std::size_t close,
                CodeArray& array) {
    struct Group {
        bool hasValue = false;
        std::size_t pendingEmpties = 0;  // empty values not yet known to lie between two values
        std::vector<std::size_t> emptyOffsets;
    };
    std::vector<Group> groups(1);
    bool valuesOutsideRows = false;
    std::size_t tokenStart = std::string_view::npos;
    std::size_t tokenEnd = 0;
    char lastSeparator = '{';

    auto endToken = [&](std::size_t at, char separator) {
        Group& group = groups.back();
        if (tokenStart == std::string_view::npos) {
            if (separator == ',' && lastSeparator == ',' && group.hasValue) {
                ++group.pendingEmpties;
                group.emptyOffsets.push_back(at);
            }
        } else {
            for (std::size_t e = 0; e < group.pendingEmpties; ++e) {
                CodeValue empty;
                empty.offset = group.emptyOffsets[e];
                array.values.push_back(empty);
            }
            group.pendingEmpties = 0;
            group.emptyOffsets.clear();
            const std::string_view value = blanked.substr(tokenStart, tokenEnd - tokenStart);
            CodeValue v;
            v.offset = tokenStart;
            v.length = tokenEnd - tokenStart;
            const std::string compact = WithoutBlanks(value);
            const Literal literal = ReadByteLiteral(compact);
            v.byte = literal.byte;
            v.prefixed = literal.prefixed;
            v.binary = literal.binary;
            v.dimension = ReadDimension(compact);
            array.values.push_back(v);
            group.hasValue = true;
            if (groups.size() == 1) valuesOutsideRows = true;
        }
        tokenStart = std::string_view::npos;
        lastSeparator = separator;
    };

    for (std::size_t i = open + 1; i < close; ++i) {
        const char c = blanked[i];
        if (c == '{') {
            endToken(i, '{');
            if (groups.size() == 1) array.rowStarts.push_back(array.values.size());
            groups.emplace_back();
            lastSeparator = '{';
        } else if (c == '}') {
            endToken(i, '}');
            if (groups.size() > 1) groups.pop_back();
            lastSeparator = '}';
        } else if (c == ',') {
            endToken(i, ',');
        } else if (!IsBlank(c)) {
            if (tokenStart == std::string_view::npos) tokenStart = i;
            tokenEnd = i + 1;
        }
    }
    endToken(close, '}');
    // Rows beside loose values are no table of frames: the values read as one.
    if (valuesOutsideRows) array.rowStarts.clear();
    array.table = LinesOf(blanked, typed, open + 1, close);
    array.firstRow = array.table;
    if (!array.rowStarts.empty()) {
        const std::size_t rowOpen = blanked.find('{', open + 1);
        std::size_t rowClose = rowOpen;
        int depth = 0;
        for (; rowClose < close; ++rowClose) {
            if (blanked[rowClose] == '{') ++depth;
            if (blanked[rowClose] == '}' && --depth == 0) break;
        }
        array.firstRow = LinesOf(blanked, typed, rowOpen + 1, rowClose);
    }
}

// The word (identifier or number) or the one character at `p`, blanks before it skipped.
std::string_view TokenAt(std::string_view text, std::size_t& p) {
    while (p < text.size() && IsBlank(text[p])) ++p;
    if (p >= text.size()) return {};
    const std::size_t start = p;
    if (IsIdentifierChar(text[p]))
        while (p < text.size() && IsIdentifierChar(text[p])) ++p;
    else
        ++p;
    return text.substr(start, p - start);
}

// A side of 1 to 255 written in decimal, else 0.
long long SideOf(std::string_view token) {
    if (token.empty() || token.size() > 3 || token.front() == '0') return 0;
    long long side = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return 0;
        side = side * 10 + (c - '0');
    }
    return side <= 255 ? side : 0;
}

// Whether `count` values make whole frames of W x H in rows or in pages.
bool FillsFrames(std::size_t count, long long w, long long h) {
    const auto fills = [count](long long bytes) { return count > 0 && count % static_cast<std::size_t>(bytes) == 0; };
    return fills((w + 7) / 8 * h) || fills(w * ((h + 7) / 8));
}

// The size a struct beside a table gives it, as image converters write it:
// `{ image_data_x, 9, 9, 8 }`, the name, W and H first in braces. (The same
// numbers after the name in parentheses are a call's, a position as often
// as a size.) Each opening brace looks a few words ahead, so the text is
// read once.
void ReadSizesBeside(std::string_view text, std::vector<CodeArray>& arrays) {
    std::unordered_map<std::string_view, std::size_t> byName;
    for (std::size_t i = 0; i < arrays.size(); ++i)
        if (!arrays[i].name.empty()) byName.emplace(arrays[i].name, i);
    if (byName.empty()) return;
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        std::size_t p = at + 1;
        std::string_view t[6];
        for (std::string_view& token : t) token = TokenAt(text, p);
        if (t[1] != "," || t[3] != "," || (t[5] != "," && t[5] != "}")) continue;
        const long long w = SideOf(t[2]);
        const long long h = SideOf(t[4]);
        const auto found = byName.find(t[0]);
        if (w == 0 || h == 0 || found == byName.end()) continue;
        CodeArray& array = arrays[found->second];
        // Numbers that are no size of its values (a position, say) are not taken.
        if (!FillsFrames(array.values.size(), w, h)) continue;
        if (array.namedWidth != 0 || array.namedHeight != 0) continue;
        array.namedWidth = w;
        array.namedHeight = h;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first "WxH" of a comment's words ("7x15", "5 x 5px"): sides of one to
// three digits, no part of a longer word or number (so never "0x10").
std::optional<std::pair<long long, long long>> SizeInWords(std::string_view words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!IsDigit(words[i]) || (i > 0 && IsIdentifierChar(words[i - 1]))) continue;
        std::size_t p = i;
        long long w = 0;
        while (p < words.size() && IsDigit(words[p]) && p - i < 3) w = w * 10 + (words[p++] - '0');
        while (p < words.size() && words[p] == ' ') ++p;
        if (p >= words.size() || (words[p] != 'x' && words[p] != 'X')) continue;
        ++p;
        while (p < words.size() && words[p] == ' ') ++p;
        const std::size_t digits = p;
        long long h = 0;
        while (p < words.size() && IsDigit(words[p]) && p - digits < 3) h = h * 10 + (words[p++] - '0');
        if (p == digits || (p < words.size() && IsDigit(words[p]))) continue;
        if (p < words.size() && IsIdentifierChar(words[p]) && words.substr(p, 2) != "px") continue;
        if (w >= 1 && h >= 1) return std::pair{w, h};
    }
    return std::nullopt;
}

// A size that comments by the declaration give, "// 7x15" after the brace or
// "// 'logo', 16x8px" on the line before it: taken where the text names no
// size and it fits the values. `from` and `to` span those lines.
void ReadSizeComment(std::string_view typed, std::string_view text, std::size_t from, std::size_t to,
                     CodeArray& array) {
    if (array.namedWidth != 0 || array.namedHeight != 0) return;
    std::string words;
    for (std::size_t i = from; i < to; ++i) words += text[i] != typed[i] ? typed[i] : ' ';
    const std::optional<std::pair<long long, long long>> size = SizeInWords(words);
    if (!size || !FillsFrames(array.values.size(), size->first, size->second)) return;
    array.namedWidth = size->first;
    array.namedHeight = size->second;
    array.sizeFromComment = true;
}

// The lines beside a declaration whose comments may give its size: the one
// before its name's, through the one of its opening brace.
std::pair<std::size_t, std::size_t> CommentLines(std::string_view text, std::size_t nameStart, std::size_t open) {
    std::size_t from = text.rfind('\n', nameStart);
    if (from != std::string_view::npos && from > 0) from = text.rfind('\n', from - 1);
    from = from == std::string_view::npos ? 0 : from + 1;
    const std::size_t to = std::min(text.find('\n', open), text.size());
    return {from, to};
}

// Files saved with CR alone between lines (old Mac editors) read as the
// editor shows them: a line comment ends at its CR. One byte for one, so
// every offset still points into the text as typed.
std::string LoneCarriageReturnsAsLineFeeds(std::string_view code) {
    std::string lines(code);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == '\r' && (i + 1 == lines.size() || lines[i + 1] != '\n')) lines[i] = '\n';
    return lines;
}

}  // namespace

CodeArrays FindArrays(std::string_view code) {
    CodeArrays found;
    const std::string lines = LoneCarriageReturnsAsLineFeeds(code);
    const std::string_view typed(lines);
    const std::string blankedText = BlankComments(std::string(typed));
    const std::string_view text(blankedText);
    const Constants constants = ReadConstants(text);
    const std::vector<CommentAt> comments = CommentsOf(typed);

    std::vector<std::pair<std::size_t, std::size_t>> commentLines;  // of each array found
    std::size_t countedTo = 0;
    int countedLines = 1;
    bool anyBrackets = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t bracket = text.find('[', at);
        if (bracket == std::string_view::npos) break;
        anyBrackets = true;

        // The name before the brackets (none for a bare "[]").
        std::size_t nameEnd = bracket;
        while (nameEnd > 0 && IsBlank(text[nameEnd - 1])) --nameEnd;
        std::size_t nameStart = nameEnd;
        while (nameStart > 0 && IsIdentifierChar(text[nameStart - 1])) --nameStart;

        CodeArray array;
        array.name = std::string(text.substr(nameStart, nameEnd - nameStart));
        std::size_t p = bracket;
        bool declaration = true;
        while (p < text.size() && text[p] == '[') {
            const std::size_t end = text.find_first_of("]{};", p + 1);
            if (end == std::string_view::npos || text[end] != ']') {
                // No '[' before `end` closes either: the search goes on from there.
                declaration = false;
                p = end;
                break;
            }
            const std::string_view inside = text.substr(p + 1, end - p - 1);
            array.dimensions.push_back(AllBlanks(inside) ? std::nullopt : SizeExpression(inside, constants).value());
            p = SkipBlanks(text, end + 1);
        }
        if (!declaration) {
            if (p == std::string_view::npos) break;
            at = std::max(p, bracket + 1);
            continue;
        }
        // Qualifiers after the brackets: PROGMEM, U8X8_PROGMEM, __attribute__((...)) and the like.
        for (;;) {
            if (p < text.size() && IsIdentifierStart(text[p])) {
                p = SkipBlanks(text, WordEnd(text, p));
            } else if (p < text.size() && text[p] == '(') {
                const std::size_t past = PastParentheses(text, p);
                if (past == std::string_view::npos) break;
                p = SkipBlanks(text, past);
            } else {
                break;
            }
        }
        const bool assigned = p < text.size() && text[p] == '=';
        if (assigned) p = SkipBlanks(text, p + 1);
        if (p >= text.size() || text[p] != '{') {
            if (assigned && found.syntaxError.empty()) found.syntaxError = kNoOpeningBrace;
            at = std::max(p, bracket + 1);
            continue;
        }
        const std::size_t open = p;
        std::size_t close = open;
        int depth = 0;
        for (; close < text.size(); ++close) {
            if (text[close] == '{') ++depth;
            if (text[close] == '}' && --depth == 0) break;
        }
        const std::size_t semicolon = close < text.size() ? SkipBlanks(text, close + 1) : text.size();
        if (semicolon >= text.size() || text[semicolon] != ';') {
            if (found.syntaxError.empty()) found.syntaxError = kNoClosing;
            // An unclosed table swallows the rest of the text; a closed one
            // without its ';' lets the search go on after it.
            if (close >= text.size()) break;
            at = close + 1;
            continue;
        }

        array.line = LineOf(typed, nameStart, countedTo, countedLines);
        array.byteElements = DeclaredOfBytes(text, nameStart);
        array.open = open;
        array.close = close;
        array.wrapped = text.substr(bracket, close - bracket).find('\n') != std::string_view::npos;
        ReadValues(typed, text, open, close, array);
        ReadComments(typed, comments, array);
        std::string stem = array.name;
        if (stem.ends_with("_bits")) stem.resize(stem.size() - 5);
        const auto named = [&](const char* suffix) {
            const auto constant = constants.find(stem + suffix);
            return constant == constants.end() ? 0 : constant->second;
        };
        array.namedFrames = named("_frames");
        array.namedWidth = named("_width");
        array.namedHeight = named("_height");
        commentLines.push_back(CommentLines(text, nameStart, open));
        found.arrays.push_back(std::move(array));
        at = semicolon + 1;
    }
    ReadSizesBeside(text, found.arrays);
    for (std::size_t i = 0; i < found.arrays.size(); ++i)
        ReadSizeComment(typed, text, commentLines[i].first, commentLines[i].second, found.arrays[i]);
    if (found.arrays.empty() && found.syntaxError.empty())
        found.syntaxError = anyBrackets ? kNoOpeningBrace : kNoBrackets;
    if (!found.arrays.empty()) found.syntaxError.clear();
    return found;
}

std::optional<std::size_t> FindArray(const CodeArrays& arrays, std::string_view name) {
    for (std::size_t i = 0; i < arrays.arrays.size(); ++i)
        if (arrays.arrays[i].name == name) return i;
    return std::nullopt;
}

bool NamesAMask(std::string_view name) { return AsciiLower(std::string(name)).find("mask") != std::string::npos; }

std::optional<std::size_t> MaskArrayOf(const CodeArrays& arrays, std::size_t image) {
    if (image >= arrays.arrays.size()) return std::nullopt;
    const std::string& name = arrays.arrays[image].name;
    if (name.empty() || NamesAMask(name)) return std::nullopt;
    const std::string underscore = AsciiLower(name + "_mask");
    const std::string joined = AsciiLower(name + "mask");
    for (std::size_t i = 0; i < arrays.arrays.size(); ++i) {
        const std::string other = AsciiLower(arrays.arrays[i].name);
        if (i != image && (other == underscore || other == joined)) return i;
    }
    return std::nullopt;
}

}  // namespace dw
