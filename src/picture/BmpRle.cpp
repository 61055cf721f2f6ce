/*
 * Decodes run-length compressed bitmaps of 8 or 4 bits a pixel into 0xAARRGGBB colours.
 * DecodeRleBmp checks the header and palette, fills the picture with the first palette colour,
 * then turns the stream into calls on a Painter, which keeps the current position and writes into
 * that same picture. Stretches of the stream are measured against the file's size before they are
 * read, since the reading helpers check nothing. A refusal returns a fresh result with no pixels,
 * even after part of the picture was painted.
 */
#include "picture/BmpRle.h"

#include <cstdlib>

namespace dw {

namespace {

constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::int64_t kLargestSide = 1 << 15;  // far past any picture we take

// Little-endian; the caller must know that four bytes lie at `at`. Going through unsigned char
// keeps a byte of 0x80 or more from being sign-extended over the higher bits.
std::uint32_t U32(std::span<const char> b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

std::uint32_t U16(std::span<const char> b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

RleBmp Refused(std::string why) {
    RleBmp result;
    result.error = std::move(why);
    return result;
}

// Walks the stream, keeping the picture's rows bottom row first.
class Painter {
public:
    Painter(RleBmp& out, const std::vector<std::uint32_t>& palette, bool bottomUp)
        : out_(out), palette_(palette), bottomUp_(bottomUp) {}

    // A pixel outside the picture is dropped but the position still advances, so an overlong row
    // is cut at the right edge and does not spill into the next. Negative positions need no check,
    // as moves add 0 to 255. An index past a short palette gives opaque black.
    void put(unsigned index) {
        if (x_ < out_.width && y_ < out_.height) {
            const int row = bottomUp_ ? out_.height - 1 - y_ : y_;
            out_.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(out_.width) +
                        static_cast<std::size_t>(x_)] = index < palette_.size() ? palette_[index] : 0xff000000u;
        }
        ++x_;
    }
    void endLine() {
        x_ = 0;
        ++y_;
    }
    void move(int dx, int dy) {
        x_ += dx;
        y_ += dy;
    }
    bool pastEnd() const { return y_ >= out_.height; }

private:
    RleBmp& out_;
    const std::vector<std::uint32_t>& palette_;
    bool bottomUp_;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace

RleBmp DecodeRleBmp(std::span<const char> file) {
    if (file.size() < 54) return Refused("the header is cut short");
    const std::uint32_t dataOffset = U32(file, 10);
    const std::uint32_t headerSize = U32(file, 14);
    if (headerSize < 40 || headerSize > file.size() - 14) return Refused("the header is cut short");
    const auto width = static_cast<std::int32_t>(U32(file, 18));
    const auto height = static_cast<std::int32_t>(U32(file, 22));
    const std::uint32_t bits = U16(file, 28);
    const std::uint32_t compression = U32(file, 30);
    if ((compression == kRle8 && bits != 8) || (compression == kRle4 && bits != 4) ||
        (compression != kRle8 && compression != kRle4))
        return Refused("not a run-length layout");
    // The height is widened before abs because the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    if (width <= 0 || width > kLargestSide || height == 0 || std::abs(std::int64_t{height}) > kLargestSide)
        return Refused("no pixels");

    RleBmp result;
    result.width = width;
    result.height = static_cast<int>(std::abs(std::int64_t{height}));

    // The palette follows the header: BGR and a zero, one entry per colour.
    const std::uint32_t used = U32(file, 46);
    // A count of 0, or one too large for the depth, means the full table: 16 or 256 entries. There
    // is thus at least one entry, which the fill with palette[0] needs.
    const std::size_t colours = used != 0 && used < (1u << bits) ? used : (1u << bits);
    const std::size_t paletteAt = 14 + headerSize;
    if (paletteAt + colours * 4 > file.size()) return Refused("the palette is cut short");
    std::vector<std::uint32_t> palette(colours);
    for (std::size_t i = 0; i < colours; ++i) palette[i] = 0xff000000u | (U32(file, paletteAt + i * 4) & 0xffffffu);

    const std::size_t start = dataOffset != 0 ? dataOffset : paletteAt + colours * 4;
    if (start > file.size()) return Refused("shorter than its pixel data");
    result.pixels.assign(static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height), palette[0]);
    Painter paint(result, palette, height > 0);

    const bool four = compression == kRle4;
    std::size_t at = start;
    auto byte = [&file, &at]() { return static_cast<unsigned>(static_cast<unsigned char>(file[at++])); };
    // Closing the last row ends the loop too, so the end mark may then be absent. `at` stays
    // within the file's size, which keeps the subtractions below from wrapping.
    while (!paint.pastEnd()) {
        if (file.size() - at < 2) return Refused("shorter than its pixel data");
        const unsigned count = byte();
        const unsigned value = byte();
        if (count > 0) {  // a run of one index, or of two alternating nibbles
            // In RLE4, a count of 3 with value 0x5A paints 5, 10, 5.
            for (unsigned i = 0; i < count; ++i) paint.put(four ? ((i % 2 == 0) ? value >> 4 : value & 0x0f) : value);
            continue;
        }
        if (value == 0) {
            paint.endLine();
        } else if (value == 1) {
            return result;  // the end of the picture; the rest stays colour 0
        } else if (value == 2) {
            if (file.size() - at < 2) return Refused("shorter than its pixel data");
            const auto dx = static_cast<int>(byte());
            const auto dy = static_cast<int>(byte());
            paint.move(dx, dy);
        } else {  // `value` indexes given literally, padded to a whole word
            // Five RLE4 indexes take 3 bytes, padded to 4; three RLE8 indexes also take 3, padded
            // to 4. The padding must be skipped as well, or the next pair would be read one byte
            // early.
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            const std::size_t padded = (bytes + 1) / 2 * 2;
            if (file.size() - at < padded) return Refused("shorter than its pixel data");
            for (unsigned i = 0; i < value; ++i) {
                const auto packed = static_cast<unsigned>(static_cast<unsigned char>(file[at + (four ? i / 2 : i)]));
                paint.put(four ? ((i % 2 == 0) ? packed >> 4 : packed & 0x0f) : packed);
            }
            at += padded;
        }
    }
    return result;
}

}  // namespace dw
