#pragma once
// The loaded pictures, one slot each. A slot holds a packed bitmap, a failure
// text of the batch, or nothing yet (a batch picture not processed). The
// failure state is kept beside the text, so a 107 x 111 bitmap (whose first
// two bytes read "ko") is never taken for a failure.
#include <iterator>
#include <string>
#include <vector>

#include "PackedBitmap.h"

namespace dw {

inline constexpr const char* kBadImage = "ko: bad image";
// The file itself could not be read (missing, refused, a folder, a FIFO).
inline constexpr const char* kCannotRead = "ko: cannot read";
inline constexpr const char* kTooLarge = "ko dim > 255";
// Past what the decoder reads, even to scale it.
inline constexpr const char* kBeyondDecoderLimit = "ko dim > 8192 or 40 megapixels";
inline constexpr const char* kCancelled = "ko: cancelled";

// One picture with the mask of its transparency beside it: a record of the
// same size where 1 is an opaque pixel; empty when every pixel is opaque.
struct Frame {
    PackedBitmap image;
    PackedBitmap mask;
    bool operator==(const Frame&) const = default;
};

struct Slot {
    std::string text;  // the PackedBitmap (the first picture), or the failure text
    bool failed = false;
    PackedBitmap mask;              // the first picture's, as in Frame
    std::vector<Frame> moreFrames;  // the pictures after the first of an animation or a parsed sheet

    static Slot bitmap(PackedBitmap record) {
        Slot slot;
        slot.text = std::move(record);
        return slot;
    }
    static Slot failure(std::string message) {
        Slot slot;
        slot.text = std::move(message);
        slot.failed = true;
        return slot;
    }

    bool isFailure() const { return failed; }
    bool isBitmap() const { return !failed && text.size() >= 2; }
    bool isEmpty() const { return !failed && text.empty(); }
    bool operator==(const Slot&) const = default;

    // Every picture of the slot in order; none for a failure or an empty slot.
    std::vector<Frame> frames() const {
        if (!isBitmap()) return {};
        std::vector<Frame> all{{text, mask}};
        all.insert(all.end(), moreFrames.begin(), moreFrames.end());
        return all;
    }
    static Slot pictures(std::vector<Frame> pictures) {
        Slot slot;
        if (pictures.empty()) return slot;
        slot.text = std::move(pictures.front().image);
        slot.mask = std::move(pictures.front().mask);
        slot.moreFrames.assign(std::make_move_iterator(pictures.begin() + 1), std::make_move_iterator(pictures.end()));
        return slot;
    }
};

// Slot i of the design (counted from 1) is slots[i - 1].
using ImageSlots = std::vector<Slot>;

}  // namespace dw
