#pragma once
// Every C array of a code text, found once: its name, the sizes in its
// brackets, its values with their place in the text, and the rows of a table
// of frames. The readers of a table (ParseCode, ParseSheet, the layout
// guesser) work on this, so trying many settings reads the text only once.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

struct CodeValue {
    std::size_t offset = 0;   // into the text as typed
    std::size_t length = 0;   // of the value, blanks around it not counted; 0 for an empty value
    std::optional<int> byte;  // its value when it is a byte literal (0x, 0b, B, decimal, octal; u/l suffixes)
    int dimension = 0;        // read as a size header number (see ReadDimension)
    bool prefixed = false;    // written 0x.., 0b.. or B..: a data byte, never a header number
    bool binary = false;      // written 0b.. or B..
};

// The lines of a table as typed: what the shape of code without a size
// header is guessed from.
struct TableLines {
    std::size_t firstLineValues = 0;  // values on the table's first line
    std::size_t lines = 0;            // lines, empty ones too, but not those holding only a comment
    bool broken = false;              // the values span more than one line
};

// A comment inside a table: where it lies among the values and what it names.
struct TableComment {
    std::size_t valuesBefore = 0;  // values of the table before it
    bool trailing = false;         // after a value on its line: it tells of the values before it
    bool namesFrame = false;       // "frame" as a word in it, any case ("frames", a count's word, is not)
    bool namesMask = false;        // "mask" in it, any case
};

struct CodeArray {
    std::string name;
    int line = 1;  // of the name, from 1
    // One per pair of brackets: the size written in it, nullopt when empty
    // or a name the text does not give a number for.
    std::vector<std::optional<long long>> dimensions;
    std::vector<CodeValue> values;  // all of them, in order, across the rows
    // A table of frames (`{ {..}, {..} }`): the index of the first value of
    // each row just inside the outer braces. Empty for a flat table.
    std::vector<std::size_t> rowStarts;
    std::vector<TableComment> comments;  // in the table, in order
    std::size_t frameComments = 0;       // those of them that name a frame
    // The constants NAME_frames, NAME_width and NAME_height the text defines
    // (for NAME_bits, those of NAME: the X BitMap's names), 0 when not; else
    // the width and height a struct naming the table gives, `{ NAME, W, H }`,
    // else those a comment by the declaration gives ("// 7x15"), when they
    // fit the values.
    long long namedFrames = 0;
    long long namedWidth = 0;
    long long namedHeight = 0;
    bool sizeFromComment = false;  // the named size is a comment's
    TableLines table;              // the whole table
    TableLines firstRow;           // the first row of a table of frames, else the whole table
    bool wrapped = false;          // a line break between the brackets and the closing brace
    bool byteElements = true;      // declared of a byte type, or of no type we know otherwise
    std::size_t open = 0;          // offset of the opening brace
    std::size_t close = 0;         // offset of the closing brace
};

struct CodeArrays {
    std::vector<CodeArray> arrays;
    // When no array is complete: why, as "Syntax Error: ..." (empty otherwise).
    std::string syntaxError;
};

// Reads `code` as typed (LF or CR LF line breaks, comments anywhere, any
// bytes): never fails, in time linear in the text.
CodeArrays FindArrays(std::string_view code);

// The index of the array called `name`, or nullopt.
std::optional<std::size_t> FindArray(const CodeArrays& arrays, std::string_view name);

// The mask array of arrays[image] by its name (NAME_mask, NAMEMask, any
// case of "mask"), or nullopt.
std::optional<std::size_t> MaskArrayOf(const CodeArrays& arrays, std::size_t image);

// Whether a name says it is a mask ("mask" in it, any case).
bool NamesAMask(std::string_view name);

}  // namespace dw
