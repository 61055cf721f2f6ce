#include "codec/Generator.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "bitmap/FileList.h"
#include "codec/ArrayName.h"
#include "codec/Record.h"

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

// H rows of ceil(W / 8) bytes, padding bits as stored; bytes the record
// lacks are written as zeros, surplus ones not at all.
void AppendBinaryRows(std::string& out, const Record& record, std::string_view rowBreak) {
    const auto h = static_cast<std::size_t>(RecordHeight(record));
    const auto rowBytes = static_cast<std::size_t>(RowBytes(RecordWidth(record)));
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t b = 0; b < rowBytes; ++b) {
            const std::size_t at = 2 + y * rowBytes + b;
            const unsigned byte = at < record.size() ? static_cast<unsigned char>(record[at]) : 0u;
            out.push_back('B');
            for (int bit = 7; bit >= 0; --bit) out.push_back((byte >> bit) & 1 ? '1' : '0');
            out.push_back(',');
        }
        if (y + 1 < h) out += rowBreak;
    }
}

// Every stored byte, surplus included; a new line once a row's worth of bits is written.
void AppendHexBytes(std::string& out, const Record& record, std::string_view rowBreak) {
    const int w = RecordWidth(record);
    int bits = 0;
    for (std::size_t i = 2; i < record.size(); ++i) {
        AppendHexByte(out, static_cast<unsigned char>(record[i]));
        bits += 8;
        if (bits >= w) {
            bits = 0;
            out += rowBreak;
        }
    }
    if (!rowBreak.empty())
        while (std::string_view(out).ends_with(rowBreak)) out.resize(out.size() - rowBreak.size());
}

void AppendArray(std::string& out, const Record& record, const std::string& declaration, const CodeOptions& options) {
    // With wrap off the whole array is one line: nothing goes between rows.
    const std::string rowBreak = options.wrap ? std::string(kLineBreak) + std::string(kIndent) : std::string();

    out += kLineBreak;
    out += declaration;
    out += ' ';
    if (options.wrap) out += kLineBreak;
    out += '{';
    out += options.wrap ? rowBreak : std::string(" ");
    if (options.size) {
        out += std::to_string(RecordWidth(record)) + "," + std::to_string(RecordHeight(record)) + ",";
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

void AppendByte(std::string& out, std::uint8_t byte, bool binary) {
    if (!binary) return AppendHexByte(out, byte);
    out.push_back('B');
    for (int bit = 7; bit >= 0; --bit) out.push_back((byte >> bit) & 1 ? '1' : '0');
    out.push_back(',');
}

// The values of one array: every frame after a "// frame N" line when there
// are several (with "wrap lines" only: on one line a comment would hide the
// rest), `lineValues` to a line.
void AppendBlocks(std::string& out, const EncodedArray& array, const CodeOptions& options,
                  const std::string& rowBreak) {
    const bool commented = options.wrap && array.frames.size() > 1;
    bool first = true;
    for (std::size_t f = 0; f < array.frames.size(); ++f) {
        if (commented) {
            if (!first) out += rowBreak;
            out += "// frame " + std::to_string(f);
            first = false;
        }
        const Bytes& block = array.frames[f];
        for (std::size_t i = 0; i < block.size(); ++i) {
            if (!first && (i == 0 || (array.lineValues > 0 && i % array.lineValues == 0))) out += rowBreak;
            first = false;
            AppendByte(out, block[i], options.binary);
        }
    }
}

enum class SizeHeader { None, Bytes, BigEndianWords };

void AppendSheetArray(std::string& out, const EncodedArray& array, const std::string& declaration, SizeHeader header,
                      int width, int height, const CodeOptions& options) {
    const std::string rowBreak = options.wrap ? std::string(kLineBreak) + std::string(kIndent) : std::string();
    out += declaration;
    out += ' ';
    if (options.wrap) out += kLineBreak;
    out += '{';
    out += options.wrap ? rowBreak : std::string(" ");
    if (header == SizeHeader::Bytes) {
        out += std::to_string(width) + "," + std::to_string(height) + ",";
        out += rowBreak;
    } else if (header == SizeHeader::BigEndianWords) {
        for (int side : {width, height}) out += std::to_string(side >> 8) + "," + std::to_string(side & 0xFF) + ",";
        out += rowBreak;
    }
    std::string values;
    AppendBlocks(values, array, options, rowBreak);
    out += values;
    if (options.wrap) {
        out += kLineBreak;
    } else {
        while (!out.empty() && out.back() == ',') out.pop_back();
        out += ' ';
    }
    out += "}; ";
    out += kLineBreak;
}

// One array for each frame, NAME_0, NAME_1, ..., and the table of their
// addresses, NAME_frames[f] for frame f: a compressed stream is drawn whole,
// so frames in one array could not be reached.
void AppendFrameArrays(std::string& out, const EncodedArray& array, const std::string& name,
                       const std::string& definition, int width, int height, const CodeOptions& options) {
    std::string table = "const uint8_t* const " + name + "_frames[] = {";
    for (std::size_t f = 0; f < array.frames.size(); ++f) {
        const std::string frameName = name + "_" + std::to_string(f);
        AppendSheetArray(out, EncodedArray{{array.frames[f]}, array.lineValues}, Declaration(definition, frameName),
                         SizeHeader::None, width, height, options);
        table += (f == 0 ? "" : ", ") + frameName;
    }
    out += table + "};";
    out += kLineBreak;
}

void AppendSheet(std::string& out, const EncodedSheet& sheet, const std::string& definition, const CodeOptions& options,
                 const OutputSettings& output) {
    const OutputLayout& layout = LayoutOf(output.format);
    const bool frameArrays = sheet.compressed && sheet.image.frames.size() > 1;  // as FramesInArraysOfTheirOwn says
    out += kLineBreak;
    if (output.constants) {
        const auto constant = [&](const char* what, std::size_t value) {
            // More than 255 frames do not fit the byte the sprite routines take
            // as the frame number; the constant still has to compile.
            const char* type = value > 255 ? "uint16_t" : "uint8_t";
            out +=
                std::string("constexpr ") + type + " " + sheet.name + "_" + what + " = " + std::to_string(value) + ";";
            out += kLineBreak;
        };
        constant("width", static_cast<std::size_t>(sheet.width));
        constant("height", static_cast<std::size_t>(sheet.height));
        constant(frameArrays ? "frame_count" : "frames", sheet.image.frames.size());
        // Without a sprite routine that takes the frame's number, frame f
        // starts f * NAME_frame_bytes after the first (and its size header).
        if (!layout.sprites) constant("frame_bytes", sheet.image.frames.front().size());
    }
    if (frameArrays) {
        AppendFrameArrays(out, sheet.image, sheet.name, definition, sheet.width, sheet.height, options);
        if (sheet.mask) {
            out += "// Each frame's mask is drawn first with BLACK, then its image with WHITE: drawCompressed(x, y, " +
                   sheet.name + "_mask_frames[f], BLACK); drawCompressed(x, y, " + sheet.name + "_frames[f], WHITE);";
            out += kLineBreak;
            AppendFrameArrays(out, *sheet.mask, sheet.name + "_mask", definition, sheet.width, sheet.height, options);
        }
        return;
    }
    // A compressed stream holds its own size.
    const SizeHeader header = !options.size || sheet.compressed ? SizeHeader::None
                              : LayoutOf(output.format).fxImage ? SizeHeader::BigEndianWords
                                                                : SizeHeader::Bytes;
    AppendSheetArray(out, sheet.image, Declaration(definition, sheet.name), header, sheet.width, sheet.height, options);
    if (sheet.mask)
        AppendSheetArray(out, *sheet.mask, Declaration(definition, sheet.name + "_mask"), SizeHeader::None, sheet.width,
                         sheet.height, options);
}

}  // namespace

bool FramesInArraysOfTheirOwn(const PictureEntry& entry, const OutputSettings& output) {
    const OutputLayout& layout = LayoutOf(output.format);
    return !layout.writesRecord && layout.sprites && !layout.fxImage && output.compress && entry.frames().size() > 1;
}

std::string GenerateCodeText(const ImageSlots& slots, const std::string& fileList, const std::string& definition,
                             const CodeOptions& options, const OutputSettings& output, ArrayNames& names) {
    std::string out;
    const std::size_t count = std::min(slots.size(), static_cast<std::size_t>(EntryCount(fileList)));
    for (std::size_t i = 0; i < count; ++i) {
        const PictureEntry& slot = slots[i];
        if (!slot.hasFrames()) continue;
        const std::string entry = Entry(fileList, static_cast<int>(i) + 1);
        if (LayoutOf(output.format).writesRecord) {
            AppendArray(out, FormatRecord(slot, output), Declaration(definition, names.next(entry)), options);
        } else {
            EncodedSheet sheet = EncodeSheet(slot, entry, output);
            sheet.name = names.claim(sheet.name);
            AppendSheet(out, sheet, definition, options, output);
        }
    }
    return out;
}

std::string GenerateCodeText(const ImageSlots& slots, const std::string& fileList, const std::string& definition,
                             const CodeOptions& options, const OutputSettings& output) {
    ArrayNames names;
    return GenerateCodeText(slots, fileList, definition, options, output, names);
}

}  // namespace dw
