#include "codec/Parser.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "bitmap/Bitmap.h"
#include "bitmap/Text.h"
#include "codec/CLiterals.h"
#include "codec/FrameBytes.h"

namespace dw {
namespace {

constexpr const char* kNoComma = "Syntax Error: ',' not found or misplaced";
constexpr const char* kWidthNotPositive = "Error: first dimension (W) must be positive";
constexpr const char* kWidthTooLarge = "Error: first dimension (W) must be 255 or less";
constexpr const char* kHeightMissing = "Error: second dimension (H) is missing";
constexpr const char* kHeightNotPositive = "Error: second dimension (H) must be positive";
constexpr const char* kHeightTooLarge = "Error: second dimension (H) must be 255 or less";
constexpr const char* kUnknownDimensions = "Error: unknown dimensions (WxH)";
constexpr const char* kInvalidValue = "Error, invalid value: ";
constexpr const char* kEmptyValue = "Error, empty value";

TextSelection SelectionOf(const CodeArray& array, int k) {
    if (k <= 0) return {};
    if (static_cast<std::size_t>(k) > array.values.size()) return {array.close, 0};
    const CodeValue& value = array.values[static_cast<std::size_t>(k - 1)];
    // An empty value is shown by the comma after it.
    return {value.offset, value.length == 0 ? 1 : value.length};
}

// The message and value k (from 1) it points at; 0 for the table as a whole.
Failure Refusal(std::string message, const CodeArray& array, std::size_t k) {
    Failure failure{{}, std::move(message)};
    if (k > 0) failure.selection = SelectionOf(array, static_cast<int>(k));
    return failure;
}

// The values [from, to) of an array: one table, or one row of a table of frames.
struct Span {
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t size() const { return to - from; }
};

// How a size header is written: W, H, or each as two values, the high byte
// first (the Arduboy FX images).
struct HeaderShape {
    bool words = false;
    std::size_t values() const { return words ? 4 : 2; }
    // Side 0 (the width) or 1 of a header at `from`; -1 for no side.
    int side(const CodeArray& array, std::size_t from, int which) const {
        if (!words) {
            const CodeValue& value = array.values[from + static_cast<std::size_t>(which)];
            return value.prefixed ? value.byte.value_or(-1) : value.dimension;
        }
        const CodeValue& high = array.values[from + 2 * static_cast<std::size_t>(which)];
        const CodeValue& low = array.values[from + 2 * static_cast<std::size_t>(which) + 1];
        if (high.prefixed || low.prefixed || high.dimension < 0 || low.dimension < 0 || low.dimension > 255) return -1;
        return high.dimension * 256 + low.dimension;
    }
};

// Two hexadecimal values a size the rest fills whole frames of: a header
// some converters write so. Lines of values of one length read as the
// table's shape instead.
bool HasHexHeader(const CodeArray& array, Span span, const TableLines& lines, ByteAxis axis) {
    if (span.size() < 3 || (lines.broken && lines.firstLineValues * lines.lines == span.size())) return false;
    const CodeValue& width = array.values[span.from];
    const CodeValue& height = array.values[span.from + 1];
    if (!width.prefixed || !height.prefixed || width.binary || height.binary || !width.byte || !height.byte)
        return false;
    const int w = *width.byte;
    const int h = *height.byte;
    if (w < 1 || h < 1) return false;
    return (span.size() - 2) % FrameByteCount(w, h, axis) == 0;
}

// A size header is written in decimal, or in hexadecimal when no size is
// given. A table of decimal values has one when its first values are a size
// the rest fills whole frames of.
bool HasHeader(const CodeArray& array, Span span, const TableLines& lines, ByteAxis axis, HeaderShape header, bool row,
               bool hexToo) {
    const std::vector<CodeValue>& values = array.values;
    if (span.size() < header.values()) return false;
    // The rows of a table of frames are frames of hexadecimal values, never sized so.
    if (values[span.from].prefixed) return hexToo && !header.words && !row && HasHexHeader(array, span, lines, axis);
    for (std::size_t i = span.from + 1; i < span.to; ++i)
        if (values[i].prefixed) return !header.words || i >= span.from + header.values();
    const int w = header.side(array, span.from, 0);
    const int h = header.side(array, span.from, 1);
    if (w < 1 || w > kLargestBitmapSide || h < 1 || h > kLargestBitmapSide) return false;
    const std::size_t rest = span.size() - header.values();
    // A header alone is a picture of no bytes, but never a frame of a table.
    return rest == 0 ? !row : rest % FrameByteCount(w, h, axis) == 0;
}

struct Dimensions {
    int width = 0;
    int height = 0;
};

std::optional<Failure> ReadSizeHeader(const CodeArray& array, Span span, Dimensions& dims, HeaderShape header) {
    const std::size_t heightAt = span.from + header.values() / 2;
    dims.width = header.side(array, span.from, 0);
    if (dims.width <= 0) return Refusal(kWidthNotPositive, array, span.from + 1);
    if (dims.width > kLargestBitmapSide) return Refusal(kWidthTooLarge, array, span.from + 1);
    if (array.values[heightAt].prefixed && !array.values[span.from].prefixed)
        return Refusal(kHeightMissing, array, heightAt + 1);
    dims.height = header.side(array, span.from, 1);
    if (dims.height <= 0) return Refusal(kHeightNotPositive, array, heightAt + 1);
    if (dims.height > kLargestBitmapSide) return Refusal(kHeightTooLarge, array, heightAt + 1);
    return std::nullopt;
}

// Without a header the first line gives the width, eight pixels a value, and
// the number of lines gives the height.
std::optional<Failure> ReadTableShape(const CodeArray& array, const TableLines& lines, Dimensions& dims) {
    if (!lines.broken) return Refusal(kUnknownDimensions, array, 0);
    if (lines.firstLineValues > static_cast<std::size_t>(kLargestBitmapSide / 8))
        return Refusal(kWidthTooLarge, array, 0);
    dims.width = static_cast<int>(8 * lines.firstLineValues);
    if (lines.lines > static_cast<std::size_t>(kLargestBitmapSide)) return Refusal(kHeightTooLarge, array, 0);
    dims.height = static_cast<int>(lines.lines);
    return std::nullopt;
}

std::optional<Failure> ReadData(std::string_view code, const CodeArray& array, Span span, Record& record) {
    for (std::size_t i = span.from; i < span.to; ++i) {
        const CodeValue& value = array.values[i];
        if (!value.byte)
            return Refusal(value.length == 0 ? std::string(kEmptyValue)
                                             : kInvalidValue + WithoutBlanks(code.substr(value.offset, value.length)),
                           array, i + 1);
        record += static_cast<char>(*value.byte);
    }
    return std::nullopt;
}

Result<ParsedArray> ReadTable(std::string_view code, const CodeArray& array, Span span, const TableLines& lines,
                              std::optional<PictureSize> size, ByteAxis axis, HeaderShape header) {
    // A single value is a whole table only when the size is given.
    if (span.size() == 0 || (span.size() == 1 && !(size && array.values[span.from].prefixed)))
        return Refusal(kNoComma, array, 0);
    const bool hasHeader = HasHeader(array, span, lines, axis, header, array.rowStarts.size() > 1, !size);

    Dimensions dims;
    if (!hasHeader && size) {
        dims = {size->width, size->height};
    } else if (auto error =
                   hasHeader ? ReadSizeHeader(array, span, dims, header) : ReadTableShape(array, lines, dims)) {
        return *error;
    }

    ParsedArray result;
    result.record += static_cast<char>(dims.width);
    result.record += static_cast<char>(dims.height);
    const Span data{span.from + (hasHeader ? header.values() : 0), span.to};
    result.options.binary = data.from < data.to && array.values[data.from].binary;
    result.options.size = hasHeader;
    result.options.wrap = array.table.broken;

    result.record.reserve(2 + data.size());
    if (std::optional<Failure> error = ReadData(code, array, data, result.record)) return *error;
    result.summary = SizeSummary(dims.width, dims.height, RecordDataBytes(result.record));
    result.shapeGuessed = !hasHeader && !size;
    // Decimal values with a header that fits: they read as data too when a
    // shape is there for them.
    // A hexadecimal header is a choice of the reader: it is told.
    if (hasHeader && array.values[span.from].prefixed) result.headerOrData = true;
    if (hasHeader && !array.values[span.from + 1].prefixed && !array.values[span.from].prefixed) {
        bool anyPrefixed = false;
        for (std::size_t i = span.from; i < span.to && !anyPrefixed; ++i) anyPrefixed = array.values[i].prefixed;
        result.headerOrData = !anyPrefixed && (size || lines.broken);
    }
    return result;
}

bool ReadsAsNumbers(const CodeArray& array) {
    if (!array.byteElements || array.values.empty()) return false;
    for (std::size_t i = 0; i < array.values.size(); ++i) {
        const CodeValue& value = array.values[i];
        if (!value.byte && !(i < 2 && !value.prefixed && value.length > 0 && value.dimension > 0)) return false;
    }
    return true;
}

}  // namespace

bool OpensWithHexHeader(const CodeArray& array, ByteAxis axis) {
    return array.rowStarts.size() < 2 && HasHexHeader(array, {0, array.values.size()}, array.table, axis);
}

Result<ParsedArray> ReadArrayRecord(std::string_view code, const CodeArray& array, std::optional<PictureSize> size,
                                    ByteAxis axis, bool wordHeader) {
    const HeaderShape shape{wordHeader};
    if (array.rowStarts.size() < 2)
        return ReadTable(code, array, {0, array.values.size()}, array.table, size, axis, shape);

    std::vector<Span> rows;
    for (std::size_t r = 0; r < array.rowStarts.size(); ++r)
        rows.push_back(
            {array.rowStarts[r], r + 1 < array.rowStarts.size() ? array.rowStarts[r + 1] : array.values.size()});
    Result<ParsedArray> first = ReadTable(code, array, rows[0], array.firstRow, size, axis, shape);
    if (!first) return first;
    ParsedArray& result = *first;
    const bool hasHeader = result.options.size;
    const int w = RecordWidth(result.record);
    const int h = RecordHeight(result.record);
    const std::size_t frameBytes = FrameByteCount(w, h, axis);
    const std::size_t header = hasHeader ? shape.values() : 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Span row = rows[r];
        const std::string frame = "Error: frame " + std::to_string(r + 1) + " ";
        if (hasHeader && r > 0) {
            if (row.size() < header || shape.side(array, row.from, 0) != w || shape.side(array, row.from, 1) != h)
                return Refusal(frame + "is not " + std::to_string(w) + "x" + std::to_string(h) + " as the first one",
                               array, row.from + 1);
        }
        if (row.size() != header + frameBytes)
            return Refusal(frame + "has " + std::to_string(row.size() - std::min(row.size(), header)) + " values, " +
                               std::to_string(frameBytes) + " needed",
                           array, row.from + 1);
        if (r == 0) continue;
        if (std::optional<Failure> error = ReadData(code, array, {row.from + header, row.to}, result.record))
            return *error;
    }
    result.rows = rows.size();
    result.summary = SizeSummary(w, h, RecordDataBytes(result.record));
    if (rows.size() > 1) result.summary += ", " + std::to_string(rows.size()) + " frames";
    return first;
}

std::vector<std::size_t> CandidateArrays(const CodeArrays& arrays) {
    const std::size_t count = arrays.arrays.size();
    std::vector<bool> pairedMask(count, false);
    for (std::size_t i = 0; i < count; ++i)
        if (const std::optional<std::size_t> mask = MaskArrayOf(arrays, i)) pairedMask[*mask] = true;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < count; ++i)
        if (!pairedMask[i] && ReadsAsNumbers(arrays.arrays[i])) candidates.push_back(i);
    return candidates;
}

std::size_t DefaultArray(const CodeArrays& arrays) {
    const std::vector<std::size_t> candidates = CandidateArrays(arrays);
    if (!candidates.empty()) return candidates.front();
    for (std::size_t i = 0; i < arrays.arrays.size(); ++i)
        if (arrays.arrays[i].byteElements) return i;
    return 0;
}

Result<ParsedArray> ParseCode(const std::string& code, std::optional<PictureSize> size) {
    const CodeArrays arrays = FindArrays(code);
    if (arrays.arrays.empty()) return Failure{{}, arrays.syntaxError};
    return ReadArrayRecord(code, arrays.arrays[DefaultArray(arrays)], size);
}

TextSelection SelectValueRange(const std::string& code, int k) {
    const CodeArrays arrays = FindArrays(code);
    if (arrays.arrays.empty()) return {};
    return SelectionOf(arrays.arrays[DefaultArray(arrays)], k);
}

}  // namespace dw
