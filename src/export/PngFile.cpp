/*
 * Builds a complete PNG in memory, checksums included. EncodePngWithMask lays the frames out as
 * raw rows of grey and alpha bytes, Stored wraps those rows in a zlib stream, and Chunk frames
 * each part with its length and CRC. The output vector only grows at its end, so the order of the
 * calls is the order of the file.
 */
#include "export/PngFile.h"

#include <array>
#include <string_view>

#include "files/WholeFile.h"

namespace dw {

namespace {

// A stored deflate block gives its length in 16 bits, so longer data must be split.
constexpr std::size_t kStoredBlockLimit = 65535;

std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Runs from `from` to the end of the buffer, so it must be called before anything else is
// appended.
std::uint32_t Crc(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = CrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

// The length counts the data alone, while the CRC covers type and data, hence typeStart is taken
// after the length is written.
void Chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const std::uint32_t crc = Crc(out, typeStart);
    PutBig32(out, crc);
}

// A zlib stream of stored blocks.
std::vector<std::uint8_t> Stored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    // The body runs once even for empty input, since the stream needs a final block. 70000 bytes
    // give blocks of 65535 and 4465; the latter starts 01 71 11 8E EE: last-block flag, length low
    // byte first, then its complement.
    do {
        const std::size_t length = std::min(kStoredBlockLimit, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length & 0xFF));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~length >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, which ends a zlib stream high byte first.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePngWithMask(const std::vector<Frame>& sideBySide) {
    std::uint32_t width = 0;
    for (const Frame& frame : sideBySide) width += static_cast<std::uint32_t>(frame.image.width());
    // The first frame sets the row count for all, so the frames must be equally tall.
    const int height = sideBySide.empty() ? 0 : sideBySide.front().image.height();

    std::vector<std::uint8_t> raw;
    // Each row takes one filter byte and two bytes per pixel: 16 by 8 pixels need 8 * 33 = 264.
    raw.reserve(static_cast<std::size_t>(height) * (1 + 2 * std::size_t{width}));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (const Frame& frame : sideBySide) {
            for (int x = 0; x < frame.image.width(); ++x) {
                const bool shown = !frame.mask || frame.mask->pixel(x, y);
                raw.push_back(frame.image.pixel(x, y) ? 0 : 255);
                raw.push_back(shown ? 255 : 0);
            }
        }
    }

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, width);
    PutBig32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 4, 0, 0, 0});  // 8 bits, grey and alpha, deflate, no filter, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", Stored(raw));
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace dw
