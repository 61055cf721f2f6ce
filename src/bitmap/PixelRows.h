#pragma once
// The expanded form of one bitmap: one text row of '0' and '1' per pixel row.
// Row i of the design (counted from 1) is rows[i - 1]; character x likewise.
#include <string>
#include <vector>

#include "PackedBitmap.h"

namespace dw {

using PixelRows = std::vector<std::string>;

// Rows of 8 * ceil(W / 8) characters; a record with missing data bytes gives
// short or empty last rows, surplus bytes are ignored.
PixelRows ExpandSlot(const PackedBitmap& record);

// Packs rows 1..h into a W x H record, reading whole groups of eight
// characters from position 1 while p <= w; a missing character counts as '0'.
// Rows beyond the end of `rows` count as empty.
PackedBitmap PackRows(const PixelRows& rows, int w, int h);

// Character x (from 1) of row y (from 1) is '1'; anything the rows lack is white.
inline bool PixelSet(const PixelRows& rows, int y, int x) {
    if (y < 1 || static_cast<std::size_t>(y) > rows.size()) return false;
    const std::string& row = rows[static_cast<std::size_t>(y) - 1];
    return x >= 1 && static_cast<std::size_t>(x) <= row.size() && row[static_cast<std::size_t>(x) - 1] == '1';
}

}  // namespace dw
