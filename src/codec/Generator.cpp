#include "codec/Generator.h"

#include <algorithm>
#include <string_view>

#include "bitmap/FileList.h"
#include "bitmap/PixelRows.h"

namespace dw {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kIndent = "  ";
constexpr std::string_view kPlaceholderName = "Bmp";

// Replaces every "Bmp" left to right; the inserted name is not searched again.
std::string Declaration(const std::string& definition, const std::string& name) {
    std::string out;
    std::size_t from = 0;
    std::size_t at = definition.find(kPlaceholderName);
    while (at != std::string::npos) {
        out.append(definition, from, at - from);
        out += name;
        from = at + kPlaceholderName.size();
        at = definition.find(kPlaceholderName, from);
    }
    out.append(definition, from);
    return out;
}

void AppendHexByte(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "0x";
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
    out.push_back(',');
}

void AppendBinaryRows(std::string& out, const PackedBitmap& record, std::string_view rowBreak) {
    const int w = BitmapWidth(record);
    const PixelRows rows = ExpandSlot(record);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::string& row = rows[y];
        for (std::size_t p = 0; p < static_cast<std::size_t>(w); p += 8) {
            out.push_back('B');
            for (std::size_t k = p; k < p + 8; ++k) out.push_back(k < row.size() ? row[k] : '0');
            out.push_back(',');
        }
        if (y + 1 < rows.size()) out += rowBreak;
    }
}

// Every stored byte, surplus included; a new line once a row's worth of bits is written.
void AppendHexBytes(std::string& out, const PackedBitmap& record, std::string_view rowBreak) {
    const int w = BitmapWidth(record);
    int bits = 0;
    for (std::size_t i = 2; i < record.size(); ++i) {
        AppendHexByte(out, ByteAt(record, i));
        bits += 8;
        if (bits >= w) {
            bits = 0;
            out += rowBreak;
        }
    }
    if (!rowBreak.empty())
        while (std::string_view(out).ends_with(rowBreak)) out.resize(out.size() - rowBreak.size());
}

void AppendArray(std::string& out, const PackedBitmap& record, const std::string& declaration,
                 const CodeOptions& options) {
    // With wrap off the whole array is one line: nothing goes between rows.
    const std::string rowBreak = options.wrap ? std::string(kLineBreak) + std::string(kIndent) : std::string();

    out += kLineBreak;
    out += declaration;
    out += ' ';
    if (options.wrap) out += kLineBreak;
    out += '{';
    out += options.wrap ? rowBreak : std::string(" ");
    if (options.size) {
        out += std::to_string(BitmapWidth(record)) + "," + std::to_string(BitmapHeight(record)) + ",";
        out += rowBreak;
    }
    if (options.binary)
        AppendBinaryRows(out, record, rowBreak);
    else
        AppendHexBytes(out, record, rowBreak);
    if (options.wrap) {
        out += kLineBreak;  // the last value keeps its comma
    } else {
        while (!out.empty() && out.back() == ',') out.pop_back();
        out += ' ';
    }
    out += "}; ";
    out += kLineBreak;
}

}  // namespace

std::string GenerateCodeText(const ImageSlots& slots, const std::string& fileList, const std::string& definition,
                             const CodeOptions& options, ArrayNames& names) {
    std::string out;
    const std::size_t count = std::min(slots.size(), static_cast<std::size_t>(EntryCount(fileList)));
    for (std::size_t i = 0; i < count; ++i) {
        const Slot& slot = slots[i];
        if (!slot.isBitmap()) continue;
        const std::string name = names.next(Entry(fileList, static_cast<int>(i) + 1));
        AppendArray(out, slot.text, Declaration(definition, name), options);
    }
    return out;
}

std::string GenerateCodeText(const ImageSlots& slots, const std::string& fileList, const std::string& definition,
                             const CodeOptions& options) {
    ArrayNames names;
    return GenerateCodeText(slots, fileList, definition, options, names);
}

}  // namespace dw
