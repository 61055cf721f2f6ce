#pragma once
// The pieces of evidence, besides how much a picture looks like a drawing,
// that the layout guesser weighs: what the data's unused bits and the code
// around a table say of the layout that wrote it.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "bitmap/Bitmap.h"
#include "codec/CodeArrays.h"
#include "codec/FrameBytes.h"
#include "codec/OutputLayout.h"

namespace dw {

// The bits of one frame's data a W x H picture uses in a format (a plus
// mask's bytes interleaved with the image's): the others are padding, 0 in
// everything a converter or a person writes.
Bytes UsedBits(PictureSize frame, OutputFormat format, bool plusMask);

struct PaddingCount {
    std::size_t bits = 0;       // padding bits in the data
    std::size_t set = 0;        // of them, those set
    std::size_t pixels = 0;     // the bits of the pixels
    std::size_t pixelsSet = 0;  // of them, those set
};

// The padding of frames laid one after another in `data`, each of
// `used.size()` bytes (a last frame cut short counts as far as it goes).
void CountPadding(std::span<const std::uint8_t> data, const Bytes& used, PaddingCount& count);

// Whether the code names the library that draws a format's layout (one of
// its row's `codeMarks`, not the end of a longer name: "gb.display." is no
// "display.drawBitmap").
bool NamesTheLibrary(std::string_view code, const OutputLayout& layout);

// The sizes the calls that draw the array give with it: the two numbers
// after it (drawBitmap(x, y, bitmap, w, h, colour)) or before it
// (drawXBM(x, y, w, h, bitmap)), for each call after the table.
std::vector<PictureSize> CallSizes(std::string_view code, const CodeArray& array);

// The sizes the comments before the table and in it write ("// 'ship', 16x16px",
// "// 7x7 x2"): the W x H of each, a side from 1 to the largest.
std::vector<PictureSize> CommentSizes(std::string_view code, const CodeArray& array);

// How much more the pictures are mirrored left to right than top to
// bottom, from -1 to 1: sprites and icons stand upright, many of them the
// same on both sides (a face, a ship, a heart), far fewer the same above and
// below, so a reading that turns them a quarter turn shows it. Each frame's
// ink is measured within its bounding box, a frame by the ink it holds.
double UprightSymmetry(const std::vector<Bitmap>& ones);

// The picture some converters draw in a comment after each line of the
// table, '#' for a 1 bit and ' ' or '.' for a 0 bit ("0x44, 0x40, //  #   #   #"):
// the comment of each line holding values, from after its "//". Empty
// unless every such line has one and two or more draw a '#'.
std::vector<std::string_view> CommentArt(std::string_view code, const CodeArray& array);

// Whether the rows of `ones` (the 1 bits of a reading's frames, one frame
// after another) are the art's lines, its '#' where the 1 bits are, with
// the comments' one leading blank or without it.
bool DrawsTheArt(const std::vector<std::string_view>& art, const std::vector<Bitmap>& ones);

}  // namespace dw
