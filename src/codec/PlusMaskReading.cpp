#include "codec/PlusMaskReading.h"

#include <optional>
#include <string>
#include <vector>

#include "bitmap/Text.h"

namespace dw {
namespace {

// nullopt when the evidence points nowhere; else whether to the plus mask.
using Pointer = std::optional<bool>;

enum class Labels {
    None,
    EveryFrame,          // a comment at every boundary between frames
    ImageAndMask,        // the same, alternating between an image and its mask
    EveryOtherBoundary,  // a comment at every other boundary: a frame with its mask each, or two frames
};

// Where the comments after the header lie, when each lies where a frame of
// `frameBytes` begins or ends: a label before or after the values of each
// frame, whatever its words, or of every two frames.
Labels LabelsOf(const CodeArray& array, std::size_t dataStart, std::size_t frames, std::size_t frameBytes) {
    std::vector<bool> labelled(frames + 1, false);
    bool any = false;
    bool anyMask = false;
    bool maskBeforeOdd = true;  // every label before frame j names a mask exactly when j is odd
    bool maskAfterOdd = true;   // every label after frame j - 1 names a mask exactly when j - 1 is odd
    for (const TableComment& comment : array.comments) {
        if (comment.valuesBefore < dataStart) continue;  // above the header
        const std::size_t place = comment.valuesBefore - dataStart;
        if (place == 0 && comment.trailing) continue;      // on the header's line
        if (place % frameBytes != 0) return Labels::None;  // within a frame: no label of frames
        const std::size_t boundary = place / frameBytes;
        labelled[boundary] = true;
        any = true;
        anyMask = anyMask || comment.namesMask;
        if (boundary < frames && comment.namesMask != (boundary % 2 == 1)) maskBeforeOdd = false;
        if (boundary > 0 && comment.namesMask != (boundary % 2 == 0)) maskAfterOdd = false;
    }
    if (!any || (!labelled[0] && !labelled[frames])) return Labels::None;
    bool everyFrame = true;
    bool everyOther = true;
    for (std::size_t boundary = 1; boundary < frames; ++boundary) {
        if (!labelled[boundary]) everyFrame = false;
        if (labelled[boundary] != (boundary % 2 == 0)) everyOther = false;
    }
    if (everyFrame) return anyMask && (maskBeforeOdd || maskAfterOdd) ? Labels::ImageAndMask : Labels::EveryFrame;
    return everyOther ? Labels::EveryOtherBoundary : Labels::None;
}

// The count of frames the text states: a constant NAME_frames, else the
// comments naming a frame.
Pointer ByCount(std::size_t count, std::size_t pairs) {
    if (count == pairs) return true;
    if (count == 2 * pairs) return false;
    return std::nullopt;
}

}  // namespace

std::optional<bool> PlusMaskByName(const CodeArrays& arrays, const std::string& name) {
    if (!NamesAMask(name)) return std::nullopt;
    const std::string lower = AsciiLower(name);
    for (const char* suffix : {"_mask", "mask"}) {
        const std::string_view ending(suffix);
        if (!lower.ends_with(ending) || lower.size() == ending.size()) continue;
        const std::string image = lower.substr(0, lower.size() - ending.size());
        for (const CodeArray& other : arrays.arrays)
            if (AsciiLower(other.name) == image) return false;
    }
    return true;
}

std::optional<bool> PlusMaskByValues(std::span<const std::uint8_t> data) {
    std::size_t lit = 0;
    std::size_t outside = 0;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        if (data[i] != 0 || data[i + 1] != 0) ++lit;
        if ((data[i] & ~data[i + 1]) != 0) ++outside;
    }
    constexpr std::size_t kStrayShare = 16;  // a hand-drawn plus mask may miss a pixel here and there
    constexpr std::size_t kFewestLit = 8;    // fewer lit pairs say little either way
    if (outside > 0 && outside * kStrayShare > lit) return false;
    if (outside == 0 && lit >= kFewestLit) return true;
    return std::nullopt;
}

bool ReadsAsPlusMask(const CodeArrays& arrays, std::size_t index, std::span<const std::uint8_t> data,
                     std::size_t frameBytes) {
    const CodeArray& array = arrays.arrays[index];
    const std::size_t pairs = data.size() / (2 * frameBytes);
    Pointer pointer;
    if (array.namedFrames > 0) pointer = ByCount(static_cast<std::size_t>(array.namedFrames), pairs);
    const Labels labels = data.size() <= array.values.size()
                              ? LabelsOf(array, array.values.size() - data.size(), 2 * pairs, frameBytes)
                              : Labels::None;
    if (!pointer && labels == Labels::EveryFrame) pointer = false;
    if (!pointer && labels == Labels::ImageAndMask) pointer = true;
    if (!pointer) pointer = ByCount(array.frameComments, pairs);
    if (!pointer) pointer = PlusMaskByName(arrays, array.name);
    if (!pointer) {
        for (const TableComment& comment : array.comments)
            if (comment.namesMask) pointer = true;
    }
    if (!pointer) pointer = PlusMaskByValues(data);
    // A label per frame and its mask, unless the values make no plus mask
    // (two frames a label, as animations are grouped).
    if (!pointer && labels == Labels::EveryOtherBoundary) pointer = true;
    // Nothing to go by: a single sprite with its mask is the likelier.
    return pointer.value_or(pairs == 1 && array.frameComments <= 1);
}

}  // namespace dw
