#pragma once
// Reads a C array of a code text back: its size and its values as a record.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap/Bitmap.h"
#include "codec/CodeArrays.h"
#include "codec/Generator.h"
#include "codec/OutputLayout.h"
#include "codec/Record.h"
#include "files/Failure.h"

namespace dw {

// A table read back. A failure to read one gives the value at fault as its
// selection (none for the table as a whole), the message as its reason.
struct ParsedArray {
    // The size and the values as typed; a table of frames holds the frames'
    // data one after another, `rows` of them.
    Record record;
    std::size_t rows = 1;
    CodeOptions options;  // the table's shape: notation, size header, line breaks
    std::string summary;  // "16x2 pixels, 4 bytes"
    // How far the reading is the table's own: the shape was guessed from its
    // lines (no header, no size given), or its decimal values read as well
    // without the size header taken.
    bool shapeGuessed = false;
    bool headerOrData = false;
};

// `code` may use CR LF or LF line breaks. Reads the array DefaultArray picks.
// A table without a size header takes `size` when given, instead of the size
// its shape suggests.
Result<ParsedArray> ParseCode(const std::string& code, std::optional<PictureSize> size = std::nullopt);

// The same for one array FindArrays found in `code`; cheap enough to call
// once per setting tried (no copy of the text). `axis` tells how many bytes
// a W x H frame takes, which tells a table of decimal numbers with a size
// header from one without. A table of frames gives each row's size header
// when the first row has one; every row must then be a whole frame.
// With `wordHeader` a size header is W and H as 16-bit big-endian values
// (four values), as the Arduboy FX images hold it.
Result<ParsedArray> ReadArrayRecord(std::string_view code, const CodeArray& array, std::optional<PictureSize> size,
                                    ByteAxis axis = ByteAxis::Row, bool wordHeader = false);

// The first values of a flat array are a size header in hexadecimal that
// the rest fills whole frames of, as ReadArrayRecord takes it when no size
// is given.
bool OpensWithHexHeader(const CodeArray& array, ByteAxis axis);

// The arrays that may hold a picture, in order: those declared of bytes
// whose values are all numbers and that are no mask of another.
std::vector<std::size_t> CandidateArrays(const CodeArrays& arrays);

// The array read when none is named and no reading is tried: the first
// candidate; else the first declared of bytes; else the first (index 0).
std::size_t DefaultArray(const CodeArrays& arrays);

// Where value k of the array ParseCode reads lies in `code`: k = 0 gives the
// caret at the start. Offsets are bytes of `code` as given.
TextSelection SelectValueRange(const std::string& code, int k);

}  // namespace dw
