#pragma once
// Reads code back into the pictures of one entry, in any format: the inverse
// of the generator, on top of the table reading of ParseCode.
#include <optional>
#include <string>
#include <vector>

#include "bitmap/PictureEntry.h"
#include "codec/Parser.h"
#include "codec/Sheet.h"

namespace dw {

struct SheetParseResult {
    bool ok = false;
    std::vector<Frame> frames;  // when ok: one picture per frame, all of one size
    // The first format's table as typed, when it is not exactly the record
    // of its pixels (see PictureEntry::typedRecord).
    Record typedRecord;
    std::optional<CodeOptions> options;  // as ParseCode gives them
    std::string message;                 // the size summary when ok, else the error message
    int k = 0;                           // the value to select on an error
};

// `size` is the width and height of a table without a size header (the
// "width / height" fields); a header wins over it.
SheetParseResult ParseSheet(const std::string& code, const OutputSettings& output,
                            std::optional<PictureSize> size = std::nullopt);

}  // namespace dw
