#pragma once
// The loaded pictures, one slot each. A slot holds a packed bitmap, a failure
// text of the batch, or nothing yet (a batch picture not processed). The
// failure state is kept beside the text, so a 107 x 111 bitmap (whose first
// two bytes read "ko") is never taken for a failure.
#include <string>
#include <vector>

#include "PackedBitmap.h"

namespace dw {

inline constexpr const char* kBadImage = "ko: bad image";
inline constexpr const char* kTooLarge = "ko dim > 255";
// Past what the decoder reads, even to scale it.
inline constexpr const char* kBeyondDecoderLimit = "ko dim > 8192 or 40 megapixels";
inline constexpr const char* kCancelled = "ko: cancelled";

struct Slot {
    std::string text;  // the PackedBitmap, or the failure text
    bool failed = false;

    static Slot Bitmap(PackedBitmap record) { return {std::move(record), false}; }
    static Slot Failure(std::string message) { return {std::move(message), true}; }

    bool isFailure() const { return failed; }
    bool isBitmap() const { return !failed && text.size() >= 2; }
    bool isEmpty() const { return !failed && text.empty(); }
    bool operator==(const Slot&) const = default;
};

// Slot i of the design (counted from 1) is slots[i - 1].
using ImageSlots = std::vector<Slot>;

}  // namespace dw
