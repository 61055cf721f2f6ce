// Arbitrary bytes into the parser; every result must keep its promises and
// every selection must stay inside the text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Require.h"
#include "bitmap/Text.h"
#include "codec/CComments.h"
#include "codec/Generator.h"
#include "codec/Parser.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (!IsBlank(c)) out += c;
    return out;
}

// Commas plus one in the trimmed table: the number of values, found without
// the parser. Removing CR before LF never joins or splits "[]", "{", "};".
std::size_t TableValueCount(std::string_view code) {
    const std::size_t brackets = code.find("[]");
    const std::size_t brace = code.find('{', brackets + 2);
    const std::size_t closing = code.find("};", brace + 1);
    std::string_view table = code.substr(brace + 1, closing - brace - 1);
    while (!table.empty() && (IsBlank(table.front()) || table.front() == ',')) table.remove_prefix(1);
    while (!table.empty() && (IsBlank(table.back()) || table.back() == ',')) table.remove_suffix(1);
    std::size_t count = 1;
    for (char c : table)
        if (c == ',') ++count;
    return count;
}

void CheckSuccess(const std::string& code, const dw::ParsedArray& r) {
    Require(r.record.size() >= 2, "record has width and height");
    const int w = dw::RecordWidth(r.record);
    const int h = dw::RecordHeight(r.record);
    Require(w >= 1 && w <= 255 && h >= 1 && h <= 255, "dimensions 1 to 255");
    const std::size_t header = r.options.size ? 2 : 0;
    Require(r.record.size() == 2 + TableValueCount(code) - header, "one byte per value after the header");
    Require(r.summary == dw::SizeSummary(w, h, dw::RecordDataBytes(r.record)), "size summary");

    // The entry keeps the table as typed, and with a size header and
    // hexadecimal values every byte of it is written, so the record must come
    // back unchanged.
    dw::PictureEntry entry = dw::PictureEntry::of({dw::BitmapOf(r.record)});
    if (dw::RecordOf(entry.image()) != r.record) entry.keepTypedRecord(r.record);
    dw::CodeOptions options = r.options;
    options.size = true;
    options.binary = false;
    const std::string again =
        dw::GenerateCodeText({entry}, "Bmp\r", dw::kDefaultDefinition, options, dw::OutputSettings{});
    const dw::Result<dw::ParsedArray> back = dw::ParseCode(again);
    Require(back && back->record == r.record, "generated code parses back to the record");
}

// `header`: the selection is none, or one of the first two values.
void CheckFailure(const std::string& code, const std::string& message, const dw::TextSelection& sel, bool header) {
    Require(!message.empty(), "failure has a message");
    const bool invalid = message.starts_with("Error, invalid value: ");
    const bool empty = message == "Error, empty value";
    if (!invalid && !empty) Require(header, "only the header values are selected before the data");

    // A selection that ends at a comma inside the table is the value itself.
    const std::string_view selected = std::string_view(code).substr(sel.start, sel.length);
    const std::size_t end = sel.start + sel.length;
    const bool endsAtComma = end < code.size() && code[end] == ',';
    if (empty) Require(selected == ",", "empty value selects its comma");
    if (invalid && endsAtComma && selected.find("};") == std::string_view::npos)
        Require("Error, invalid value: " + WithoutBlanks(selected) == message, "selection is the invalid value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string code(reinterpret_cast<const char*>(data), size);
    const dw::Result<dw::ParsedArray> r = dw::ParseCode(code);
    // Comments read as blanks of the same length, so the checks below look
    // at the text the parser reads, at the offsets of the text as typed.
    const std::string read = dw::BlankComments(code);
    if (r) {
        CheckSuccess(read, *r);
        return 0;
    }
    const std::optional<dw::TextSelection>& selection = r.failure().selection;
    const dw::TextSelection sel = selection.value_or(dw::TextSelection{});
    Require(sel.start <= code.size() && sel.length <= code.size() - sel.start, "selection inside the text");
    const bool header =
        !selection || *selection == dw::SelectValueRange(code, 1) || *selection == dw::SelectValueRange(code, 2);
    CheckFailure(read, r.failure().reason, sel, header);
    return 0;
}
