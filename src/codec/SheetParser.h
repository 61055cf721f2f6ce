#pragma once
// Reads code back into the pictures of one entry, in any format: the inverse
// of the generator, on top of the table reading of ParseCode.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap/PictureEntry.h"
#include "codec/Parser.h"
#include "codec/Sheet.h"

namespace dw {

// The pictures of an array read back; a failure is the table's (see ParsedArray).
struct ParsedSheet {
    std::vector<Frame> frames;  // one picture per frame, all of one size
    // The first format's table as typed, when it is not exactly the record
    // of its pixels (see PictureEntry::typedRecord).
    Record typedRecord;
    CodeOptions options;  // as ParseCode gives them
    std::string summary;  // the size summary, with the note
    // When the table fits more than one reading: the one taken and the
    // others that fit ("read as 2 frames; 1 frame with a plus mask also fits").
    std::string note;
};

// Reads the array PictureArray picks (else DefaultArray's, for its error). `size` is the width and height of a table
// without a size header (the "width / height" fields); a header wins over it.
Result<ParsedSheet> ParseSheet(const std::string& code, const OutputSettings& output,
                               std::optional<PictureSize> size = std::nullopt);

// The array ParseSheet reads: the first candidate (CandidateArrays) that
// reads in these settings; nullopt when none does.
std::optional<std::size_t> PictureArray(std::string_view code, const CodeArrays& arrays, const OutputSettings& output,
                                        std::optional<PictureSize> size);

// The same for arrays[index] of the arrays FindArrays found in `code`: what
// a caller trying many settings on one text calls, once per setting (no copy
// of the text, no file, any text). An index past the arrays fails with the
// text's syntax error.
Result<ParsedSheet> ReadSheetArray(std::string_view code, const CodeArrays& arrays, std::size_t index,
                                   const OutputSettings& output, std::optional<PictureSize> size);

}  // namespace dw
