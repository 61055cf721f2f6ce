#pragma once
// Reads the first C array of a code text back: its size and its values as a record.
#include <optional>
#include <string>

#include "bitmap/Bitmap.h"
#include "codec/Generator.h"
#include "codec/Record.h"

namespace dw {

struct ParseResult {
    bool ok = false;
    Record record;                       // when ok: the size and the values as typed
    std::optional<CodeOptions> options;  // set once the table's shape is known, also for value errors
    std::string message;                 // the size summary when ok, else the error message
    int k = 0;                           // the value to select on an error: 0, or its index from 1
};

// `code` may use CR LF or LF line breaks. A table without a size header takes
// `size` when given, instead of the size its shape suggests. With
// `wordHeader` a size header is W and H as 16-bit big-endian values (four
// values), as the Arduboy FX images hold it.
ParseResult ParseCode(const std::string& code, std::optional<PictureSize> size = std::nullopt, bool wordHeader = false);

struct TextSelection {
    std::size_t start = 0;   // 0-based byte offset into the text
    std::size_t length = 0;  // 0 for a bare caret
};

// Where value k of the first array lies in `code`: k = 0 gives the caret at
// the start. Offsets are bytes of `code` as given.
TextSelection SelectValueRange(const std::string& code, int k);

}  // namespace dw
