#include "picture/BmpPicture.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "picture/LoadFailure.h"

namespace dw {

namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kOs2HeaderBytes = 12;
constexpr std::uint32_t kOpaqueBlack = 0xff000000u;
constexpr std::uint32_t kOpaqueWhite = 0xffffffffu;
constexpr std::uint32_t kTransparent = 0;

using ByteView = std::span<const char>;

std::uint32_t Byte(ByteView b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
std::uint32_t U16(ByteView b, std::size_t at) { return Byte(b, at) | Byte(b, at + 1) << 8; }
std::uint32_t U32(ByteView b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

Failure Refused(const std::string& why) { return DamagedFailure(why); }

int Side(std::int64_t v) { return static_cast<int>(std::min<std::int64_t>(std::abs(v), INT_MAX)); }

// What the file and info headers say. The 52 and 56-byte headers (and the
// 108 and 124-byte ones after them) hold the colour masks themselves; Qt
// reads the first two as OS/2 headers, refusing them, where we read them as
// what they are.
struct Header {
    std::uint32_t bytes = 0;  // of the info header
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: the top row first
    std::uint32_t planes = 1;
    std::uint32_t bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    // Signed, as Qt reads it: an offset that does not point past the
    // palette or the masks is not followed.
    std::int32_t dataOffset = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha when the header holds them

    bool os2() const { return bytes == kOs2HeaderBytes; }
    bool holdsMasks() const { return bytes >= 52 && bytes != 64; }
};

// The header read whole, or why not.
Result<Header> ReadHeader(ByteView file) {
    Header header;
    if (file.size() < kFileHeaderBytes + 4) return Refused("the header is cut short");
    header.dataOffset = static_cast<std::int32_t>(U32(file, 10));
    header.bytes = U32(file, 14);
    if (header.os2()) {
        if (file.size() < kFileHeaderBytes + kOs2HeaderBytes) return Refused("the header is cut short");
        header.width = U16(file, 18);
        header.height = U16(file, 20);
        header.planes = U16(file, 22);
        header.bits = U16(file, 24);
        return header;
    }
    // 64 bytes: the OS/2 2.x header, whose first 40 bytes are Windows' own.
    const std::uint32_t known[] = {40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(known), std::end(known), header.bytes) == std::end(known))
        return Refused(file.size() < kFileHeaderBytes + 40
                           ? "the header is cut short"
                           : "an unknown header of " + std::to_string(header.bytes) + " bytes");
    if (file.size() < kFileHeaderBytes + header.bytes) return Refused("the header is cut short");
    header.width = static_cast<std::int32_t>(U32(file, 18));
    header.height = static_cast<std::int32_t>(U32(file, 22));
    header.planes = U16(file, 26);
    header.bits = U16(file, 28);
    header.compression = U32(file, 30);
    header.coloursUsed = U32(file, 46);
    if (header.holdsMasks())
        for (std::size_t i = 0; i < (header.bytes >= 56 ? 4u : 3u); ++i) header.masks[i] = U32(file, 54 + 4 * i);
    return header;
}

// Done when the layout is one Qt's reader takes, else why not.
Result<void> CheckLayout(const Header& header) {
    const std::uint32_t bits = header.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Refused(std::to_string(bits) + " bits a pixel");
    if (header.planes != 1) return Refused(std::to_string(header.planes) + " planes");
    const std::uint32_t c = header.compression;
    if (!(c == kRgb || (c == kRle4 && bits == 4) || (c == kRle8 && bits == 8) ||
          (c == kBitFields && (bits == 16 || bits == 32))))
        return Refused("compression " + std::to_string(c) + " at " + std::to_string(bits) + " bits");
    if (header.width <= 0 || header.height == 0) return Refused("no pixels");
    return {};
}

// One channel of a 16 or 32-bit pixel, as Qt 6.4 reads it: the bits of its
// mask moved down, times 256 over their range, so that 5 bits give 0 to 248
// (not 255). Qt gives 0 for a mask wider than 8 bits, which turns a 10-bit
// picture black: such a mask keeps its top 8 bits instead.
class Channel {
public:
    explicit Channel(std::uint32_t mask) : mask_(mask) {
        auto range = [this] { return mask_ >> shift_; };
        while (range() != 0 && (range() & 1) == 0) ++shift_;
        while (range() > 0xff) ++shift_;
        scale_ = 256 / (range() + 1);
    }
    bool present() const { return mask_ != 0; }
    std::uint32_t operator()(std::uint32_t pixel) const { return ((pixel & mask_) >> shift_) * scale_; }

private:
    std::uint32_t mask_;
    unsigned shift_ = 0;
    std::uint32_t scale_ = 1;
};

struct Channels {
    Channel red, green, blue, alpha;
};

// The masks of a 16 or 32-bit picture: those the header or the three words
// after it give for BI_BITFIELDS, else 5-5-5 or 8-8-8. Qt takes the alpha of
// BI_RGB's fourth byte only from a header that names it with 0xFF000000.
Channels MasksOf(const Header& header, const std::array<std::uint32_t, 3>& following) {
    if (header.compression == kBitFields) {
        const std::span<const std::uint32_t> rgb =
            header.holdsMasks() ? std::span<const std::uint32_t>(header.masks) : following;
        return {Channel(rgb[0]), Channel(rgb[1]), Channel(rgb[2]), Channel(header.masks[3])};
    }
    if (header.bits == 16) return {Channel(0x7c00), Channel(0x03e0), Channel(0x001f), Channel(0)};
    const bool alpha = header.bits == 32 && header.masks[3] == 0xff000000u;
    return {Channel(0xff0000), Channel(0xff00), Channel(0xff), Channel(alpha ? 0xff000000u : 0)};
}

// Where each row of the file goes in the picture.
int RowOf(const Header& header, int fileRow, int height) { return header.height > 0 ? height - 1 - fileRow : fileRow; }

// False when an index past the palette gave a transparent pixel.
bool ReadPaletteRows(ByteView file, std::size_t start, const Header& header, const std::vector<std::uint32_t>& palette,
                     Picture& picture) {
    const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) * header.bits + 31) / 32 * 4;
    // Past the palette Qt's 1-bit pictures stand for black and white, its 4
    // and 8-bit ones for a transparent pixel.
    const std::uint32_t beyond = header.bits == 1 ? kOpaqueWhite : kTransparent;
    const unsigned perByte = 8 / header.bits;
    const unsigned lowBits = (1u << header.bits) - 1;
    bool within = true;
    for (int y = 0; y < picture.height; ++y) {
        const std::size_t row = start + static_cast<std::size_t>(y) * rowBytes;
        std::uint32_t* out = picture.row(RowOf(header, y, picture.height));
        for (int x = 0; x < picture.width; ++x) {
            const auto at = static_cast<unsigned>(x);
            const unsigned shift = (perByte - 1 - at % perByte) * header.bits;
            const unsigned index = (Byte(file, row + at / perByte) >> shift) & lowBits;
            within = within && (index < palette.size() || beyond != kTransparent);
            out[x] = index < palette.size() ? palette[index] : beyond;
        }
    }
    return within;
}

void ReadMaskedRows(ByteView file, std::size_t start, const Header& header, const Channels& masks, Picture& picture) {
    const std::size_t pixelBytes = header.bits / 8;
    const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) * header.bits + 31) / 32 * 4;
    const bool alpha = masks.alpha.present();
    for (int y = 0; y < picture.height; ++y) {
        std::size_t at = start + static_cast<std::size_t>(y) * rowBytes;
        std::uint32_t* out = picture.row(RowOf(header, y, picture.height));
        for (int x = 0; x < picture.width; ++x, at += pixelBytes) {
            std::uint32_t pixel = 0;
            for (std::size_t i = 0; i < pixelBytes; ++i) pixel |= Byte(file, at + i) << (8 * i);
            out[x] = (alpha ? masks.alpha(pixel) : 0xffu) << 24 | masks.red(pixel) << 16 | masks.green(pixel) << 8 |
                     masks.blue(pixel);
        }
    }
}

// Walks a run-length stream, keeping the picture's rows bottom row first.
class Painter {
public:
    Painter(Picture& out, const std::vector<std::uint32_t>& palette, bool bottomUp)
        : out_(out), palette_(palette), bottomUp_(bottomUp) {}

    // Past the row's end nothing is drawn: the place stops there, so that
    // no stream, however long, overflows it.
    void put(unsigned index) {
        if (x_ >= out_.width || y_ >= out_.height) return;
        const int row = bottomUp_ ? out_.height - 1 - y_ : y_;
        out_.row(row)[x_++] = index < palette_.size() ? palette_[index] : kOpaqueBlack;
    }
    void endLine() {
        x_ = 0;
        ++y_;
    }
    void move(int dx, int dy) {
        x_ = std::min(x_ + dx, out_.width);
        y_ = std::min(y_ + dy, out_.height);
    }
    bool pastEnd() const { return y_ >= out_.height; }

private:
    Picture& out_;
    const std::vector<std::uint32_t>& palette_;
    bool bottomUp_;
    int x_ = 0;
    int y_ = 0;
};

// Done when the stream reached its end mark or the last row, else why not.
Result<void> ReadRunLengths(ByteView file, std::size_t at, const Header& header,
                            const std::vector<std::uint32_t>& palette, Picture& picture) {
    std::fill(picture.pixels.begin(), picture.pixels.end(), palette[0]);
    Painter paint(picture, palette, header.height > 0);
    const bool four = header.compression == kRle4;
    auto byte = [&file, &at]() { return static_cast<unsigned>(Byte(file, at++)); };
    while (!paint.pastEnd()) {
        if (file.size() - at < 2) return Refused("shorter than its pixel data");
        const unsigned count = byte();
        const unsigned value = byte();
        if (count > 0) {  // a run of one index, or of two alternating nibbles
            for (unsigned i = 0; i < count; ++i) paint.put(four ? ((i % 2 == 0) ? value >> 4 : value & 0x0f) : value);
            continue;
        }
        if (value == 0) {
            paint.endLine();
        } else if (value == 1) {
            return {};  // the end of the picture; the rest stays colour 0
        } else if (value == 2) {
            if (file.size() - at < 2) return Refused("shorter than its pixel data");
            const auto dx = static_cast<int>(byte());
            const auto dy = static_cast<int>(byte());
            paint.move(dx, dy);
        } else {  // `value` indexes given literally, padded to a whole word
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            const std::size_t padded = (bytes + 1) / 2 * 2;
            if (file.size() - at < padded) return Refused("shorter than its pixel data");
            for (unsigned i = 0; i < value; ++i) {
                const unsigned packed = Byte(file, at + (four ? i / 2 : i));
                paint.put(four ? ((i % 2 == 0) ? packed >> 4 : packed & 0x0f) : packed);
            }
            at += padded;
        }
    }
    return {};
}

}  // namespace

DecodeResult DecodeBmpPicture(ByteView file, int maxSide, std::int64_t maxPixels) {
    const Result<Header> read = ReadHeader(file);
    if (!read) return read.failure();
    const Header& header = *read;
    const int width = Side(header.width);
    const int height = Side(header.height);
    if (width > maxSide || height > maxSide || std::int64_t{width} * height > maxPixels)
        return DecodedPicture::tooLarge(PixelSize(width, height));
    if (const Result<void> layout = CheckLayout(header); !layout) return layout.failure();

    // After the info header: the palette of up to 256 colours, or the
    // three masks of BI_BITFIELDS where the header does not hold them.
    std::size_t at = kFileHeaderBytes + header.bytes;
    std::vector<std::uint32_t> palette;
    std::array<std::uint32_t, 3> following{};
    if (header.bits <= 8) {
        const std::size_t colours = header.coloursUsed != 0 ? header.coloursUsed : std::size_t{1} << header.bits;
        if (colours > 256) return Refused(std::to_string(colours) + " colours in its palette");
        const std::size_t entry = header.os2() ? 3 : 4;
        if (file.size() - at < colours * entry) return Refused("the palette is cut short");
        for (std::size_t i = 0; i < colours; ++i, at += entry)
            palette.push_back(kOpaqueBlack | Byte(file, at + 2) << 16 | Byte(file, at + 1) << 8 | Byte(file, at));
    } else if (header.compression == kBitFields && !header.holdsMasks()) {
        if (file.size() - at < 12) return Refused("the colour masks are cut short");
        for (std::size_t i = 0; i < 3; ++i, at += 4) following[i] = U32(file, at);
    }
    if (header.dataOffset > 0 && static_cast<std::size_t>(header.dataOffset) > at)
        at = static_cast<std::size_t>(header.dataOffset);
    if (at >= file.size()) return Refused("shorter than its pixel data");

    Picture picture = MakePicture(width, height);
    const bool runLength = header.compression == kRle4 || header.compression == kRle8;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * header.bits + 31) / 32 * 4;
    if (!runLength && (file.size() - at) / rowBytes < static_cast<std::size_t>(height))
        return Refused("shorter than its pixel data");
    if (runLength) {
        if (const Result<void> run = ReadRunLengths(file, at, header, palette, picture); !run) return run.failure();
        picture.opaque = true;
    } else if (header.bits <= 8) {
        picture.opaque = ReadPaletteRows(file, at, header, palette, picture);
    } else {
        const Channels masks = MasksOf(header, following);
        ReadMaskedRows(file, at, header, masks, picture);
        picture.opaque = !masks.alpha.present();
    }
    return DecodedOrDamaged(std::move(picture));
}

}  // namespace dw
