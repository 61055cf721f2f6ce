#pragma once
// --parse: a C array of a code file back into a bitmap, as the window's
// "Bitmap <-- Code" reads its code box, or every array into a folder.
#include <optional>
#include <string>

#include "codec/Parser.h"
#include "codec/Sheet.h"
#include "files/RegularFile.h"

namespace dw::cli {

struct ParseJob {
    std::string input;                 // a file, or "-" for standard input
    std::string output;                // the BMP file ("-": standard output); empty: print the size summary
    OutputSettings settings;           // the format the table is in
    std::optional<PictureSize> size;   // of a table without a size header
    std::optional<std::string> array;  // the array's name, or "all" (then `output` is a folder); none: the default
};

// True when the code parsed and its result was written.
bool ParseCodeFile(const ParseJob& job);

// The code of `path` ("-": standard input) whole, within the size code may
// have; a failure is reported with the file's name.
FileContent ReadCodeFile(const std::string& path);
// How the messages name it: "<stdin>" for "-".
std::string CodeFileName(const std::string& path);

// `bytes` written whole to `output` (a file name, "-" or empty: standard
// output), never over the file `input` is; a failure reported.
bool WriteOutput(const std::optional<FileId>& input, const std::string& output, std::string_view bytes,
                 std::string_view writing = "the BMP file");

// The frames side by side as a 1-bpp BMP file, never over `input`; the
// failure reported with the file's name.
bool WriteFramesBmp(const std::optional<FileId>& input, const std::string& output, const std::vector<Frame>& frames);

struct TextPosition {
    int line = 1;    // from 1
    int column = 1;  // from 1, in characters (UTF-8 code points)
};

// Where a byte offset of a text lies; LF ends a line (a CR before it too).
TextPosition PositionOf(const std::string& text, std::size_t offset);

}  // namespace dw::cli
