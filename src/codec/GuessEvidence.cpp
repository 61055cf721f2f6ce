/*
 * Collects clues about which layout wrote a table, from three sources: the bits a layout leaves
 * unused, the source text around the table, and the shape of the decoded pictures. The results
 * come in pairs: a per-frame pattern of used bits is repeated over the data to tally padding, and
 * art lifted from comments is compared with a reading's 1 bits. Sizes found in calls and in
 * comments go through one digit reader, so both obey the same limits. Nothing is kept between
 * calls, and the art is returned as views into the caller's text, which must outlive them.
 */
#include "codec/GuessEvidence.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <optional>
#include <string>

#include "codec/Record.h"
#include "codec/Rotation.h"

namespace dw {

// Finds the used bits by encoding a picture with every pixel set: whatever still comes out 0 is
// padding. A row of 5 pixels stored high bit first gives 0xF8, leaving three padding bits.
Bytes UsedBits(PictureSize frame, OutputFormat format, bool plusMask) {
    Bitmap filled(frame.width, frame.height);
    for (int y = 0; y < filled.height(); ++y)
        for (int x = 0; x < filled.width(); ++x) filled.setPixel(x, y);
    const OutputLayout& layout = LayoutOf(format);
    Bytes used;
    if (layout.writesRecord) {
        const Record record = layout.turned ? RotateRecord(RecordOf(filled), kToArduboy) : RecordOf(filled);
        // The record's two leading bytes are dropped so that index 0 is the first pixel byte,
        // matching data passed on without its size header.
        used.assign(record.begin() + 2, record.end());
    } else {
        used = FrameBytes(filled, layout.switches, true);
    }
    if (!plusMask) return used;
    Bytes pairs;
    // Image and mask bytes cover the same pixels, so each pattern byte is doubled: a, b becomes a,
    // a, b, b.
    for (const std::uint8_t byte : used) pairs.insert(pairs.end(), {byte, byte});
    return pairs;
}

// Adds to `count` without resetting it, so several rows of a table can be summed. Each call starts
// at a frame's first byte. With a pattern byte 0xF8 and a data byte 0x89, bits grows by 3, set by
// 1, pixels by 5 and pixelsSet by 2.
void CountPadding(std::span<const std::uint8_t> data, const Bytes& used, PaddingCount& count) {
    // An empty pattern would make the modulo below divide by zero.
    if (used.empty()) return;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t pixels = used[i % used.size()];
        const auto unused = static_cast<std::uint8_t>(~pixels);
        count.bits += static_cast<std::size_t>(std::popcount(unused));
        count.set += static_cast<std::size_t>(std::popcount(static_cast<std::uint8_t>(data[i] & unused)));
        count.pixels += static_cast<std::size_t>(std::popcount(pixels));
        count.pixelsSet += static_cast<std::size_t>(std::popcount(static_cast<std::uint8_t>(data[i] & pixels)));
    }
}

bool NamesTheLibrary(std::string_view code, const OutputLayout& layout) {
    for (const std::string_view mark : layout.codeMarks)
        for (std::size_t at = code.find(mark); at != std::string_view::npos; at = code.find(mark, at + 1)) {
            // A mark at the very start of the text counts as having a blank before it. Only the
            // character before is tested, so a mark may be followed by anything.
            const char before = at > 0 ? code[at - 1] : ' ';
            if (std::isalnum(static_cast<unsigned char>(before)) == 0 && before != '_' && before != '.') return true;
        }
    return false;
}

namespace {

// The number written at `at` on, as long as it goes (at most three digits).
std::optional<int> SideAt(std::string_view text, std::size_t& at) {
    // `at` moves past the whole run of digits even when the number is refused, which lets callers
    // skip it: "2048" gives no side but advances by four.
    const std::size_t from = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) ++at;
    // The limit of three digits also keeps std::stoi from overflowing.
    if (at == from || at - from > 3) return std::nullopt;
    const int side = std::stoi(std::string(text.substr(from, at - from)));
    return side >= 1 && side <= kLargestBitmapSide ? std::optional<int>(side) : std::nullopt;
}

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// An argument that is only a side, blanks around it.
std::optional<int> SideOf(std::string_view argument) {
    const std::size_t first = argument.find_first_not_of(" \t\r\n");
    const std::size_t last = argument.find_last_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view digits = argument.substr(first, last - first + 1);
    std::size_t end = 0;
    const std::optional<int> side = SideAt(digits, end);
    // Digits must fill the whole argument: " 16 " is a side, "16u" and "w" are not.
    return end == digits.size() ? side : std::nullopt;
}

// The comments of `text`: what follows each "//" to the end of its line and
// what lies between "/*" and "*/".
std::vector<std::string_view> CommentsOf(std::string_view text) {
    std::vector<std::string_view> comments;
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '/' || (text[at + 1] != '/' && text[at + 1] != '*')) continue;
        const bool line = text[at + 1] == '/';
        const std::size_t end = line ? text.find('\n', at) : text.find("*/", at + 2);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        comments.push_back(text.substr(at + 2, stop - at - 2));
        // Resuming at the end keeps comment marks inside a comment from opening another.
        at = stop;
    }
    return comments;
}

}  // namespace

std::vector<PictureSize> CallSizes(std::string_view code, const CodeArray& array) {
    std::vector<PictureSize> sizes;
    // An empty name would match at every position.
    if (array.name.empty()) return sizes;
    // Starting at the table's end leaves the declaration itself out.
    for (std::size_t at = code.find(array.name, array.close); at != std::string_view::npos;
         at = code.find(array.name, at + 1)) {
        const std::size_t end = at + array.name.size();
        // The match must be a whole identifier, so "ship" is not found in "ship_mask".
        if ((at > 0 && IsNameCharacter(code[at - 1])) || (end < code.size() && IsNameCharacter(code[end]))) continue;
        // The call's arguments: back to its '(' and on to its ')', in one statement.
        const std::size_t open = code.find_last_of("(;{}", at);
        const std::size_t close = code.find_first_of(");{}", end);
        if (open == std::string_view::npos || code[open] != '(' || close == std::string_view::npos ||
            code[close] != ')')
            continue;
        std::vector<std::string_view> arguments;
        std::size_t from = open + 1;
        std::size_t self = 0;
        for (std::size_t i = from; i <= close; ++i) {
            if (i != close && code[i] != ',') continue;
            // Remembers which argument holds the array, since the sizes are looked up relative to
            // it.
            if (from <= at && at < i) self = arguments.size();
            arguments.push_back(code.substr(from, i - from));
            from = i + 1;
        }
        const auto pairAt = [&](std::size_t first) {
            if (first + 1 >= arguments.size()) return;
            const std::optional<int> w = SideOf(arguments[first]);
            const std::optional<int> h = SideOf(arguments[first + 1]);
            if (w && h) sizes.push_back({*w, *h});
        };
        // In drawBitmap(0, 0, ship, 16, 8, 1) the array is argument 2: arguments 3 and 4 give
        // 16x8, while 0, 0 fails as a side. In drawXBM(0, 0, 16, 8, ship) nothing follows the
        // array and the two before it give 16x8. Both places are tried, so one call can yield two
        // sizes.
        pairAt(self + 1);
        if (self >= 2) pairAt(self - 2);
    }
    return sizes;
}

std::vector<PictureSize> CommentSizes(std::string_view code, const CodeArray& array) {
    // From the end of the statement before the declaration to the table's end.
    const std::size_t open = std::min(array.open, code.size());
    const std::size_t before = code.substr(0, open).find_last_of(";}");
    const std::size_t from = before == std::string_view::npos ? 0 : before + 1;
    const std::size_t to = std::min(array.close, code.size());
    std::vector<PictureSize> sizes;
    for (const std::string_view comment : CommentsOf(code.substr(from, to - from)))
        for (std::size_t at = 0; at < comment.size(); ++at) {
            // A number inside a name or a longer number is no start: in "7x7 x2" the final 2 is
            // passed over.
            if (std::isdigit(static_cast<unsigned char>(comment[at])) == 0 ||
                (at > 0 && IsNameCharacter(comment[at - 1])))
                continue;
            std::size_t end = at;
            const std::optional<int> w = SideAt(comment, end);
            std::size_t next = end;
            while (next < comment.size() && comment[next] == ' ') ++next;
            // "0x10" stops here, as 0 is no side, and its 10 is then skipped because an x precedes
            // it.
            if (!w || next >= comment.size() || (comment[next] != 'x' && comment[next] != 'X')) {
                at = end;
                continue;
            }
            ++next;
            while (next < comment.size() && comment[next] == ' ') ++next;
            const std::optional<int> h = SideAt(comment, next);
            // "16x16px" or "16x16," but not "16x16a".
            if (h && (next >= comment.size() || !IsNameCharacter(comment[next]) || comment.substr(next, 2) == "px")) {
                const PictureSize size{*w, *h};
                if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
            }
            at = next;
        }
    return sizes;
}

double UprightSymmetry(const std::vector<Bitmap>& ones) {
    double ink = 0;
    double leftRight = 0;
    double topBottom = 0;
    for (const Bitmap& frame : ones) {
        int left = frame.width();
        // These starting values make an empty box, so a frame without ink skips the second pass.
        int right = -1;
        int top = frame.height();
        int bottom = -1;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (frame.pixel(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                if (!frame.pixel(x, y)) continue;
                // Mirroring is about the box's middle, not the frame's. A T of three pixels over
                // one centred pixel has 4 of ink, 4 matched left to right and 2 top to bottom,
                // giving (4 - 2) / 4 = 0.5.
                ink += 1;
                leftRight += frame.pixel(left + right - x, y) ? 1 : 0;
                topBottom += frame.pixel(x, top + bottom - y) ? 1 : 0;
            }
    }
    return ink > 0 ? (leftRight - topBottom) / ink : 0;
}

std::vector<std::string_view> CommentArt(std::string_view code, const CodeArray& array) {
    std::vector<std::string_view> art;
    std::size_t drawing = 0;
    const std::vector<CodeValue>& values = array.values;
    for (std::size_t i = 0; i < values.size();) {
        // The rest of the line after this line's last value.
        std::size_t lineEnd = code.find_first_of("\r\n", values[i].offset);
        // The table's end bounds the last line, so text after it is not taken for art.
        if (lineEnd == std::string_view::npos || lineEnd > array.close) lineEnd = array.close;
        std::size_t last = values[i].offset + values[i].length;
        // Steps over the line's remaining values; its first ++i is what moves the outer loop on.
        for (++i; i < values.size() && values[i].offset < lineEnd; ++i) last = values[i].offset + values[i].length;
        const std::string_view rest = code.substr(last, lineEnd - last);
        const std::size_t slashes = rest.find("//");
        if (slashes == std::string_view::npos) return {};
        std::string_view comment = rest.substr(slashes + 2);
        while (!comment.empty() && comment.back() == ' ') comment.remove_suffix(1);
        // Any other character means the comment is prose, and one such line discards the whole
        // drawing.
        if (comment.find_first_not_of(" .#") != std::string_view::npos) return {};
        if (comment.find('#') != std::string_view::npos) ++drawing;
        // Blank lines are kept as well, because a line's position is its pixel row.
        art.push_back(comment);
    }
    return drawing >= 2 ? art : std::vector<std::string_view>{};
}

bool DrawsTheArt(const std::vector<std::string_view>& art, const std::vector<Bitmap>& ones) {
    std::size_t rows = 0;
    for (const Bitmap& frame : ones) rows += static_cast<std::size_t>(frame.height());
    // Each art line stands for one pixel row, counted through all frames in order.
    if (art.empty() || rows != art.size()) return false;
    // Tries the art with a leading blank first, then without. For 0x44, 0x40 read high bit first,
    // "  #   #   #" less one blank has its marks at x = 1, 5 and 9, just where the 1 bits are.
    for (const std::size_t lead : {std::size_t{1}, std::size_t{0}}) {
        bool same = true;
        std::size_t line = 0;
        for (const Bitmap& frame : ones)
            for (int y = 0; y < frame.height() && same; ++y, ++line) {
                const std::string_view drawn = art[line].substr(std::min(lead, art[line].size()));
                if (lead == 1 && !art[line].empty() && art[line][0] != ' ') same = false;
                // A mark beyond the frame's width has no pixel to match, so it rules the reading
                // out.
                if (drawn.size() > static_cast<std::size_t>(frame.width()) &&
                    drawn.find('#', static_cast<std::size_t>(frame.width())) != std::string_view::npos)
                    same = false;
                for (int x = 0; x < frame.width() && same; ++x) {
                    // Trailing blanks were trimmed from the art, so a column past the line's end
                    // counts as a 0 bit.
                    const bool ink =
                        static_cast<std::size_t>(x) < drawn.size() && drawn[static_cast<std::size_t>(x)] == '#';
                    same = ink == frame.pixel(x, y);
                }
            }
        if (same) return true;
    }
    return false;
}

}  // namespace dw
