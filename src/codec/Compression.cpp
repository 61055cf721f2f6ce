/*
 * Packs page bytes into a run-length bit stream and unpacks them again. CompressPages walks the
 * pixels, finds where the colour changes and hands each run's length to PutSpan, which writes it
 * through BitWriter. DecompressPages reads the same fields in the same order through BitReader.
 * Only the first colour is stored, so the reader flips it after each span.
 */
#include "codec/Compression.h"

namespace dw {

namespace {

class BitWriter {
public:
    void put(unsigned value, int count) {
        for (int i = 0; i < count; ++i) putBit((value >> i) & 1u);
    }
    void putBit(unsigned bit) {
        // A new zero byte is added just before its first bit, so back() exists below and unused
        // high bits of the last byte stay 0.
        if (used_ % 8 == 0) bytes_.push_back(0);
        if (bit != 0) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (1u << (used_ % 8)));
        ++used_;
    }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
    std::size_t used_ = 0;
};

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::optional<unsigned> get(int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i) {
            if (next_ / 8 >= bytes_.size()) return std::nullopt;
            value |= ((static_cast<unsigned>(bytes_[next_ / 8]) >> (next_ % 8)) & 1u) << i;
            ++next_;
        }
        return value;
    }
    // A byte read only in part counts as used.
    std::size_t bytesUsed() const { return (next_ + 7) / 8; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t next_ = 0;
};

// The length field of a span is the smallest odd bit count that holds it.
void PutSpan(BitWriter& out, std::size_t length) {
    // The length must be at least 1, since 0 would wrap around.
    const std::size_t value = length - 1;
    int bits = 1;
    while (bits < 31 && (value >> bits) != 0) bits += 2;
    // For length 10 the value is 9, which needs 4 bits, so bits becomes 5: two zeros, a 1, then 9
    // in five bits.
    for (int k = 0; k < bits / 2; ++k) out.putBit(0);
    out.putBit(1);
    out.put(static_cast<unsigned>(value), bits);
}

}  // namespace

Bytes CompressPages(const Bytes& pages, int width, int height) {
    BitWriter out;
    out.put(static_cast<unsigned>(width - 1), 8);
    out.put(static_cast<unsigned>(height - 1), 8);
    const std::size_t pixels = pages.size() * 8;
    auto pixel = [&](std::size_t i) { return (static_cast<unsigned>(pages[i / 8]) >> (i % 8)) & 1u; };
    if (pixels == 0) return out.take();
    unsigned colour = pixel(0);
    out.putBit(colour);
    std::size_t start = 0;
    // i goes one past the last pixel so that the final span is written too.
    for (std::size_t i = 1; i <= pixels; ++i) {
        if (i < pixels && pixel(i) == colour) continue;
        PutSpan(out, i - start);
        start = i;
        if (i < pixels) colour = pixel(i);
    }
    return out.take();
}

std::optional<DecompressedPages> DecompressPages(std::span<const std::uint8_t> stream) {
    BitReader in(stream);
    const std::optional<unsigned> w = in.get(8);
    const std::optional<unsigned> h = in.get(8);
    std::optional<unsigned> colour = in.get(1);
    if (!w || !h || !colour) return std::nullopt;
    DecompressedPages result;
    result.width = static_cast<int>(*w) + 1;
    result.height = static_cast<int>(*h) + 1;
    result.pages.assign(FrameByteCount(result.width, result.height, ByteAxis::Column), 0);
    const std::size_t pixels = result.pages.size() * 8;
    std::size_t at = 0;
    while (at < pixels) {
        int bits = 1;
        for (;;) {
            const std::optional<unsigned> bit = in.get(1);
            if (!bit) return std::nullopt;
            if (*bit != 0) break;
            bits += 2;
            // PutSpan stops at 31 bits as well; the limit also keeps the shifts in get() below the
            // width of a 32-bit unsigned.
            if (bits > 31) return std::nullopt;
        }
        const std::optional<unsigned> value = in.get(bits);
        if (!value) return std::nullopt;
        const std::size_t length = static_cast<std::size_t>(*value) + 1;
        // Comparing with what is left keeps the writes below inside the pages.
        if (length > pixels - at) return std::nullopt;
        if (*colour != 0)
            for (std::size_t i = at; i < at + length; ++i)
                result.pages[i / 8] = static_cast<std::uint8_t>(result.pages[i / 8] | (1u << (i % 8)));
        at += length;
        *colour ^= 1u;
    }
    result.used = in.bytesUsed();
    return result;
}

}  // namespace dw
