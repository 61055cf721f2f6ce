#include "codec/GuessEvidence.h"

#include <bit>

#include "codec/Record.h"
#include "codec/Rotation.h"

namespace dw {

Bytes UsedBits(PictureSize frame, OutputFormat format, bool plusMask) {
    Bitmap filled(frame.width, frame.height);
    for (int y = 0; y < filled.height(); ++y)
        for (int x = 0; x < filled.width(); ++x) filled.setPixel(x, y);
    const OutputLayout& layout = LayoutOf(format);
    Bytes used;
    if (layout.writesRecord) {
        const Record record = layout.turned ? RotateRecord(RecordOf(filled), kToArduboy) : RecordOf(filled);
        used.assign(record.begin() + 2, record.end());
    } else {
        used = FrameBytes(filled, layout.switches, true);
    }
    if (!plusMask) return used;
    Bytes pairs;
    for (const std::uint8_t byte : used) pairs.insert(pairs.end(), {byte, byte});
    return pairs;
}

void CountPadding(std::span<const std::uint8_t> data, const Bytes& used, PaddingCount& count) {
    if (used.empty()) return;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t pixels = used[i % used.size()];
        const auto unused = static_cast<std::uint8_t>(~pixels);
        count.bits += static_cast<std::size_t>(std::popcount(unused));
        count.set += static_cast<std::size_t>(std::popcount(static_cast<std::uint8_t>(data[i] & unused)));
        count.pixels += static_cast<std::size_t>(std::popcount(pixels));
        count.pixelsSet += static_cast<std::size_t>(std::popcount(static_cast<std::uint8_t>(data[i] & pixels)));
    }
}

}  // namespace dw
