/*
 * Builds the FX data bytes and the matching header lines from a text description, keeping to the
 * community builder's way of reading it. Builder loads the lines, and run() walks them once; an
 * include puts its lines in after the current one, so a single loop reads them too. Each line is
 * split into pieces, and readPart acts on them through state that outlives the line: the type, the
 * last label, an open comment. Values, strings and pictures go to one byte vector, whose length is
 * the next label's offset. The first error is thrown as a Failure and ends the build, while
 * warnings gather beside it.
 */
#include "fxdata/FxDescription.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "codec/FxImage.h"
#include "files/RegularFile.h"
#include "files/WholeFile.h"
#include "fxdata/FxPaths.h"
#include "picture/LoadFailure.h"
#include "picture/PictureDecoder.h"

namespace dw {

namespace {

// The most a description, an included file or a raw file may hold; the
// flash chip holds 16 MB.
constexpr std::uint64_t kMaxFileBytes = 64 * 1024 * 1024;
// Bounds the built bytes, data and save area together, and the alignment an align may ask for.
constexpr std::size_t kFlashBytes = 16 * 1024 * 1024;

// The draw modes of FX::drawBitmap; _end (0x40) marks the last bitmap of a
// frame, _last (0x80) that of the last frame.
struct Constant {
    const char* name;
    unsigned value;
};
constexpr Constant kConstants[] = {
    {"dbmNormal", 0x00},
    {"dbmOverwrite", 0x00},
    {"dbmWhite", 0x01},
    {"dbmReverse", 0x08},
    {"dbmBlack", 0x0D},
    {"dbmInvert", 0x02},
    {"dbmMasked", 0x10},
    {"dbmMasked_dbmWhite", 0x11},
    {"dbmMasked_dbmReverse", 0x18},
    {"dbmMasked_dbmBlack", 0x1D},
    {"dbmMasked_dbmInvert", 0x12},
};

// Tries each name bare and with either suffix, in exact letter case: dbmWhite_end gives 0x01 |
// 0x40 = 0x41, dbmMasked_last gives 0x10 | 0x80 = 0x90.
std::optional<unsigned> ConstantValue(const std::string& name) {
    for (const auto& [suffix, flag] : {std::pair{"", 0x00u}, std::pair{"_end", 0x40u}, std::pair{"_last", 0x80u}})
        for (const Constant& constant : kConstants)
            if (name == std::string(constant.name) + suffix) return constant.value | flag;
    return std::nullopt;
}

// The types a value is written in; Align pads instead. The value's bytes,
// big-endian: image, raw and string take a number as three bytes, as the
// builder does.
enum class Type { None, Align, Int8, Int16, Int24, Int32, Image, Raw, String };

// A width of 0 tells append() to write nothing, which is how a name that follows align adds no
// bytes.
int ValueBytes(Type type) {
    switch (type) {
        case Type::Int8:
            return 1;
        case Type::Int16:
            return 2;
        case Type::Int32:
            return 4;
        case Type::Align:
        case Type::None:
            return 0;
        default:
            return 3;
    }
}

// Signed and unsigned words share one Type, because append() accepts the range of both.
std::optional<Type> TypeOf(const std::string& word) {
    static const std::unordered_map<std::string, Type> kTypes{
        {"align", Type::Align},    {"int8_t", Type::Int8},   {"uint8_t", Type::Int8},   {"int16_t", Type::Int16},
        {"uint16_t", Type::Int16}, {"int24_t", Type::Int24}, {"uint24_t", Type::Int24}, {"int32_t", Type::Int32},
        {"uint32_t", Type::Int32}, {"image_t", Type::Image}, {"raw_t", Type::Raw},      {"String", Type::String},
        {"string", Type::String},
    };
    const auto it = kTypes.find(word);
    return it == kTypes.end() ? std::nullopt : std::optional(it->second);
}

// Plain ASCII tests: the <cctype> functions depend on the locale and are undefined for a negative
// char, which a byte past 0x7F is where char is signed.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordChar(char c) { return IsAlpha(c) || IsDigit(c) || c == '_'; }

bool IsBlank(const std::string& text) { return std::all_of(text.begin(), text.end(), IsSpace); }

// The pieces of a line as the builder splits it: at spaces and commas, a
// single-quoted run from the first quote to the line's last one kept whole;
// blank pieces and commas dropped. A double-quoted string with a space or a
// comma is kept whole as well (the builder would split it and fail).
std::vector<std::string> SplitLine(const std::string& line) {
    std::vector<std::string> parts;
    std::string piece;
    const auto flush = [&parts, &piece] {
        if (!IsBlank(piece) && piece != ",") parts.push_back(piece);
        piece.clear();
    };
    // Single quotes pair the first with the last on the line, so 'a', 'b' is one piece whose text
    // is a', 'b.
    const std::size_t lastQuote = line.rfind('\'');
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A tab does not split. It stays in the piece, and Stripped takes one off the front.
        if (c == ' ' || c == ',') {
            flush();
            ++i;
        } else if (c == '\'' && lastQuote != std::string::npos && lastQuote > i) {
            flush();
            piece = line.substr(i, lastQuote - i + 1);
            flush();
            i = lastQuote + 1;
        } else if (c == '"' && piece.empty()) {
            // Only a string with a separator between its quotes needs the special path; any other
            // gathers character by character like a word, since the next test sees a piece that is
            // no longer empty.
            const std::size_t close = line.find('"', i + 1);
            const bool spaced = close != std::string::npos && line.find_first_of(" ,", i) < close;
            if (!spaced) {
                piece += c;
                ++i;
                continue;
            }
            // What is glued to the closing quote stays with it: "a b"; is one piece, and Stripped
            // then takes the semicolon off.
            std::size_t end = line.find_first_of(" ,", close);
            if (end == std::string::npos) end = line.size();
            piece = line.substr(i, end - i);
            flush();
            i = end;
        } else {
            piece += c;
            ++i;
        }
    }
    flush();
    return parts;
}

// What the builder takes off a piece: one leading tab or '{', and trailing
// ';', '}', ';', '.', ',' and "[]" in that order.
std::string Stripped(std::string part) {
    if (part.starts_with('\t')) part.erase(0, 1);
    if (part.starts_with('{')) part.erase(0, 1);
    // Each ending comes off at most once, in this order, and ';' is listed twice so that both 5};
    // and 5;} become 5. In the same way name[]; loses the ';' first and the brackets last.
    for (const char* end : {";", "}", ";", ".", ",", "[]"})
        if (part.ends_with(end)) part.resize(part.size() - std::string_view(end).size());
    return part;
}

struct Number {
    bool ok = false;
    bool huge = false;  // beyond 40 bits, more than any type holds
    std::int64_t value = 0;
};

// A number as Python's int(text, 0) reads it: decimal without leading
// zeros, 0x, 0o, 0b, a sign, '_' between digits, spaces around.
Number ReadNumber(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    Number number;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Setting bit 0x20 lowers a letter, so 0X1F reads as 0x1F does. A text that begins with 0 and
    // has no such prefix stays decimal and meets the leading-zero rule below.
    int base = 10;
    if (text.size() >= 2 && text[0] == '0') {
        const char prefix = static_cast<char>(text[1] | 0x20);
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10) text.remove_prefix(2);
    }
    bool digitBefore = base != 10;  // "0x_1F" is allowed
    bool any = false;
    bool nonZero = false;
    bool leadingZero = false;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An underscore needs a digit or the base prefix before it and something after it: 1_000
        // is 1000, while 1__0 and 1_ are refused.
        if (c == '_') {
            if (!digitBefore || i + 1 == text.size()) return {};
            digitBefore = false;
            continue;
        }
        const char lower = static_cast<char>(c | 0x20);
        // 99 lies above every base, so the one comparison below refuses signs, points and other
        // bytes along with digits too high for the base.
        const int digit = IsDigit(c) ? c - '0' : lower >= 'a' && lower <= 'z' ? lower - 'a' + 10 : 99;
        if (digit >= base) return {};
        // Only noted here, because zeros alone are a valid 0: 000 is accepted and 007 refused,
        // once the loop has seen whether another digit follows.
        if (base == 10 && !any && digit == 0) leadingZero = true;
        if (digit != 0) nonZero = true;
        any = true;
        digitBefore = true;
        // Stops the value growing, so it cannot overflow: it is at most 2^40 before a step, and a
        // step multiplies by 16 at most. A number that passes 2^40 with its very last digit is not
        // marked huge, but still has its true value, which append() finds out of range.
        if (value > (std::uint64_t{1} << 40))
            number.huge = true;
        else
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    if (!any || (base == 10 && leadingZero && nonZero)) return {};
    number.ok = true;
    number.value = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return number;
}

// Takes a code up to 0x10FFFF, which DecodeText sees to. For example 0xE9 becomes C3 A9: 0xC0 | 3,
// then 0x80 | 0x29.
void AppendUtf8(FxBytes& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<std::uint8_t>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | (code >> 6)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<std::uint8_t>(0xE0 | (code >> 12)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<std::uint8_t>(0xF0 | (code >> 18)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
    }
}

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A string's text as the builder writes it: Python's escapes decoded, every
// other byte taken as a Latin-1 character, all of it in UTF-8. Empty error
// text when it decodes.
std::string DecodeText(const std::string& text, FxBytes& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A letter already in UTF-8 is encoded once more, byte by byte: C3 A9 is written as C3 83
        // C2 A9.
        if (byte != '\\') {
            AppendUtf8(out, byte);
            continue;
        }
        if (++i == text.size()) return "a string ends in a lone '\\'";
        const char c = text[i];
        // Pairs of an escape's letter and the byte it stands for. Only a hit at an even place is a
        // letter; a raw newline after the backslash is found at an odd place and so goes on to the
        // unknown escapes.
        const auto simple = std::string_view("\\\\''\"\"a\ab\bf\fn\nr\rt\tv\v");
        if (const std::size_t at = simple.find(c); at != std::string_view::npos && at % 2 == 0) {
            out.push_back(static_cast<std::uint8_t>(simple[at + 1]));
        } else if (c >= '0' && c <= '7') {
            std::uint32_t code = 0;
            std::size_t n = 0;
            // Up to three octal digits, the first being text[i]: \101 is 65, and \777 is 511,
            // which takes two bytes in UTF-8. Afterwards i rests on the last digit, as the loop's
            // own ++i moves past it.
            for (; n < 3 && i + n < text.size() && text[i + n] >= '0' && text[i + n] <= '7'; ++n)
                code = code * 8 + static_cast<std::uint32_t>(text[i + n] - '0');
            i += n - 1;
            AppendUtf8(out, code);
        } else if (c == 'x' || c == 'u' || c == 'U') {
            const std::size_t digits = c == 'x' ? 2 : c == 'u' ? 4 : 8;
            std::uint32_t code = 0;
            // Here i is still on the letter, so the digits begin at i + 1. All of them are needed,
            // and running out of text counts as a bad digit.
            for (std::size_t n = 1; n <= digits; ++n) {
                const int digit = i + n < text.size() ? HexDigit(text[i + n]) : -1;
                if (digit < 0)
                    return std::string("a \\") + c + " escape needs " + std::to_string(digits) + " hex digits";
                code = code * 16 + static_cast<std::uint32_t>(digit);
            }
            // UTF-16 surrogates and codes past Unicode's last have no UTF-8 form, so they are
            // refused before AppendUtf8.
            if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return "\\" + text.substr(i, digits + 1) + " is no character";
            i += digits;
            AppendUtf8(out, code);
        } else if (c == 'N') {
            return "\\N{...} character names are not read";
        } else {
            // Python keeps an unknown escape as it is.
            AppendUtf8(out, '\\');
            // Steps back so that the loop reads the character after the backslash again as plain
            // text, and \q is written as both characters.
            --i;
        }
    }
    return {};
}

struct SourceFile {
    std::string path;  // as the messages name it
    std::optional<FileId> id;
    int parent = -1;  // the file that included it
};

// Each line carries its file, an index into Builder's m_files, and its number from 1 in that file,
// so a message still names the right place after included lines are put in between.
struct SourceLine {
    std::string text;
    int file = 0;
    int number = 0;
};

// The lines of a file's text: ends of CR LF, LF or CR.
std::vector<std::string> LinesOf(const std::string& text) {
    // Empty lines are kept, which keeps the numbering true, but an end after the last line starts
    // no further one: "a\r\n\r\nb\n" gives a, an empty line and b.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A picture past the decoder's bound: "9000x20", or "too large" when its
// header states no size.
std::string TooLargeText(PixelSize size) {
    return size.isValid() ? std::to_string(size.width()) + "x" + std::to_string(size.height()) : "too large";
}

// The failure `text` at the place `at` holds.
Failure At(const Failure& at, std::string text) { return {at.what, std::move(text), at.line}; }

// Good for one run: the constructor loads the description, run() moves the result out, and both
// throw a Failure on an error. Bytes, header lines and offsets grow together, so the order in
// which pieces are read is the order of the output.
class Builder {
public:
    explicit Builder(const std::string& path) : m_folder(FolderOf(path) + "/") {
        const FileContent content = ReadRegularFile(path, {.maxBytes = kMaxFileBytes});
        if (!content.ok()) throw Failure{path, content.bytes.failure().reason};
        // The description has no parent, and the -1 ends the walk up the files in include().
        m_files.push_back({path, content.id, -1});
        for (std::string& text : LinesOf(*content.bytes))
            m_lines.push_back({std::move(text), 0, static_cast<int>(m_lines.size()) + 1});
    }

    FxBuild run() {
        // The size is asked again each round because include() adds lines while the loop runs.
        for (m_line = 0; m_line < m_lines.size(); ++m_line) readLine();
        finish();
        FxData fx;
        // The save area is everything from savesection on: with 300 bytes in all and savesection
        // met at 256, data gets 256 and save 44. Without one, all bytes are data and save is
        // empty.
        const std::size_t dataSize = m_saveStart ? *m_saveStart : m_bytes.size();
        fx.data.assign(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(dataSize));
        fx.save.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(dataSize), m_bytes.end());
        for (const std::string& line : m_header) fx.body += line + "\n";
        return {std::move(fx), std::move(m_warnings)};
    }

    // For the caller that caught run()'s Failure; a run that ends well hands over the warnings
    // itself.
    std::vector<Failure> takeWarnings() { return std::move(m_warnings); }

private:
    // Needs m_line to be a line that exists. That holds while run() loops, but not in finish(),
    // which therefore uses places stored earlier.
    Failure here(std::string text) const {
        const SourceLine& line = m_lines[m_line];
        return {m_files[static_cast<std::size_t>(line.file)].path, std::move(text), line.number};
    }
    [[noreturn]] void fail(std::string text) const { throw here(std::move(text)); }
    void warn(std::string text) { m_warnings.push_back(here(std::move(text))); }

    void readLine() {
        std::vector<std::string> parts = SplitLine(m_lines[m_line].text);
        // The builder walks the pieces the line had at first: a piece it
        // inserts (the rest of "NAME=value") pushes the last one out.
        const std::size_t count = parts.size();
        // A // comment ends with its line, while m_inComment lasts until a closing mark, over
        // lines and included files.
        m_comment = false;
        for (std::size_t i = 0; i < count && !m_comment; ++i) readPart(parts, i);
        if (m_comment || m_inComment) return;
        // What the insertion pushed past the count was never read. In `uint8_t A=5 6` the three
        // pieces become four, the loop reads up to 5, and 6 is left here and reported.
        for (std::size_t i = count; i < parts.size(); ++i) {
            const std::string left = Stripped(parts[i]);
            if (!left.empty() && !left.starts_with("//") && !left.starts_with("/*"))
                warn("'" + left + "' is left out, as the builder leaves out the line's last word after a label " +
                     "written NAME=value: put spaces around '='");
        }
    }

    // Acts on one piece, and the order of the tests matters: an open comment swallows everything,
    // and keywords are told apart before names, so a keyword can be neither a label nor a
    // namespace's name. The piece is a copy, because readName may insert into parts and a
    // reference into it would then dangle.
    void readPart(std::vector<std::string>& parts, std::size_t i) {
        std::string part = Stripped(parts[i]);
        if (m_inComment) {
            readInComment(part);
            return;
        }
        if (part.starts_with("//")) {
            m_comment = true;
            return;
        }
        if (part.starts_with("/*")) {
            if (const std::size_t end = part.find("*/", 2); end != std::string::npos)
                leftAfterComment(part.substr(end + 2));
            else
                openComment();
            return;
        }
        if (part == "=" || part == "const" || part == "PROGMEM" || part == "datasection") return;
        if (const std::optional<Type> type = TypeOf(part)) {
            // The type holds until the next type word, over line ends and included files alike.
            m_type = *type;
            return;
        }
        if (part == "include") {
            m_include = true;
            return;
        }
        if (part == "savesection") {
            // Marks a position only; later bytes go on in the same vector, and run() cuts it here.
            // A second savesection moves the cut.
            m_saveStart = m_bytes.size();
            return;
        }
        if (part == "namespace") {
            m_namespace = true;
            return;
        }
        if (m_namespace) {
            m_namespace = false;
            m_header.push_back("namespace " + part + "\n{");
            m_indent += "  ";
            // The warning is made now, while its place is at hand. The matching namespace_end
            // drops it, and finish() reports those that are left.
            m_openNamespaces.push_back(here("namespace " + part + " has no namespace_end: fxdata.h leaves it open"));
            return;
        }
        if (part == "namespace_end") {
            // The guards are for a namespace_end with nothing open, where the indent is already
            // empty.
            if (m_indent.size() >= 2) m_indent.resize(m_indent.size() - 2);
            if (!m_openNamespaces.empty()) m_openNamespaces.pop_back();
            m_header.push_back("}\n");
            return;
        }
        if (part.empty()) return;
        if (part.starts_with('\'') || part.starts_with('"')) {
            // The text runs to the last quote of the same kind, so such quotes inside it are kept.
            const std::size_t close = part.rfind(part.front());
            readString(close == 0 ? std::string() : part.substr(1, close - 1));
            return;
        }
        if (IsDigit(part.front()) || (part.size() > 1 && part.front() == '-' && IsDigit(part[1]))) {
            readValue(part);
            return;
        }
        if (IsAlpha(part.front())) {
            readName(parts, i, part);
            return;
        }
        if (!part.empty()) fail("cannot read '" + part + "'");
    }

    // Clears what an earlier comment left behind. The place is stored with no words, and finish()
    // adds them through At() if the comment stays open.
    void openComment() {
        m_inComment = true;
        m_commentStart = here({});
        m_strayEnd.reset();
        m_afterStray = false;
    }

    void readInComment(const std::string& part) {
        const std::size_t end = part.find("*/", 2);
        if (end == std::string::npos) {
            // "*/" that begins a word ends no comment for the builder.
            if (part.find("*/") != std::string::npos && !m_strayEnd)
                m_strayEnd = here({});
            else if (m_strayEnd)
                m_afterStray = true;
            return;
        }
        m_inComment = false;
        leftAfterComment(part.substr(end + 2));
    }

    void leftAfterComment(const std::string& rest) {
        if (!rest.empty()) warn("'" + rest + "' after '*/' is left out, as the builder leaves it out");
    }

    // Runs after the last line. A comment still open is an error if a closing mark was never seen
    // or if words followed the missed one, since those words would be lost; with nothing after it,
    // a warning is enough.
    void finish() {
        if (m_inComment) {
            if (!m_strayEnd) throw At(m_commentStart, "this block comment is never closed");
            if (m_afterStray)
                throw At(m_commentStart, "this block comment is never closed: the '*/' at " + m_strayEnd->where() +
                                             " begins a word, which the builder does not take as the end, so it "
                                             "leaves out the rest of the description; join it to the word before "
                                             "it (text*/)");
            m_warnings.push_back(At(*m_strayEnd,
                                    "this '*/' begins a word, so the builder does not end the comment here; nothing "
                                    "follows it, so nothing is lost"));
        }
        m_warnings.insert(m_warnings.end(), m_openNamespaces.begin(), m_openNamespaces.end());
    }

    void needType() const {
        if (m_type == Type::None) fail("a value before any type (uint8_t, uint16_t, image_t...)");
    }

    void append(std::int64_t value, const std::string& what) {
        needType();
        const int bytes = ValueBytes(m_type);
        if (bytes == 0) return;
        // The range runs from the lowest signed to the highest unsigned value, so one byte takes
        // -128 to 255: -1 is written as FF and 200 as C8, whichever of the two type words was
        // used.
        const std::int64_t low = -(static_cast<std::int64_t>(1) << (8 * bytes - 1));
        const std::int64_t high = (static_cast<std::int64_t>(1) << (8 * bytes)) - 1;
        if (value < low || value > high)
            fail(what + " does not fit in " + std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes"));
        // Highest byte first: 0x1234 in two bytes is written as 12 34.
        for (int b = bytes - 1; b >= 0; --b) m_bytes.push_back(static_cast<std::uint8_t>((value >> (8 * b)) & 0xFF));
    }

    void readValue(const std::string& part) {
        const Number number = ReadNumber(part);
        if (!number.ok) fail("'" + part + "' is not a number");
        if (number.huge) fail(part + " is too large");
        needType();
        if (m_type != Type::Align) {
            append(number.value, part);
            return;
        }
        // Also keeps the division below from meeting a 0, and a negative number from turning into
        // a huge size.
        if (number.value < 1 || number.value > static_cast<std::int64_t>(kFlashBytes))
            fail("align " + part + ": the alignment must be 1 to 16 MB");
        const auto n = static_cast<std::size_t>(number.value);
        // Pads with 0xFF up to the next multiple and adds nothing when already there: 10 bytes
        // under align 8 have 2 over, so 6 are added to make 16.
        if (const std::size_t over = m_bytes.size() % n; over != 0) m_bytes.resize(m_bytes.size() + n - over, 0xFF);
        checkSize();
    }

    void checkSize() const {
        // Exactly 16 MB still passes. The whole vector is counted, save area included.
        if (m_bytes.size() > kFlashBytes) fail("the data passes the flash chip's 16 MB");
    }

    // Either defines a label or writes a value, the number of a draw mode or the offset of a known
    // label. A name is a label when '=' stands in the same piece or begins the next one.
    void readName(std::vector<std::string>& parts, std::size_t i, const std::string& part) {
        for (std::size_t j = 0; j < part.size(); ++j) {
            if (part[j] == '=') {
                // The label is taken at once, which empties m_label, and what follows '=' becomes
                // the next piece. In A=5 that piece is 5, and with m_label empty this call then
                // returns without writing a value.
                addLabel();
                parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(i) + 1, part.substr(j + 1));
                break;
            }
            if (!IsWordChar(part[j])) fail("'" + part + "' is no name: a label is letters, digits and '_'");
            m_label += part[j];
        }
        if (!m_label.empty() && i + 1 < parts.size() && parts[i + 1].starts_with('=')) addLabel();
        if (m_label.empty()) return;
        const std::string name = std::exchange(m_label, {});
        // Draw modes come before labels, so a label that shares such a name is never used as a
        // value.
        if (const std::optional<unsigned> constant = ConstantValue(name)) {
            append(*constant, name);
            return;
        }
        if (const auto it = m_offsets.find(name); it != m_offsets.end()) {
            // An offset is written at the current type's width: a label at 300 fits uint16_t as 01
            // 2C, but fails under uint8_t.
            append(static_cast<std::int64_t>(it->second),
                   "the offset of " + name + " (" + std::to_string(it->second) + ")");
            return;
        }
        // Only picks the clearer message; the build stops either way, as offsets are known only
        // for labels already read.
        if (const std::optional<int> later = definedLater(name))
            fail(name + " is used before it is defined (at line " + std::to_string(*later) + ")");
        fail("Undefined symbol: " + name + " (a label is written NAME = or NAME=)");
    }

    // The line of this file where `name` is defined further on, if it is.
    std::optional<int> definedLater(const std::string& name) const {
        // Looks for the whole word followed by '=' in the plain text of the lines still to come,
        // from the current one on. Looking for ab skips cab = for the letter before it, and abc =
        // because no '=' follows.
        for (std::size_t n = m_line; n < m_lines.size(); ++n) {
            const std::string& text = m_lines[n].text;
            for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
                if (at > 0 && IsWordChar(text[at - 1])) continue;
                std::size_t after = at + name.size();
                while (after < text.size() && IsSpace(text[after])) ++after;
                if (after < text.size() && text[after] == '=') return m_lines[n].number;
            }
        }
        return std::nullopt;
    }

    void addLabel() {
        const std::string name = std::exchange(m_label, {});
        // emplace leaves an existing entry alone, so the first offset stays for values, while the
        // header line below is added each time.
        if (!m_offsets.emplace(name, m_bytes.size()).second)
            warn("label " + name + " is defined again: values take its first offset, and fxdata.h has it twice");
        m_lastLabel = name;
        m_header.push_back(FxLabelLine(m_indent, name, m_bytes.size()));
        m_header.back().pop_back();  // the line's '\n': the header's lines are joined with one
    }

    void readString(const std::string& text) {
        // Comes before needType(), so an include may stand ahead of any type word. The flag is
        // cleared first, and the next string is data again.
        if (m_include) {
            m_include = false;
            include(text);
            return;
        }
        needType();
        switch (m_type) {
            case Type::Int8:
            case Type::String: {
                FxBytes bytes;
                if (const std::string error = DecodeText(text, bytes); !error.empty()) fail(error);
                if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                    warn(
                        "the string's bytes past ASCII are written as the builder writes them: each one taken as a "
                        "Latin-1 character, in UTF-8 (an accented letter becomes 4 bytes)");
                m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
                // Only String ends in a zero byte: "abc" takes 4 bytes as String and 3 as uint8_t.
                if (m_type == Type::String) m_bytes.push_back(0);
                break;
            }
            case Type::Image:
                image(text);
                break;
            case Type::Raw: {
                const FileContent content = readFile(text);
                m_bytes.insert(m_bytes.end(), content.bytes->begin(), content.bytes->end());
                break;
            }
            default:
                fail("a string where the type takes a number");
        }
        checkSize();
    }

    // The file a name in the description leads to, from the description's
    // folder; one in another letter case when only that is there.
    std::string resolve(const std::string& name) {
        const FxPath found = FindFxPath(m_folder, name);
        if (found.path.empty()) fail(name + ": no such file");
        // Cuts the folder off the found path for the message, so it counts on FindFxPath giving a
        // path that begins with m_folder.
        if (found.otherCase)
            warn(name + " is found as " + found.path.substr(m_folder.size()) +
                 " (spelt otherwise on disk): the builder finds it only on Windows, where names ignore the case and "
                 "'\\' "
                 "parts folders");
        return found.path;
    }

    FileContent readFile(const std::string& name) {
        const std::string path = resolve(name);
        FileContent content = ReadRegularFile(path, {.maxBytes = kMaxFileBytes});
        // The failure names the file as the description spells it, and here() adds the line that
        // asked for it.
        if (!content.ok()) fail(name + ": " + content.bytes.failure().reason);
        return content;
    }

    void include(const std::string& name) {
        const FileContent content = readFile(name);
        // Climbs from the current file to the description, comparing file ids and not names, so a
        // cycle through a link is found too. Only files still open above this one count: the same
        // file may be included twice, one after the other.
        for (int file = m_lines[m_line].file; file >= 0; file = m_files[static_cast<std::size_t>(file)].parent)
            if (m_files[static_cast<std::size_t>(file)].id == content.id) fail(name + " includes itself");
        const int index = static_cast<int>(m_files.size());
        // Names in an included file are also taken from the description's folder, not from that
        // file's own.
        m_files.push_back({m_folder + name, content.id, m_lines[m_line].file});
        std::vector<SourceLine> lines;
        int number = 0;
        for (std::string& text : LinesOf(*content.bytes)) lines.push_back({std::move(text), index, ++number});
        // The new lines go right after the current one, whose remaining pieces are read first. The
        // insert may move the stored lines, but readLine works on its own pieces and is not
        // disturbed.
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(m_line) + 1,
                       std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    }

    void image(const std::string& name) {
        if (m_lastLabel.empty()) fail("an image needs a label before it: its size constants are named after it");
        const std::string path = resolve(name);
        // Read as the builder's image library reads them.
        const DecodeResult decoded = DecodePictureFile(path, {}, nullptr, PixelReading::Pillow);
        if (!decoded) fail(name + ": " + ShownReason(decoded.failure()));
        if (decoded->isTooLarge()) fail(name + ": " + TooLargeText(decoded->size));
        const Picture& picture = decoded->picture;
        // The file's name may state the frame size and the spacing, which is a border around the
        // frames as well as the gap between them. A side not stated is the whole picture less that
        // border, and gives one frame that way.
        const FxNamedGrid named = FxGridOfName(name);
        const int spacing = named.spacing;
        const int width = named.width > 0 ? named.width : picture.width - 2 * spacing;
        const int height = named.height > 0 ? named.height : picture.height - 2 * spacing;
        // Counts whole frames, each with the gap after it, once the first border is off: a picture
        // 52 wide with frames of 16 and spacing 1 gives 51 / 17 = 3. What is left over at the edge
        // is ignored.
        const int across = named.width > 0 ? (picture.width - spacing) / (width + spacing) : 1;
        const int down = named.height > 0 ? (picture.height - spacing) / (height + spacing) : 1;
        if (width < 1 || height < 1 || across < 1 || down < 1 || picture.width < spacing || picture.height < spacing)
            fail(name + ": no whole " + std::to_string(width) + "x" + std::to_string(height) + " frame in the " +
                 std::to_string(picture.width) + "x" + std::to_string(picture.height) + " picture");
        // One pixel that is not fully opaque, anywhere in the picture, makes the whole image
        // masked, even if its alpha is above the 64 that counts as opaque below.
        const bool masked = std::any_of(picture.pixels.begin(), picture.pixels.end(),
                                        [](std::uint32_t argb) { return (argb >> 24) < 0xFF; });
        const int frames = across * down;
        const FxSizeNames names = FxSizeNamesOf(m_lastLabel);
        if (frames > 255 && names != FxSizeNames::Camel)
            fail(name + ": " + std::to_string(frames) + " frames, past the uint8_t the builder counts them in for " +
                 m_lastLabel + " (a name without '_' and lower-case letters gets a uint16_t)");
        // The builder's pixel rules: lit when green is above 64, opaque when alpha is.
        const Bytes bytes = FxImageBytesOf(width, height, frames, masked, [&](int frame, int x, int y) {
            // Frames are numbered along each row, then down. With 3 across, 16x16 frames and
            // spacing 1, frame 4 is in column 1 of row 1, and its corner is at 1 + 17 = 18 both
            // ways.
            const int left = spacing + (frame % across) * (width + spacing);
            const int top = spacing + (frame / across) * (height + spacing);
            const std::uint32_t argb = picture.at(left + x, top + y);
            return FxPixel{((argb >> 8) & 0xFF) > 64, (argb >> 24) > 64};
        });
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        std::string constants = FxSizeConstants(m_indent, m_lastLabel, width, height, frames, names);
        // One header line each, the blank line after them included.
        constants.pop_back();
        for (const std::string& line : LinesOf(constants)) m_header.push_back(line);
        m_header.push_back({});
    }

    std::string m_folder;  // the description's, ending in '/': every name is taken from it
    std::vector<SourceFile> m_files;
    std::vector<SourceLine> m_lines;  // included files' lines follow the line that includes them
    std::size_t m_line = 0;

    // Data and save area in one run; its size is the offset the next label gets.
    FxBytes m_bytes;
    std::optional<std::size_t> m_saveStart;
    // Entries lack their last '\n', which run() adds; an entry may itself hold a line break, as a
    // namespace's does.
    std::vector<std::string> m_header;
    // Two spaces for each open namespace, put before label and size lines.
    std::string m_indent;
    std::unordered_map<std::string, std::size_t> m_offsets;
    std::string m_label;      // the name being read
    std::string m_lastLabel;  // names an image's size constants
    Type m_type = Type::None;
    // Set by the word include; the next string is then a file's name.
    bool m_include = false;
    bool m_namespace = false;
    std::vector<Failure> m_openNamespaces;  // the warning for each, should it stay open
    bool m_comment = false;                 // the rest of the line is a comment
    bool m_inComment = false;
    Failure m_commentStart;             // its place
    std::optional<Failure> m_strayEnd;  // the place of a "*/" the builder takes as comment text
    bool m_afterStray = false;          // words followed it
    std::vector<Failure> m_warnings;
};

}  // namespace

// Finds a part WxH between underscores in the file's name, and a spacing in the part after it:
// gfx/hero_16x24_1.png splits into hero, 16x24 and 1, and gives 16, 24 and spacing 1. A name
// without such a part gives the default grid, which image() takes as a single frame when its sides
// are 0.
FxNamedGrid FxGridOfName(const std::string& path) {
    // With no slash, npos + 1 wraps to 0 and the whole path is kept.
    std::string stem = path.substr(path.find_last_of('/') + 1);
    // As Python's splitext: leading dots begin no extension.
    const std::size_t firstName = stem.find_first_not_of('.');
    if (const std::size_t dot = stem.rfind('.');
        dot != std::string::npos && firstName != std::string::npos && dot > firstName)
        stem.resize(dot);
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = stem.find('_', start);
        parts.push_back(stem.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const auto isNumber = [](const std::string& text) {
        // At most 8 digits, so std::stoi cannot overflow and the sums in image() stay within an
        // int.
        return !text.empty() && text.size() < 9 && std::all_of(text.begin(), text.end(), IsDigit);
    };
    // Goes from the last part to the first, so the rightmost size wins, and leaves out part 0: a
    // file named just 16x16.png states no frame size.
    for (std::size_t i = parts.size() - 1; i > 0; --i) {
        std::vector<std::string> sides;
        for (std::size_t start = 0;;) {
            const std::size_t end = parts[i].find('x', start);
            // Empty sides are dropped before the count, so 16xx24 still has two sides, while 16x
            // has one and is passed over.
            if (const std::string side = parts[i].substr(start, end - start); !side.empty()) sides.push_back(side);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (sides.size() != 2 || !isNumber(sides[0]) || !isNumber(sides[1])) continue;
        FxNamedGrid grid{std::stoi(sides[0]), std::stoi(sides[1]), 0};
        if (i + 1 < parts.size() && isNumber(parts[i + 1])) grid.spacing = std::stoi(parts[i + 1]);
        return grid;
    }
    return {};
}

FxBuild BuildFxDescription(const std::string& path) {
    try {
        Builder builder(path);
        // The inner try keeps the Builder alive, so the warnings gathered before the error can go
        // back with it. The outer one catches a description that could not be read, when there is
        // no Builder and no warning yet.
        try {
            return builder.run();
        } catch (const Failure& stop) {
            return {stop, builder.takeWarnings()};
        }
    } catch (const Failure& stop) {
        return {stop, {}};
    }
}

}  // namespace dw
