#pragma once
// A complete W x H record with a fixed pseudo-random picture and clear
// padding bits: the same bytes on every run and every platform; and the
// entry a record typed as code gives.
#include <cstdint>
#include <string>

#include "bitmap/PictureEntry.h"
#include "codec/Frames.h"
#include "codec/Record.h"

namespace dw::test {

inline Record PatternRecord(int w, int h, std::uint32_t seed = 0x9E3779B9u) {
    std::uint32_t state = seed ^ (static_cast<std::uint32_t>(w) << 8) ^ static_cast<std::uint32_t>(h);
    if (state == 0) state = 1;
    Record record{static_cast<char>(w), static_cast<char>(h)};
    const int rowBytes = RowBytes(w);
    // Only the first w % 8 bits of a row's last byte are pixels.
    const unsigned lastMask = w % 8 == 0 ? 0xFFu : (0xFFu << (8 - w % 8)) & 0xFFu;
    for (int r = 0; r < h; ++r) {
        for (int b = 0; b < rowBytes; ++b) {
            state ^= state << 13;  // xorshift32
            state ^= state >> 17;
            state ^= state << 5;
            unsigned byte = state >> 24;
            if (b == rowBytes - 1) byte &= lastMask;
            record.push_back(static_cast<char>(byte));
        }
    }
    return record;
}

inline Bitmap PatternBitmap(int w, int h, std::uint32_t seed = 0x9E3779B9u) {
    return BitmapOf(PatternRecord(w, h, seed));
}

// The entry reading `record` in the first format gives: its pixels, and the
// record as typed when its bytes are not exactly those of the pixels.
inline PictureEntry TypedEntry(const Record& record) {
    PictureEntry entry = PictureEntry::of({BitmapOf(record)});
    if (RecordOf(entry.image()) != record) entry.keepTypedRecord(record);
    return entry;
}

// The entry cut as the front ends cut a picture of the FileList entry `entry`
// while the frame fields hold `fields`.
inline PictureEntry CutAs(PictureEntry picture, const std::string& entry, const FrameGrid& fields = {}) {
    picture.cut(GridFor(fields, entry));
    return picture;
}

}  // namespace dw::test
