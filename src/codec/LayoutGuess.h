#pragma once
// "Which layout is this?": every reading of one array of a code text that
// fits, over the formats of the layout table, inverted or not, with the size
// its header gives or, for a table without one, every shape its number of
// values allows; ranked by how much each picture looks like a drawing and
// by the evidence of the code around it (codec/GuessEvidence.h).
#include <optional>
#include <string_view>
#include <vector>

#include "bitmap/PictureEntry.h"
#include "codec/CodeArrays.h"
#include "codec/Sheet.h"

namespace dw {

struct LayoutReading {
    // What reads it: the settings and, for a table without a size header,
    // the size given (as ReadSheetArray takes them).
    OutputSettings settings;
    std::optional<PictureSize> size;
    bool header = false;        // the size came from the table's header
    std::vector<Frame> frames;  // the pictures it reads as
    double score = 0;           // the drawing score (up to 100, noise about 0) plus or less the evidence
};

// Best first; readings that give the same pictures are listed once, with the
// settings most likely to have written them. Empty when nothing reads.
// Fast enough for a few kilobytes of code at once: each reading is one pass
// over the values and one over the pixels.
std::vector<LayoutReading> GuessLayouts(std::string_view code, const CodeArrays& arrays, std::size_t index);

}  // namespace dw
