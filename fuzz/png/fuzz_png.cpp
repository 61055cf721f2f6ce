// Bytes into the PNG reader. The first byte chooses how the rest is taken:
// bit 0 recomputes every chunk's CRC, bit 1 deflates each IDAT's content
// first and bit 2 ends the file after its last whole chunk with an IEND,
// so that mutations reach the pixels, the filters and the header fields
// instead of stopping at a CRC, in zlib or at a length. A picture that
// reads holds exactly its pixels, within the bounds, and they are the ones
// Qt's reader gives; a file libpng refuses, Qt refuses too.
#include <zlib.h>

#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "Require.h"
#include "picture/PngPicture.h"

namespace {

constexpr int kMaxSide = 2048;
constexpr std::int64_t kMaxPixels = 1'000'000;

std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// The file with each chunk rebuilt as the mode says; whatever follows the
// last whole chunk is kept as it is, or replaced by an IEND.
std::vector<unsigned char> Rebuilt(const std::vector<unsigned char>& in, bool fixCrc, bool deflate, bool end) {
    if (in.size() < 8) return in;
    std::vector<unsigned char> out(in.begin(), in.begin() + 8);
    std::size_t at = 8;
    while (at + 12 <= in.size()) {
        const std::size_t length = U32(in, at);
        if (length > in.size() - at - 12) break;
        std::vector<unsigned char> body(in.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                        in.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        if (deflate && std::equal(body.begin(), body.begin() + 4, "IDAT")) {
            uLongf packed = compressBound(static_cast<uLong>(length));
            std::vector<unsigned char> data(packed);
            compress(data.data(), &packed, body.data() + 4, static_cast<uLong>(length));
            body.resize(4);
            body.insert(body.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(packed));
        }
        PutU32(out, static_cast<std::uint32_t>(body.size() - 4));
        out.insert(out.end(), body.begin(), body.end());
        const std::uint32_t crc =
            fixCrc ? static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())))
                   : U32(in, at + 8 + length);
        PutU32(out, crc);
        at += 12 + length;
    }
    if (!end) {
        out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(at), in.end());
        return out;
    }
    const unsigned char iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    out.insert(out.end(), std::begin(iend), std::end(iend));
    return out;
}

bool CutShort(const std::string& error) {
    return error == "a chunk is cut short" || error == "cut short before its end (IEND)";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::vector<unsigned char> given(data + 1, data + size);
    const std::vector<unsigned char> file = Rebuilt(given, (data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0);
    const std::span<const char> bytes(reinterpret_cast<const char*>(file.data()), file.size());
    const dw::ReaderResult png = dw::DecodePngPicture(bytes, kMaxSide, kMaxPixels);
    switch (png.status) {
        case dw::ReaderResult::Status::Ok: {
            const dw::Picture& p = png.picture;
            Require(p.width > 0 && p.height > 0 && p.width == png.width && p.height == png.height, "its size");
            Require(p.width <= kMaxSide && p.height <= kMaxSide && std::int64_t{p.width} * p.height <= kMaxPixels,
                    "within the bounds");
            Require(p.pixels.size() == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height),
                    "one colour a pixel");
            Require(png.error.empty(), "no error with a picture");
            if (p.opaque)
                for (std::uint32_t pixel : p.pixels) Require(pixel >> 24 == 0xff, "opaque means every alpha is 255");
            const QImage qt = QImage::fromData(file.data(), static_cast<int>(file.size()), "PNG")
                                  .convertToFormat(QImage::Format_ARGB32);
            Require(!qt.isNull() && qt.width() == p.width && qt.height() == p.height, "Qt reads it at its size");
            // Qt's reader misplaces the samples of a 16-bit RGB with tRNS.
            if (file[24] == 16 && file[25] == 2 && !p.opaque) break;
            for (int y = 0; y < p.height; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(qt.constScanLine(y));
                for (int x = 0; x < p.width; ++x) Require(p.at(x, y) == line[x], "every pixel as Qt reads it");
            }
            break;
        }
        case dw::ReaderResult::Status::TooLarge:
            Require(png.width > kMaxSide || png.height > kMaxSide || std::int64_t{png.width} * png.height > kMaxPixels,
                    "too large only past a bound");
            Require(png.picture.isNull(), "nothing decoded when too large");
            break;
        case dw::ReaderResult::Status::Damaged:
            Require(!png.error.empty(), "a damaged file says why");
            Require(png.picture.isNull(), "no pixels when damaged");
            // Qt makes up a missing IEND CRC; anything libpng refuses, Qt refuses.
            if (!CutShort(png.error))
                Require(QImage::fromData(file.data(), static_cast<int>(file.size()), "PNG").isNull(),
                        "Qt refuses it too");
            break;
    }
    return 0;
}
