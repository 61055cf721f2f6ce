#include "codec/SheetParser.h"

#include <algorithm>
#include <string_view>

#include "bitmap/Text.h"
#include "codec/Compression.h"
#include "codec/Rotation.h"

namespace dw {

namespace {

constexpr const char* kBadStream = "Error: compressed data ends early or runs past the picture";
constexpr const char* kMixedStreams = "Error: compressed frames of different sizes";
constexpr const char* kFrameComment = "// frame";

struct Uncommented {
    std::string text;
    std::size_t frameComments = 0;
};

// Drops every "//" comment; a line that held only a comment goes whole, so
// the table keeps one line per row of values.
Uncommented WithoutComments(const std::string& code) {
    Uncommented out;
    std::string_view rest(code);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t comment = line.find("//");
        if (comment == std::string_view::npos) {
            out.text.append(line);
            if (end != std::string_view::npos) out.text += '\n';
            continue;
        }
        if (line.substr(comment).starts_with(kFrameComment)) ++out.frameComments;
        std::string_view kept = line.substr(0, comment);
        const bool onlyComment = kept.find_first_not_of(" \t\r") == std::string_view::npos;
        if (onlyComment) continue;
        out.text.append(kept);
        if (end != std::string_view::npos) out.text += '\n';
    }
    return out;
}

// The table of the first array, as ParseCode finds it; empty when there is none.
std::string_view TableOf(std::string_view text) {
    const std::size_t brackets = text.find("[]");
    if (brackets == std::string_view::npos) return {};
    const std::size_t brace = text.find('{', brackets + 2);
    if (brace == std::string_view::npos) return {};
    const std::size_t closing = text.find("};", brace + 1);
    if (closing == std::string_view::npos) return {};
    std::string_view table = text.substr(brace + 1, closing - brace - 1);
    const auto blankOrComma = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; };
    while (!table.empty() && blankOrComma(table.front())) table.remove_prefix(1);
    while (!table.empty() && blankOrComma(table.back())) table.remove_suffix(1);
    return table;
}

// "wrap lines" wrote a line break somewhere between the brackets and the
// end of the table, even when all the values fit on one line.
bool Wrapped(std::string_view text) {
    const std::size_t brackets = text.find("[]");
    if (brackets == std::string_view::npos) return false;
    const std::size_t closing = text.find("};", brackets);
    return text.substr(brackets, closing == std::string_view::npos ? std::string_view::npos : closing - brackets)
               .find('\n') != std::string_view::npos;
}

// The text after the first array's "};" (where an external mask follows).
std::string AfterFirstArray(const std::string& text) {
    const std::size_t brackets = text.find("[]");
    if (brackets == std::string::npos) return {};
    const std::size_t brace = text.find('{', brackets + 2);
    if (brace == std::string::npos) return {};
    const std::size_t closing = text.find("};", brace + 1);
    return closing == std::string::npos ? std::string() : text.substr(closing + 2);
}

bool StartsWithByteValue(std::string_view table) {
    const std::size_t first = table.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return false;
    const char c = table[first];
    return c == 'b' || c == 'B' || (c == '0' && first + 1 < table.size() && (table[first + 1] | 0x20) == 'x');
}

// Pages without a size header: a line of values is one page, W values long.
std::optional<PictureSize> GuessPages(std::string_view table, std::size_t frames, bool plus) {
    if (table.find('\n') == std::string_view::npos || !StartsWithByteValue(table)) return std::nullopt;
    std::string_view firstLine = table.substr(0, table.find('\n'));
    while (!firstLine.empty() && (firstLine.back() == ',' || firstLine.back() == ' ' || firstLine.back() == '\r'))
        firstLine.remove_suffix(1);
    const auto values = static_cast<std::size_t>(std::count(firstLine.begin(), firstLine.end(), ',')) + 1;
    const auto lines = static_cast<std::size_t>(std::count(table.begin(), table.end(), '\n')) + 1;
    const std::size_t width = plus ? values / 2 : values;
    const std::size_t height = 8 * (lines / std::max<std::size_t>(frames, 1));
    // Out of range sizes are left to ParseCode's own shape checks.
    if (width < 1 || width > 255 || height < 1 || height > 255) return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::span<const std::uint8_t> DataOf(const Record& record) {
    return {reinterpret_cast<const std::uint8_t*>(record.data()) + 2, record.size() - 2};
}

Bytes Slice(std::span<const std::uint8_t> data, std::size_t from, std::size_t count) {
    Bytes out(count, 0);
    for (std::size_t i = 0; i < count && from + i < data.size(); ++i) out[i] = data[from + i];
    return out;
}

SheetParseResult Failed(const ParseResult& parsed) {
    SheetParseResult result;
    result.options = parsed.options;
    result.message = parsed.message;
    result.k = parsed.k;
    return result;
}

SheetParseResult Failed(const char* message, std::optional<CodeOptions> options) {
    SheetParseResult result;
    result.options = options;
    result.message = message;
    return result;
}

// Every stream of a compressed array, one after another.
std::optional<std::vector<DecompressedPages>> Streams(std::span<const std::uint8_t> data) {
    std::vector<DecompressedPages> streams;
    std::size_t at = 0;
    while (at < data.size()) {
        std::optional<DecompressedPages> stream = DecompressPages(data.subspan(at));
        if (!stream) return std::nullopt;
        if (!streams.empty() && (stream->width != streams[0].width || stream->height != streams[0].height))
            return std::nullopt;
        at += stream->used;
        streams.push_back(std::move(*stream));
    }
    if (streams.empty()) return std::nullopt;
    return streams;
}

// Compressed frames written as arrays of their own: the arrays before the
// table of their addresses ("NAME_frames[] = {NAME_0, ...};") and the text
// after it; nullopt when the code holds no such table.
struct FrameArrays {
    std::string arrays;
    std::string after;
};
std::optional<FrameArrays> BeforeAddressTable(const std::string& text) {
    const std::size_t table = text.find("_frames[]");
    if (table == std::string::npos) return std::nullopt;
    const std::size_t lineStart = text.rfind('\n', table);
    const std::size_t end = text.find("};", table);
    return FrameArrays{text.substr(0, lineStart == std::string::npos ? 0 : lineStart + 1),
                       end == std::string::npos ? std::string() : text.substr(end + 2)};
}

// Every stream of every array of the text, in order, all of one size.
std::optional<std::vector<DecompressedPages>> StreamsOfArrays(const std::string& text, const PictureSize& any) {
    std::vector<DecompressedPages> all;
    for (std::string rest = text; rest.find("[]") != std::string::npos; rest = AfterFirstArray(rest)) {
        const ParseResult array = ParseCode(rest, any);
        if (!array.ok) return std::nullopt;
        std::optional<std::vector<DecompressedPages>> streams = Streams(DataOf(array.record));
        if (!streams ||
            (!all.empty() && ((*streams)[0].width != all[0].width || (*streams)[0].height != all[0].height)))
            return std::nullopt;
        all.insert(all.end(), streams->begin(), streams->end());
    }
    if (all.empty()) return std::nullopt;
    return all;
}

SheetParseResult ParseRecordFormat(const std::string& code, const OutputSettings& output,
                                   std::optional<PictureSize> size) {
    const bool turned = LayoutOf(output.format).turned;
    if (turned && size) size = PictureSize{size->height, size->width};
    const ParseResult parsed = ParseCode(code, size);
    if (!parsed.ok) return Failed(parsed);
    Bitmap picture = BitmapOf(turned ? RotateRecord(parsed.record, kToNatural) : parsed.record);
    SheetParseResult result;
    if (output.invert)
        picture = Inverted(picture);
    else if (!turned && RecordOf(picture) != parsed.record)
        result.typedRecord = parsed.record;
    result.ok = true;
    result.frames.push_back({std::move(picture), std::nullopt, 0});
    result.options = parsed.options;
    result.message = parsed.message;
    return result;
}

SheetParseResult ParseCompressed(const Uncommented& code, const OutputSettings& output, const LayoutSwitches& layout,
                                 bool blackIsOne) {
    const PictureSize any{1, 1};  // the streams hold their own size
    const std::optional<FrameArrays> frameArrays = BeforeAddressTable(code.text);
    const std::string imageText = frameArrays ? frameArrays->arrays : code.text;
    const ParseResult parsed = ParseCode(imageText, any);
    if (!parsed.ok) return Failed(parsed);
    std::optional<CodeOptions> options = parsed.options;
    if (options) {
        options->size = false;
        options->wrap = Wrapped(code.text);
    }
    const std::optional<std::vector<DecompressedPages>> images =
        frameArrays ? StreamsOfArrays(imageText, any) : Streams(DataOf(parsed.record));
    if (!images) return Failed(kBadStream, options);

    std::optional<std::vector<DecompressedPages>> masks;
    if (output.mask != MaskMode::None) {
        std::string maskText = frameArrays ? frameArrays->after : AfterFirstArray(code.text);
        if (frameArrays)
            if (const std::optional<FrameArrays> maskArrays = BeforeAddressTable(maskText))
                maskText = maskArrays->arrays;
        const ParseResult maskArray = ParseCode(maskText, any);
        if (maskArray.ok) {
            masks = frameArrays ? StreamsOfArrays(maskText, any) : Streams(DataOf(maskArray.record));
            if (!masks || masks->size() != images->size() || (*masks)[0].width != (*images)[0].width ||
                (*masks)[0].height != (*images)[0].height)
                return Failed(kMixedStreams, options);
        }
    }

    SheetParseResult result;
    const int w = (*images)[0].width;
    const int h = (*images)[0].height;
    if (w > 255 || h > 255) return Failed(kBadStream, options);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < images->size(); ++i) {
        Frame frame{FrameFromBytes((*images)[i].pages, w, h, layout, blackIsOne), std::nullopt, 0};
        if (masks) frame.mask = FrameFromBytes((*masks)[i].pages, w, h, layout, true);
        bytes += (*images)[i].used;
        result.frames.push_back(std::move(frame));
    }
    result.ok = true;
    result.options = options;
    result.message = SizeSummary(w, h, static_cast<int>(bytes));
    return result;
}

}  // namespace

SheetParseResult ParseSheet(const std::string& code, const OutputSettings& output, std::optional<PictureSize> size) {
    if (LayoutOf(output.format).writesRecord) return ParseRecordFormat(code, output, size);

    const OutputLayout& format = LayoutOf(output.format);
    const LayoutSwitches layout = SwitchesOf(output.format, output.custom);
    const bool blackIsOne = BlackIsOne(layout, output.invert);
    const Uncommented uncommented = WithoutComments(code);
    if (format.sprites && output.compress) return ParseCompressed(uncommented, output, layout, blackIsOne);

    const std::size_t frameCount = std::max<std::size_t>(uncommented.frameComments, 1);
    const bool plusAsked = format.sprites && output.mask == MaskMode::Plus;
    const std::string_view table = TableOf(uncommented.text);
    if (!size && layout.axis == ByteAxis::Column) size = GuessPages(table, frameCount, plusAsked);
    const ParseResult parsed = ParseCode(uncommented.text, size);
    if (!parsed.ok) return Failed(parsed);

    const int w = RecordWidth(parsed.record);
    const int h = RecordHeight(parsed.record);
    const std::span<const std::uint8_t> data = DataOf(parsed.record);
    const std::size_t frameBytes = FrameByteCount(w, h, layout.axis);
    const bool hasHeader = parsed.options && parsed.options->size;
    // Without a header the table's shape cannot tell a plus mask from frames.
    const bool plus = plusAsked || (format.sprites && output.mask == MaskMode::Auto && hasHeader &&
                                    data.size() == 2 * frameCount * frameBytes);
    const std::size_t step = plus ? 2 * frameBytes : frameBytes;
    const std::size_t frames = std::max<std::size_t>((data.size() + step - 1) / step, 1);

    Bytes externalMask;
    bool external = false;
    if (format.sprites && output.mask == MaskMode::External) {
        const ParseResult maskArray =
            ParseCode(WithoutComments(AfterFirstArray(uncommented.text)).text, PictureSize{w, h});
        if (maskArray.ok) {
            external = true;
            const std::span<const std::uint8_t> maskData = DataOf(maskArray.record);
            externalMask.assign(maskData.begin(), maskData.end());
        }
    }

    SheetParseResult result;
    for (std::size_t f = 0; f < frames; ++f) {
        Bytes image = Slice(data, f * step, step);
        Bytes mask;
        if (plus) {
            Bytes pairs = std::move(image);
            image.assign(frameBytes, 0);
            mask.assign(frameBytes, 0);
            for (std::size_t i = 0; i < frameBytes; ++i) {
                image[i] = pairs[2 * i];
                mask[i] = pairs[2 * i + 1];
            }
        } else if (external) {
            mask = Slice(externalMask, f * frameBytes, frameBytes);
        }
        Frame frame{FrameFromBytes(image, w, h, layout, blackIsOne), std::nullopt, 0};
        if (plus || external) frame.mask = FrameFromBytes(mask, w, h, layout, true);
        result.frames.push_back(std::move(frame));
    }
    result.ok = true;
    result.options = parsed.options;
    if (result.options) result.options->wrap = Wrapped(uncommented.text);
    result.message = parsed.message;
    return result;
}

}  // namespace dw
