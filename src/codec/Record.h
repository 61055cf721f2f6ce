#pragma once
// The first version's bitmap record, which the Gamebuino and Arduboy
// formats write and read: width, height, then the rows top to bottom,
// ceil(width / 8) bytes each, the leftmost pixel in the high bit, 1 = black.
// Code typed by hand may set the padding bits after a row's last pixel. The
// reader refuses data that is no whole number of records; a record short of
// bytes or with bytes left over is still read and written safely here.
#include <string>

#include "bitmap/Bitmap.h"

namespace dw {

using Record = std::string;

inline int RowBytes(int width) { return (width + 7) / 8; }

inline int RecordWidth(const Record& r) { return r.size() > 0 ? static_cast<unsigned char>(r[0]) : 0; }
inline int RecordHeight(const Record& r) { return r.size() > 1 ? static_cast<unsigned char>(r[1]) : 0; }
// Data bytes as stored, which may be more or fewer than the size calls for.
inline int RecordDataBytes(const Record& r) { return r.size() > 2 ? static_cast<int>(r.size()) - 2 : 0; }

// The complete record of a bitmap, padding bits clear.
Record RecordOf(const Bitmap& bitmap);

// The pixels of a record: missing bytes read as clear pixels; surplus bytes
// and padding bits are not pixels.
Bitmap BitmapOf(const Record& record);

}  // namespace dw
