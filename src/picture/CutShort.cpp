#include "picture/CutShort.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "picture/LoadFailure.h"

namespace dw {

namespace {

using Index = std::int64_t;

Index Count(ContentView bytes) { return static_cast<Index>(bytes.size()); }

unsigned Byte(ContentView bytes, Index at) { return static_cast<unsigned char>(bytes[static_cast<std::size_t>(at)]); }

std::int64_t BigEndian(ContentView bytes, Index at, int length) {
    std::int64_t value = 0;
    for (int i = 0; i < length; ++i) value = value << 8 | Byte(bytes, at + i);
    return value;
}

// The size of a GIF colour table whose flags say it follows, else 0.
Index ColourTableBytes(unsigned flags) { return (flags & 0x80) != 0 ? 3 * (Index{2} << (flags & 7)) : 0; }

// "its first picture", "its frame 2": a picture of the walk, from 0.
std::string PictureName(int frames) {
    return frames == 0 ? "its first picture" : "its frame " + std::to_string(frames + 1);
}

}  // namespace

Result<GifBlocks> WalkGifBlocks(ContentView bytes) {
    GifBlocks blocks;
    const Index size = Count(bytes);
    if (size < 13) return DamagedFailure("cut short in its header");  // signature and logical screen
    const std::int64_t screen =
        std::int64_t{Byte(bytes, 6) | Byte(bytes, 7) << 8} * (Byte(bytes, 8) | Byte(bytes, 9) << 8);
    Index at = 13 + ColourTableBytes(Byte(bytes, 10));
    if (at > size) {
        return DamagedFailure("cut short in its colour table");
    }
    // Past a chain of data sub-blocks, each after its length, up to the
    // empty one that ends it; false when the file ends first.
    auto skipSubBlocks = [&] {
        while (at < size) {
            const unsigned length = Byte(bytes, at++);
            if (length == 0) return true;
            at += length;
        }
        return false;
    };
    while (at < size) {
        const unsigned introducer = Byte(bytes, at);
        if (introducer == 0x3b) return blocks;  // the trailer
        if (introducer == 0x21) {               // an extension: its label, then sub-blocks
            at += 2;
            if (!skipSubBlocks()) {
                return DamagedFailure("cut short in an extension");
            }
        } else if (introducer == 0x2c) {  // a picture
            bool whole = at + 10 <= size;
            if (whole) {
                const std::int64_t area = std::int64_t{Byte(bytes, at + 5) | Byte(bytes, at + 6) << 8} *
                                          (Byte(bytes, at + 7) | Byte(bytes, at + 8) << 8);
                blocks.pixels += std::max(area, screen);
                at += 10 + ColourTableBytes(Byte(bytes, at + 9)) + 1;  // descriptor, table, code size
                whole = at <= size;
                // giflib reads no codes wider than a GIF's 8 bits a pixel
                // start, and would call the file unreadable.
                if (whole && Byte(bytes, at - 1) > 8) {
                    return DamagedFailure(PictureName(blocks.frames) + "'s LZW code size is " +
                                          std::to_string(Byte(bytes, at - 1)) + ", more than 8");
                }
                whole = whole && skipSubBlocks();
            }
            if (!whole) {
                return DamagedFailure("cut short in " + PictureName(blocks.frames));
            }
            ++blocks.frames;
        } else {
            return blocks;  // no block: the reader judges what follows
        }
    }
    if (blocks.frames == 0) return DamagedFailure("cut short before its first picture");
    return blocks;
}

Result<void> CheckGifBlocks(ContentView bytes) {
    const Result<GifBlocks> walked = WalkGifBlocks(bytes);
    if (!walked) return walked.failure();
    return {};
}

Result<void> CheckXbmValues(ContentView bytes) {
    const PixelSize size = HeaderStatedSize(bytes, PictureFormat::Xbm);
    const std::size_t bits = bytes.find("_bits");
    // Qt's reader refuses a file without them, and tells a size past the bound.
    if (!size.isValid() || bits == ContentView::npos || !FitsDecoderLimit(size)) return {};
    // Qt's reader takes each "0x" and two hex digits as a byte of a row.
    const std::int64_t needed = std::int64_t{(size.width() + 7) / 8} * size.height();
    std::int64_t values = 0;
    for (std::size_t at = bytes.find("0x", bits); at != ContentView::npos && values < needed;
         at = bytes.find("0x", at + 2))
        if (at + 3 < bytes.size() && std::isxdigit(static_cast<unsigned char>(bytes[at + 2])) &&
            std::isxdigit(static_cast<unsigned char>(bytes[at + 3])))
            ++values;
    if (values == needed) return {};
    return DamagedFailure("cut short after " + std::to_string(values) + " of its " + std::to_string(needed) +
                          " values");
}

Result<void> CheckPsdSections(ContentView bytes) {
    const Index size = Count(bytes);
    if (size < 26) return DamagedFailure("cut short in its header");
    const std::int64_t version = BigEndian(bytes, 4, 2);  // 2: a large document
    const std::int64_t channels = BigEndian(bytes, 12, 2);
    const std::int64_t rows = BigEndian(bytes, 14, 4);
    const std::int64_t columns = BigEndian(bytes, 18, 4);
    const std::int64_t depth = BigEndian(bytes, 22, 2);
    // Past what any document holds, ImageMagick refuses the header itself.
    if ((version != 1 && version != 2) || channels > 56 || rows > 300'000 || columns > 300'000 || depth > 32) return {};
    Index at = 26;
    // Each section after its length; a large document's layers have 8 bytes of it.
    for (const char* section : {"colour data", "resources", "layers"}) {
        const int lengthBytes = version == 2 && std::string_view(section) == "layers" ? 8 : 4;
        if (at + lengthBytes > size) return DamagedFailure(std::string("cut short in its ") + section);
        const std::int64_t length = BigEndian(bytes, at, lengthBytes);
        at += lengthBytes;
        if (length < 0 || length > size - at) return DamagedFailure(std::string("cut short in its ") + section);
        at += length;
    }
    const Failure cut = DamagedFailure("cut short in its merged picture");
    if (at + 2 > size) return cut;
    const std::int64_t compression = BigEndian(bytes, at, 2);
    at += 2;
    const std::int64_t planeRows = channels * rows;
    if (compression == 0)
        return planeRows * ((columns * depth + 7) / 8) > size - at ? Result<void>(cut) : Result<void>();
    if (compression != 1) return {};  // ImageMagick reads no other merged picture
    // PackBits: the byte count of every row of every plane, then the rows.
    const int countBytes = version == 2 ? 4 : 2;
    if (planeRows * countBytes > size - at) return cut;
    std::int64_t packed = 0;
    for (std::int64_t row = 0; row < planeRows; ++row) packed += BigEndian(bytes, at + row * countBytes, countBytes);
    return packed > size - at - planeRows * countBytes ? Result<void>(cut) : Result<void>();
}

}  // namespace dw
