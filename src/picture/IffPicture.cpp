/*
 * Decodes IFF pictures from memory, both ILBM, whose pixels are spread over bit planes, and PBM,
 * with a byte for each pixel. One pass over the chunks gathers the header, palette, view modes and
 * body, and notes what went wrong as text. The size is judged before that text, and the form type
 * then picks the decoder. Both decoders check that the body can hold the rows before they allocate
 * the picture, then pull the rows in order through a reader that keeps its place between them. A
 * transparent pixel keeps its colour and loses only its alpha.
 */
#include "picture/IffPicture.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "picture/LoadFailure.h"

namespace dw {

namespace {

using ByteView = std::span<const std::uint8_t>;

// IFF numbers are big-endian: 00 00 01 02 gives 258. Nothing is checked here, so the caller must
// know that four bytes are there.
std::uint32_t U32(ByteView b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

std::uint32_t U16(ByteView b, std::size_t at) { return std::uint32_t{b[at]} << 8 | b[at + 1]; }

// Compares exactly four bytes, so `at` + 4 must lie within the view.
bool IsId(ByteView b, std::size_t at, const char* id) { return std::memcmp(b.data() + at, id, 4) == 0; }

// Bits of the CAMG view modes. DecodeIlbm heeds them only with a fitting number of planes.
constexpr std::uint32_t kExtraHalfBrite = 0x80;
constexpr std::uint32_t kHam = 0x800;

// The masking byte of BMHD. A mask plane is stored in the body as one more plane for each row,
// while the last two values both make one colour index transparent.
enum Masking : std::uint8_t { kNoMask = 0, kMaskPlane = 1, kTransparentColour = 2, kLasso = 3 };

// The BMHD values as they stand in the file, not yet checked. The sides come from 16 bits, so they
// lie between 0 and 65535.
struct Header {
    int width = 0;
    int height = 0;
    int planes = 0;
    int masking = kNoMask;
    int compression = 0;
    unsigned transparent = 0;
};

// `error` is empty only when a BODY was reached after a BMHD. The header can be set beside an
// error, which lets the size be judged first.
struct Chunks {
    std::optional<Header> header;
    std::vector<std::uint32_t> palette;  // opaque colours
    bool hasPalette = false;
    std::uint32_t viewModes = 0;
    // A view into the file's bytes, which must outlive it.
    ByteView body;
    bool hasBody = false;
    std::string error;
};

Failure Damaged(const std::string& why) { return DamagedFailure(why); }

std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return 0xff000000u | r << 16 | g << 8 | b; }

// Old files keep 4-bit values in the high nibble: 0xF0 is meant as white.
std::vector<std::uint32_t> ReadPalette(ByteView data) {
    const std::size_t count = data.size() / 3;
    bool fourBit = count > 0;
    // One value with a low nibble other than 0 makes the whole map 8-bit, so the entries are all
    // widened or all left alone.
    for (std::size_t i = 0; i < count * 3; ++i) fourBit = fourBit && (data[i] & 0x0f) == 0;
    std::vector<std::uint32_t> palette(count);
    for (std::size_t i = 0; i < count; ++i) {
        unsigned c[3];
        for (std::size_t k = 0; k < 3; ++k) {
            const unsigned v = data[i * 3 + k];
            // 0x80 becomes 0x88 and 0xF0 becomes 0xFF, so the brightest value reaches full white.
            c[k] = fourBit ? (v | v >> 4) : v;  // v * 17 / 16 for a high nibble
        }
        palette[i] = Rgb(c[0], c[1], c[2]);
    }
    return palette;
}

// The chunks up to BODY; unknown ones are skipped.
Chunks ReadChunks(ByteView file) {
    Chunks chunks;
    // The size at offset 4 counts from byte 8. A claim beyond the file is cut to what is there.
    const std::size_t end = std::min<std::size_t>(file.size(), std::size_t{8} + U32(file, 4));
    // The first chunk follows "FORM", the size and the form type, 12 bytes in all. With fewer than
    // 8 bytes left there is no room for an id and a size.
    for (std::size_t at = 12; at + 8 <= end;) {
        const std::size_t size = U32(file, at + 4);
        const std::size_t data = at + 8;
        // A chunk that claims more than is left is cut rather than refused, so a shortened BODY
        // still reaches the decoder, which judges it by its rows.
        const ByteView content = file.subspan(data, std::min(size, end - data));
        if (IsId(file, at, "BMHD")) {
            if (content.size() < 20) {
                chunks.error = "the BMHD chunk is cut short";
                return chunks;
            }
            Header header;
            header.width = static_cast<int>(U16(content, 0));
            header.height = static_cast<int>(U16(content, 2));
            header.planes = content[8];
            header.masking = content[9];
            header.compression = content[10];
            header.transparent = U16(content, 12);
            chunks.header = header;
        } else if (IsId(file, at, "CMAP")) {
            chunks.palette = ReadPalette(content);
            // Kept apart from the palette because an empty CMAP counts too: its colours become
            // black, not grey levels.
            chunks.hasPalette = true;
        } else if (IsId(file, at, "CAMG") && content.size() >= 4) {
            chunks.viewModes = U32(content, 0);
        } else if (IsId(file, at, "BODY")) {
            if (!chunks.header) {
                chunks.error = "BODY comes before BMHD";
                return chunks;
            }
            chunks.body = content;
            chunks.hasBody = true;
            // Reading ends here, so a CMAP or CAMG counts only when it comes before BODY.
            return chunks;
        }
        // A chunk cut by the end is the last one, and stopping here keeps a huge size out of the
        // sum below.
        if (size > end - data) break;
        // With 21 bytes of data from offset 56 the next chunk starts at 56 + 21 + 1 = 78.
        at = data + size + (size & 1);  // padded to an even length
    }
    chunks.error = chunks.header ? "no BODY chunk" : "no BMHD chunk";
    return chunks;
}

// Reads rows of a fixed length from the body, raw or ByteRun1.
class RowReader {
public:
    RowReader(ByteView body, bool compressed) : body_(body), compressed_(compressed) {}

    // False when the body ends before the row is whole.
    bool read(std::vector<std::uint8_t>& row) {
        if (!compressed_) {
            // `at_` is at most the body's size, so the difference cannot wrap.
            if (body_.size() - at_ < row.size()) return false;
            std::copy_n(body_.begin() + static_cast<std::ptrdiff_t>(at_), row.size(), row.begin());
            at_ += row.size();
            return true;
        }
        std::size_t filled = 0;
        while (filled < row.size()) {
            if (at_ >= body_.size()) return false;
            // The control byte is signed: 0x02 copies the next 3 bytes, 0xFE (-2) repeats the next
            // byte 3 times, and 0x80 (-128) does nothing.
            const auto n = static_cast<std::int8_t>(body_[at_++]);
            if (n >= 0) {  // n + 1 bytes as they are
                const std::size_t count = static_cast<std::size_t>(n) + 1;
                if (body_.size() - at_ < count) return false;
                const std::size_t kept = std::min(count, row.size() - filled);  // a run past the row is cut
                std::copy_n(body_.begin() + static_cast<std::ptrdiff_t>(at_), kept,
                            row.begin() + static_cast<std::ptrdiff_t>(filled));
                // The whole run is passed, with the part that was cut, so the next row starts at a
                // control byte and not inside old data.
                at_ += count;
                filled += kept;
            } else if (n != -128) {  // the next byte 1 - n times
                if (at_ >= body_.size()) return false;
                const std::uint8_t value = body_[at_++];
                const std::size_t count = std::min(static_cast<std::size_t>(1 - n), row.size() - filled);
                std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(filled), count, value);
                filled += count;
            }
        }
        return true;
    }

private:
    ByteView body_;
    bool compressed_;
    std::size_t at_ = 0;
};

// Where memory is at stake, strict: a body too short for its rows is
// refused before the picture is allocated. A ByteRun1 pair of two bytes
// gives at most 128.
bool BodyCanHold(const Chunks& chunks, std::size_t rowBytes, std::size_t rows) {
    // 128 bytes from a pair is 64 for each byte of the body: 10 compressed bytes give at most 640.
    const std::size_t most = chunks.body.size() * (chunks.header->compression == 1 ? 64 : 1);
    // Dividing avoids a product that could overflow. Of those 640 bytes, 16 rows of 40 fit (640 /
    // 16 = 40), but 17 do not (640 / 17 = 37).
    return rows == 0 || rowBytes <= most / rows;
}

// The leftmost pixel is the highest bit of its byte: x = 10 reads bit 5 of byte 1.
bool Bit(const std::vector<std::uint8_t>& row, std::size_t x) { return (row[x / 8] >> (7 - x % 8) & 1) != 0; }

// The colours of planes of 8 or fewer: CMAP, Extra Half-Brite's darker
// half, or grey levels without CMAP.
std::vector<std::uint32_t> IndexedColours(const Chunks& chunks, int planes, bool halfBrite) {
    std::vector<std::uint32_t> colours = chunks.palette;
    const std::size_t count = std::size_t{1} << planes;
    if (!chunks.hasPalette) {
        colours.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Spreads the indexes evenly from black to white: 2 planes give 0, 85, 170 and 255.
            const auto grey = static_cast<unsigned>(i * 255 / (count - 1 == 0 ? 1 : count - 1));
            colours[i] = Rgb(grey, grey, grey);
        }
    }
    if (halfBrite) {
        // Makes sure that entries 0 to 31 exist before they are halved. Whatever CMAP held from 32
        // on is overwritten.
        colours.resize(64, Rgb(0, 0, 0));
        // Halves the three channels in one shift; the mask removes the bit that each receives from
        // the channel above. 0xff804020 becomes 0xff402010.
        for (std::size_t i = 0; i < 32; ++i) colours[32 + i] = 0xff000000u | (colours[i] >> 1 & 0x7f7f7fu);
    }
    // From here on a value of `planes` bits can be looked up without a check, which both decoders
    // rely on. A longer CMAP keeps its further entries.
    colours.resize(std::max(colours.size(), count), Rgb(0, 0, 0));  // missing entries are black
    return colours;
}

// HAM: the top two bits keep the colour of the pixel to the left but for
// one channel, or take a palette entry; each row starts from entry 0.
class HamRow {
public:
    // `colours` is kept by reference, so it must outlive the row, and it must not be empty. 6
    // planes leave 4 data bits and 8 planes leave 6.
    HamRow(const std::vector<std::uint32_t>& colours, int planes)
        : colours_(colours), dataBits_(planes - 2), colour_(colours[0]) {}

    std::uint32_t next(unsigned index) {
        // With 6 planes the index 0x2A splits into control 2 and data 0xA, which sets red to 0xAA.
        const unsigned control = index >> dataBits_;
        const unsigned data = index & ((1u << dataBits_) - 1);
        // The data bits become the channel's high bits, repeated below.
        const unsigned value = dataBits_ == 4 ? (data << 4 | data) : (data << 2 | data >> 4);
        // The controls 1, 2 and 3 stand for blue, red and green, which is not the order of the
        // channels in the colour.
        switch (control) {
            case 0:
                colour_ = colours_[data];
                break;
            case 1:
                colour_ = (colour_ & 0xffffff00u) | value;
                break;
            case 2:
                colour_ = (colour_ & 0xff00ffffu) | value << 16;
                break;
            default:
                colour_ = (colour_ & 0xffff00ffu) | value << 8;
                break;
        }
        return colour_;
    }

private:
    const std::vector<std::uint32_t>& colours_;
    int dataBits_;
    std::uint32_t colour_;
};

// A row is stored as its planes one after the other, followed by the mask plane if there is one.
// Each pixel gathers one bit from each plane. The caller has already checked the header, the sides
// and the compression.
DecodeResult DecodeIlbm(const Chunks& chunks) {
    const Header& h = *chunks.header;
    // HAM goes before Extra Half-Brite when both bits are set. With another number of planes the
    // bits are ignored and the values are plain indexes.
    const bool ham = (chunks.viewModes & kHam) != 0 && (h.planes == 6 || h.planes == 8);
    const bool halfBrite = !ham && (chunks.viewModes & kExtraHalfBrite) != 0 && h.planes == 6;
    const bool direct = h.planes == 24 || h.planes == 32;
    if (!direct && (h.planes < 1 || h.planes > 8)) return Damaged("ILBM with " + std::to_string(h.planes) + " planes");
    const std::vector<std::uint32_t> colours =
        direct ? std::vector<std::uint32_t>{} : IndexedColours(chunks, h.planes, halfBrite);
    // Direct colours have no index to compare with the transparent one.
    const bool transparentColour = !direct && (h.masking == kTransparentColour || h.masking == kLasso);

    const auto width = static_cast<std::size_t>(h.width);
    // Each plane's row is padded to 16 bits: a width of 17 takes 4 bytes.
    const std::size_t rowBytes = (width + 15) / 16 * 2;
    const std::size_t units = static_cast<std::size_t>(h.planes) + (h.masking == kMaskPlane ? 1 : 0);
    if (!BodyCanHold(chunks, rowBytes * units, static_cast<std::size_t>(h.height)))
        return Damaged("the BODY ends early");
    Picture picture = MakePicture(h.width, h.height);
    std::vector<std::vector<std::uint8_t>> planes(static_cast<std::size_t>(h.planes),
                                                  std::vector<std::uint8_t>(rowBytes));
    std::vector<std::uint8_t> mask(rowBytes);
    RowReader reader(chunks.body, h.compression == 1);
    for (int y = 0; y < h.height; ++y) {
        for (auto& plane : planes)
            if (!reader.read(plane)) return Damaged("the BODY ends early");
        if (h.masking == kMaskPlane && !reader.read(mask)) return Damaged("the BODY ends early");
        std::optional<HamRow> hamRow;
        if (ham) hamRow.emplace(colours, h.planes);
        std::uint32_t* out = picture.row(y);
        for (std::size_t x = 0; x < width; ++x) {
            unsigned value = 0;
            // Plane 0 gives the lowest bit, so bits set in planes 0 and 2 make the value 5.
            for (std::size_t p = 0; p < planes.size(); ++p) value |= static_cast<unsigned>(Bit(planes[p], x)) << p;
            std::uint32_t colour;
            if (direct) {
                // Planes 0 to 7 hold red, 8 to 15 green, 16 to 23 blue, and with 32 planes the
                // last eight hold alpha.
                const unsigned r = value & 0xff, g = value >> 8 & 0xff, b = value >> 16 & 0xff;
                const unsigned a = h.planes == 32 ? value >> 24 & 0xff : 0xff;
                colour = a << 24 | r << 16 | g << 8 | b;
            } else if (ham) {
                // Called for masked pixels too, since the pixel to the right may build on this
                // colour.
                colour = hamRow->next(value);
            } else {
                colour = colours[value];
                if (transparentColour && value == h.transparent) colour &= 0x00ffffffu;
            }
            // A 0 in the mask plane makes the pixel transparent, whichever way its colour was
            // found.
            if (h.masking == kMaskPlane && !Bit(mask, x)) colour &= 0x00ffffffu;
            out[x] = colour;
        }
    }
    return DecodedOrDamaged(std::move(picture));
}

DecodeResult DecodePbm(const Chunks& chunks) {
    const Header& h = *chunks.header;
    if (h.planes != 8) return Damaged("PBM with " + std::to_string(h.planes) + " planes");
    const auto width = static_cast<std::size_t>(h.width);
    const auto height = static_cast<std::size_t>(h.height);
    // Rows are padded to an even length unless the body's size says otherwise: a width of 5 takes
    // 6 bytes.
    std::size_t rowLength = (width + 1) / 2 * 2;
    // Writers disagreed on odd widths; an uncompressed body's size tells.
    if (h.compression == 0) {
        // For 5x4 pixels a body of 20 bytes means rows of 5, one of 64 means rows padded to 16,
        // and another size leaves them at 6.
        if (chunks.body.size() == width * height)
            rowLength = width;
        else if (chunks.body.size() == (width + 15) / 16 * 16 * height)
            rowLength = (width + 15) / 16 * 16;
    }
    if (!BodyCanHold(chunks, rowLength, height)) return Damaged("the BODY ends early");
    Picture picture = MakePicture(h.width, h.height);
    // Eight planes give at least 256 entries, so a byte from the row is always a valid index.
    const std::vector<std::uint32_t> colours = IndexedColours(chunks, 8, false);
    const bool transparentColour = h.masking == kTransparentColour || h.masking == kLasso;
    std::vector<std::uint8_t> row(rowLength);
    RowReader reader(chunks.body, h.compression == 1);
    for (std::size_t y = 0; y < height; ++y) {
        if (!reader.read(row)) return Damaged("the BODY ends early");
        std::uint32_t* out = picture.row(static_cast<int>(y));
        // Stops at the width; the bytes after it are padding.
        for (std::size_t x = 0; x < width; ++x) {
            out[x] = colours[row[x]];
            if (transparentColour && row[x] == h.transparent) out[x] &= 0x00ffffffu;
        }
    }
    return DecodedOrDamaged(std::move(picture));
}

}  // namespace

// The 12 bytes hold "FORM", its size and the form type. The type is checked as well, because FORM
// also wraps other kinds of data.
bool IsIffPicture(std::span<const char> file) {
    return file.size() >= 12 && std::memcmp(file.data(), "FORM", 4) == 0 &&
           (std::memcmp(file.data() + 8, "ILBM", 4) == 0 || std::memcmp(file.data() + 8, "PBM ", 4) == 0);
}

DecodeResult DecodeIffPicture(std::span<const char> file, int maxSide, std::int64_t maxPixels) {
    // This also guarantees the 12 bytes that ReadChunks reads without a check.
    if (!IsIffPicture(file)) return Damaged("not an IFF picture");
    const ByteView bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    const Chunks chunks = ReadChunks(bytes);
    if (!chunks.header) return Damaged(chunks.error);
    const Header& h = *chunks.header;
    // Like the other formats' headers: too large whatever follows.
    if (h.width > maxSide || h.height > maxSide || std::int64_t{h.width} * h.height > maxPixels)
        return DecodedPicture::tooLarge(PixelSize(h.width, h.height));
    if (!chunks.error.empty()) return Damaged(chunks.error);
    if (h.width == 0 || h.height == 0) return Damaged("no pixels");
    // The decoders ask only whether the value is 1, so another one let through here would be read
    // as raw rows.
    if (h.compression != 0 && h.compression != 1)
        return Damaged("compression " + std::to_string(h.compression) + " is not ByteRun1");
    return std::memcmp(file.data() + 8, "PBM ", 4) == 0 ? DecodePbm(chunks) : DecodeIlbm(chunks);
}

}  // namespace dw
