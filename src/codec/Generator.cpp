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

// The values of one record: its size header, when asked, then its rows.
void AppendRecordValues(std::string& out, const Record& record, const CodeOptions& options,
                        const std::string& rowBreak) {
    if (options.size) {
        out += std::to_string(RecordWidth(record)) + "," + std::to_string(RecordHeight(record)) + ",";
        out += rowBreak;
    }
    if (options.binary)
        AppendBinaryRows(out, record, rowBreak);
    else
        AppendHexBytes(out, record, rowBreak);
}

// With wrap off the whole array is one line: nothing goes between rows.
std::string RowBreak(const CodeOptions& options, int depth) {
    if (!options.wrap) return {};
    std::string rowBreak(kLineBreak);
    for (int i = 0; i < depth; ++i) rowBreak += kIndent;
    return rowBreak;
}

void DropTrailingCommas(std::string& out) {
    while (!out.empty() && out.back() == ',') out.pop_back();
}

void AppendArray(std::string& out, const Record& record, const std::string& declaration, const CodeOptions& options) {
    const std::string rowBreak = RowBreak(options, 1);
    out += kLineBreak;
    out += declaration;
    out += ' ';
    if (options.wrap) out += kLineBreak;
    out += '{';
    out += options.wrap ? rowBreak : std::string(" ");
    AppendRecordValues(out, record, options, rowBreak);
    if (options.wrap) {
        out += kLineBreak;  // the last value keeps its comma
    } else {
        DropTrailingCommas(out);
        out += ' ';
    }
    out += "}; ";
    out += kLineBreak;
}

// "NAME[]" becomes "NAME[][N]": the first "[]" of the declaration, which
// the definition gives the array. A definition without one is left as typed.
std::string TableDeclaration(std::string declaration, std::size_t rowValues) {
    const std::size_t brackets = declaration.find("[]");
    if (brackets != std::string::npos) declaration.insert(brackets + 2, "[" + std::to_string(rowValues) + "]");
    return declaration;
}

// Several records as the rows of a table, each a whole bitmap with its own
// size header, as the consoles' games keep the frames of a sprite:
// drawBitmap(x, y, NAME[f]) draws frame f.
void AppendRecordTable(std::string& out, const std::vector<Record>& records, const std::string& declaration,
                       const CodeOptions& options) {
    std::size_t rowValues = 0;
    for (const Record& record : records) {
        const std::size_t data = options.binary ? static_cast<std::size_t>(RecordHeight(record)) *
                                                      static_cast<std::size_t>(RowBytes(RecordWidth(record)))
                                                : static_cast<std::size_t>(RecordDataBytes(record));
        rowValues = std::max(rowValues, data + (options.size ? 2 : 0));
    }
    const std::string rowBreak = RowBreak(options, 2);
    out += TableDeclaration(declaration, rowValues);
    out += ' ';
    if (options.wrap) out += kLineBreak;
    out += '{';
    for (std::size_t f = 0; f < records.size(); ++f) {
        if (options.wrap) {
            out += RowBreak(options, 1) + "// frame " + std::to_string(f);
            out += RowBreak(options, 1) + "{" + rowBreak;
        } else {
            out += " {";
        }
        AppendRecordValues(out, records[f], options, rowBreak);
        if (options.wrap) {
            out += RowBreak(options, 1) + "},";
        } else {
            DropTrailingCommas(out);
            out += "},";
        }
    }
    if (options.wrap) {
        out += kLineBreak;
    } else {
        DropTrailingCommas(out);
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
    const std::string rowBreak = RowBreak(options, 1);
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
        DropTrailingCommas(out);
        out += ' ';
    }
    out += "}; ";
    out += kLineBreak;
}

void AppendConstant(std::string& out, const std::string& name, const char* what, std::size_t value) {
    // More than 255 frames do not fit the byte the sprite routines take as
    // the frame number; the constant still has to compile.
    const char* type = value > 255 ? "uint16_t" : "uint8_t";
    out += std::string("constexpr ") + type + " " + name + "_" + what + " = " + std::to_string(value) + ";";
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
    const bool frameArrays = sheet.compressed && sheet.image.frames.size() > 1;  // as PictureAddressSuffix says
    out += kLineBreak;
    if (output.constants) {
        AppendConstant(out, sheet.name, "width", static_cast<std::size_t>(sheet.width));
        AppendConstant(out, sheet.name, "height", static_cast<std::size_t>(sheet.height));
        AppendConstant(out, sheet.name, frameArrays ? "frame_count" : "frames", sheet.image.frames.size());
        // Without a sprite routine that takes the frame's number, frame f
        // starts f * NAME_frame_bytes after the first (and its size header).
        if (!layout.sprites) AppendConstant(out, sheet.name, "frame_bytes", sheet.image.frames.front().size());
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

std::string PictureAddressSuffix(const PictureEntry& entry, const OutputSettings& output) {
    const OutputLayout& layout = LayoutOf(output.format);
    if (entry.frames().size() < 2) return {};
    if (layout.writesRecord) return "[0]";
    return layout.compresses() && output.compress ? "_0" : "";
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
            const std::vector<Record> records = FormatRecords(slot, output);
            if (records.size() == 1) {
                AppendArray(out, records.front(), Declaration(definition, names.next(entry)), options);
            } else {
                const std::string name = names.claim(SheetArrayName(entry, output.frames));
                out += kLineBreak;
                if (output.constants) AppendConstant(out, name, "frames", records.size());
                AppendRecordTable(out, records, Declaration(definition, name), options);
            }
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
