/*
 * Recognises a picture's format from its leading bytes, with a few looks deeper into the file and
 * the name's suffix as a last resort, and digs stated sizes out of headers without decoding
 * pixels. Detection comes first: the format it returns picks the size reader in HeaderStatedSize,
 * and some of those readers rely on what detection has already established. The readers work
 * directly on the caller's view through small bounds-aware and byte-order helpers and keep no
 * state between calls. Two further walks, over MNG chunks and JPEG markers, turn down files that
 * would cost a decoder too much memory or time.
 */
#include "picture/PictureFormat.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "bitmap/Text.h"
#include "picture/IffPicture.h"
#include "picture/LoadFailure.h"
#include "picture/PictureDecoder.h"

namespace dw {

namespace {

using Index = std::int64_t;

// Signed, so that differences such as Count(bytes) - 18 go below zero on a short file instead of
// wrapping to a huge offset.
Index Count(ContentView bytes) { return static_cast<Index>(bytes.size()); }

// Does no bounds check: callers compare against Count first. The cast matters because char may be
// signed, and a byte such as 0xff would otherwise spread its sign over the other bytes when they
// are combined.
unsigned char At(ContentView bytes, Index at) {
    return static_cast<unsigned char>(bytes[static_cast<std::size_t>(at)]);
}

// Doubles as a bounds check: an offset that is negative or too near the end gives false, so
// offsets taken from the file can be passed in unchecked.
bool HasAt(ContentView bytes, Index at, const char* magic, Index length) {
    return at >= 0 && Count(bytes) >= at + length &&
           std::memcmp(bytes.data() + static_cast<std::size_t>(at), magic, static_cast<std::size_t>(length)) == 0;
}

// Takes the length from the literal's array type, so zero bytes inside the magic count; N - 1
// leaves out the terminating zero.
template <size_t N>
bool HasAt(ContentView bytes, Index at, const char (&magic)[N]) {
    return HasAt(bytes, at, magic, N - 1);
}

// Each byte is widened to 32 unsigned bits before its shift, since a plain byte becomes an int and
// 0x80 or more shifted by 24 would not fit. The caller makes sure that four bytes are there.
std::uint32_t U32Le(ContentView bytes, Index at) {
    return At(bytes, at) | std::uint32_t{At(bytes, at + 1)} << 8 | std::uint32_t{At(bytes, at + 2)} << 16 |
           std::uint32_t{At(bytes, at + 3)} << 24;
}

std::uint16_t U16Le(ContentView bytes, Index at) {
    return static_cast<std::uint16_t>(At(bytes, at) | At(bytes, at + 1) << 8);
}

std::uint32_t U32Be(ContentView bytes, Index at) {
    return std::uint32_t{At(bytes, at)} << 24 | std::uint32_t{At(bytes, at + 1)} << 16 |
           std::uint32_t{At(bytes, at + 2)} << 8 | At(bytes, at + 3);
}

// The last suffix of the name's file part, in ASCII lower case.
std::string Suffix(std::string_view path) {
    // Cutting the folders off first keeps a dot in a folder's name from counting: "a.tga/pic" has
    // no suffix, while "a/pic.TGA" gives "tga".
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A name whose one dot comes first, such as ".tga", is a hidden file without a suffix.
    if (dot == std::string_view::npos || dot == 0) return {};
    return AsciiLower(std::string(name.substr(dot + 1)));
}

// Two characters make a weak signature, so a blank or the start of a comment must follow: "P6\n"
// passes, a text beginning "P60" does not.
bool IsPnm(ContentView bytes) {
    if (Count(bytes) < 3 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6') return false;
    const char next = bytes[2];
    return next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '#';
}

// The one magic byte is also a line feed, which any text may start with, so the full 128-byte
// header, a known version and an encoding of 0 or 1 are asked for as well.
bool IsPcx(ContentView bytes) {
    if (Count(bytes) < 128 || bytes[0] != 0x0a) return false;
    const int version = static_cast<unsigned char>(bytes[1]);
    const int encoding = static_cast<unsigned char>(bytes[2]);
    return (version == 0 || (version >= 2 && version <= 5)) && encoding <= 1;
}

// X BitMap is C source: "#define NAME_width W", perhaps after a comment.
bool IsXbm(ContentView bytes) {
    // The search stays in the first 1024 bytes, so a large file of another kind is not scanned to
    // its end; substr shortens the range for smaller files.
    const ContentView head = bytes.substr(0, 1024);
    const std::size_t define = head.find("#define");
    return define != ContentView::npos && head.find("_width", define) != ContentView::npos &&
           (define == 0 || head.starts_with("/*"));
}

}  // namespace

// The first match wins. Fixed signatures are mostly tried before the looser tests, and the name
// counts only once every test of the content has failed.
PictureFormat DetectPictureFormat(ContentView bytes, std::string_view path) {
    if (HasAt(bytes, 0, "\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
    if (HasAt(bytes, 0, "\x8aMNG\r\n\x1a\n")) return PictureFormat::Mng;
    if (HasAt(bytes, 0, "\x8bJNG\r\n\x1a\n")) return PictureFormat::Jng;
    if (HasAt(bytes, 0, "\xff\xd8\xff")) return PictureFormat::Jpeg;
    if (HasAt(bytes, 0, "GIF87a") || HasAt(bytes, 0, "GIF89a")) return PictureFormat::Gif;
    if (HasAt(bytes, 0, "BM")) return PictureFormat::Bmp;
    // The pattern is mostly zeros, so an image count above zero is required too. IcoLargest relies
    // on the six bytes checked here.
    if (HasAt(bytes, 0, "\0\0\1\0", 4) && Count(bytes) >= 6 && U16Le(bytes, 4) > 0) return PictureFormat::Ico;
    if (HasAt(bytes, 0, "II*\0", 4) || HasAt(bytes, 0, "MM\0*", 4)) return PictureFormat::Tiff;
    if (IsPnm(bytes)) return PictureFormat::Pnm;
    // Bytes 4 to 7 hold the RIFF length, which varies, so the two tags are compared separately.
    if (HasAt(bytes, 0, "RIFF") && HasAt(bytes, 8, "WEBP")) return PictureFormat::Webp;
    if (IsXbm(bytes)) return PictureFormat::Xbm;
    if (HasAt(bytes, 0, "/* XPM */")) return PictureFormat::Xpm;
    if (HasAt(bytes, 0, "\x59\xa6\x6a\x95")) return PictureFormat::SunRaster;
    if (HasAt(bytes, 0, "8BPS")) return PictureFormat::Photoshop;
    if (IsIffPicture(std::span(bytes.data(), bytes.size()))) return PictureFormat::Iff;
    if (HasAt(bytes, 0, "#?RADIANCE") || HasAt(bytes, 0, "#?RGBE")) return PictureFormat::Radiance;
    if (IsPcx(bytes)) return PictureFormat::Pcx;
    // An image pack; an overview pack (PCD_OPA) would be a contact sheet.
    if (HasAt(bytes, 0x800, "PCD_IPI") && !HasAt(bytes, 0, "PCD_OPA")) return PictureFormat::PhotoCd;
    // The TGA footer is the last 26 bytes of the file, and its signature, with the closing dot and
    // zero, fills the last 18 of them.
    if (Count(bytes) >= 26 && HasAt(bytes, Count(bytes) - 18, "TRUEVISION-XFILE.\0", 18)) return PictureFormat::Tga;
    const std::string suffix = Suffix(path);
    if (suffix == "tga") return PictureFormat::Tga;
    if (suffix == "wbmp") return PictureFormat::Wbmp;
    if (suffix == "cut") return PictureFormat::DrHalo;
    return PictureFormat::Unknown;
}

Result<PixelSize> CheckMngChunks(ContentView bytes) {
    // The signature takes 8 bytes and a chunk's length 4, so the first type stands at 12; 24 bytes
    // reach to the end of the width and height in MHDR.
    if (Count(bytes) < 24 || !HasAt(bytes, 12, "MHDR")) return DamagedFailure("no MHDR chunk");
    std::int64_t width = 0;
    std::int64_t height = 0;
    // Width and height grow independently, so the result is a box that holds every stated size:
    // 100 x 20 and 30 x 80 give 100 x 80.
    auto take = [&](Index at) {
        width = std::max<std::int64_t>(width, U32Be(bytes, at));
        height = std::max<std::int64_t>(height, U32Be(bytes, at + 4));
    };
    for (Index at = 8; at + 8 <= Count(bytes);) {
        // Held in 64 bits, so a length near 4 GiB cannot overflow the comparison below or the step
        // to the next chunk.
        const std::int64_t length = U32Be(bytes, at);
        const ContentView type = bytes.substr(static_cast<std::size_t>(at + 4), 4);
        const Index data = at + 8;
        // libmng would allocate it all.
        if (length > Count(bytes) - data) return DamagedFailure("a chunk is cut short");
        if (type == "MAGN") return DamagedFailure("magnified objects (MAGN) are not read");
        if ((type == "MHDR" || type == "IHDR" || type == "JHDR" || type == "BASI") && length >= 8) take(data);
        // DHDR puts four bytes of object number and type fields before its sizes, hence the offset
        // and the longer minimum.
        if (type == "DHDR" && length >= 12) take(data + 4);
        if (type == "MEND") break;
        // Steps over the data and its 4-byte CRC. Even an empty chunk moves on by 12 bytes, so the
        // loop ends; running out of chunks without a MEND is not treated as a failure.
        at = data + length + 4;
    }
    auto side = [](std::int64_t v) { return v > 0x7fffffff ? 0x7fffffff : static_cast<int>(v); };
    if (width == 0 && height == 0) return PixelSize();
    return PixelSize(side(width), side(height));
}

namespace {

// Clamps instead of cutting off high bits, so an absurdly large side stays large and cannot turn
// into a small or negative one.
int Side(std::int64_t v) { return v > INT_MAX ? INT_MAX : static_cast<int>(v); }

// The largest picture of an icon's directory, from each entry's own data
// (a PNG's IHDR, or a DIB header whose height counts the mask too).
PixelSize IcoLargest(ContentView bytes) {
    // Reads without a length check: detection accepts an icon only when these bytes exist.
    const int count = U16Le(bytes, 4);
    std::int64_t width = 0;
    std::int64_t height = 0;
    for (int i = 0; i < count; ++i) {
        // The directory starts after a 6-byte header and has 16 bytes an entry, so entry 1 is at
        // 22 and its data offset at 34.
        const Index entry = 6 + 16 * static_cast<Index>(i);
        if (entry + 16 > Count(bytes)) break;
        const std::int64_t at = U32Le(bytes, entry + 12);
        // In a PNG the IHDR sizes follow the 8-byte signature, the chunk's length and its type,
        // which puts the width at 16 and the height at 20.
        if (HasAt(bytes, at, "\x89PNG\r\n\x1a\n") && at + 24 <= Count(bytes)) {
            width = std::max<std::int64_t>(width, U32Be(bytes, at + 16));
            height = std::max<std::int64_t>(height, U32Be(bytes, at + 20));
        } else if (at + 12 <= Count(bytes) && U32Le(bytes, at) >= 12) {
            width = std::max<std::int64_t>(width, std::abs(static_cast<std::int32_t>(U32Le(bytes, at + 4))));
            // The colour rows and the mask rows are stacked in one height, so a stated 32 x 64 is
            // a 32 x 32 icon.
            height = std::max<std::int64_t>(height, std::abs(static_cast<std::int32_t>(U32Le(bytes, at + 8))) / 2);
        }
    }
    if (width == 0 && height == 0) return {};
    return PixelSize(Side(width), Side(height));
}

// "P6 <width> <height> ...", with blanks and comments between the fields.
PixelSize PnmSize(ContentView bytes) {
    Index at = 2;
    std::int64_t fields[2] = {0, 0};
    for (std::int64_t& field : fields) {
        // Goes round again after each comment, because more blanks or another comment may follow
        // it.
        for (;;) {
            while (at < Count(bytes) && std::isspace(static_cast<unsigned char>(bytes[static_cast<std::size_t>(at)])))
                ++at;
            if (at < Count(bytes) && bytes[static_cast<std::size_t>(at)] == '#') {
                while (at < Count(bytes) && bytes[static_cast<std::size_t>(at)] != '\n') ++at;
                continue;
            }
            break;
        }
        // A missing field makes the whole size invalid, even when the width was already read.
        if (at >= Count(bytes) || !std::isdigit(static_cast<unsigned char>(bytes[static_cast<std::size_t>(at)])))
            return {};
        // The cap of 2^40 keeps the multiplication by ten within 64 bits however many digits there
        // are, and still lies above INT_MAX, so Side turns such a number into INT_MAX.
        while (at < Count(bytes) && std::isdigit(static_cast<unsigned char>(bytes[static_cast<std::size_t>(at)]))) {
            field =
                std::min<std::int64_t>(field * 10 + (bytes[static_cast<std::size_t>(at)] - '0'), std::int64_t{1} << 40);
            ++at;
        }
    }
    return PixelSize(Side(fields[0]), Side(fields[1]));
}

// A decimal number after blanks, or -1 when none is there.
std::int64_t NumberAt(ContentView bytes, Index& at) {
    while (at < Count(bytes) && (At(bytes, at) == ' ' || At(bytes, at) == '\t')) ++at;
    // Leaves the cursor on the character that is no digit, and a sign counts as one: "-5" gives
    // -1, meaning no number.
    if (at >= Count(bytes) || !std::isdigit(At(bytes, at))) return -1;
    std::int64_t number = 0;
    for (; at < Count(bytes) && std::isdigit(At(bytes, at)); ++at)
        number = std::min<std::int64_t>(number * 10 + (At(bytes, at) - '0'), std::int64_t{1} << 40);
    return number;
}

// Two numbers NumberAt read, as a size; none when either was missing.
PixelSize SizeOf(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0) return {};
    return PixelSize(Side(width), Side(height));
}

// The first picture's ImageWidth and ImageLength tags (256 and 257), in
// the file's byte order.
PixelSize TiffSize(ContentView bytes) {
    const bool little = HasAt(bytes, 0, "II");
    const auto u16 = [&](Index at) -> std::uint32_t {
        return little ? U16Le(bytes, at) : std::uint32_t{At(bytes, at)} << 8 | At(bytes, at + 1);
    };
    const auto u32 = [&](Index at) { return little ? U32Le(bytes, at) : U32Be(bytes, at); };
    if (Count(bytes) < 8) return {};
    const Index directory = u32(4);
    // The directory cannot lie inside the 8-byte file header, and its entry count must be
    // readable.
    if (directory < 8 || directory + 2 > Count(bytes)) return {};
    // Stays -1 for a tag that is absent or of another type, which SizeOf turns into an invalid
    // size.
    std::int64_t sides[2] = {-1, -1};
    // Entries are 12 bytes after a 2-byte count: a directory at 8 with two entries has them at 10
    // and 22 and ends at 34. A table cut short is read as far as whole entries go.
    for (Index at = directory + 2, end = at + 12 * Index{u16(directory)}; at < end && at + 12 <= Count(bytes);
         at += 12) {
        const std::uint32_t tag = u16(at);
        const std::uint32_t type = u16(at + 2);
        // Type 3 is a 16-bit value and type 4 a 32-bit one. The short fills the first two bytes of
        // the value field in either byte order, so it must be read as two bytes: read as four, a
        // big-endian one would come out shifted by 16 bits.
        if ((tag == 256 || tag == 257) && (type == 3 || type == 4))
            sides[tag - 256] = type == 3 ? u16(at + 8) : u32(at + 8);
    }
    return SizeOf(sides[0], sides[1]);
}

// A wireless bitmap: type 0, a header byte with no extension, then the
// sides as numbers of 7 bits a byte, most significant first.
PixelSize WbmpSize(ContentView bytes) {
    if (Count(bytes) < 4 || At(bytes, 0) != 0 || (At(bytes, 1) & 0x80) != 0) return {};
    Index at = 2;
    std::int64_t sides[2] = {0, 0};
    for (std::int64_t& side : sides) {
        // Starting with the top bit set makes the loop read at least one byte; a byte without that
        // bit ends the number. 0x81 0x20 gives 1 << 7 | 0x20, that is 160.
        for (unsigned char byte = 0x80; byte & 0x80;) {
            // Testing before the shift keeps a long run of continuation bytes from overflowing the
            // 64-bit sum.
            if (at >= Count(bytes) || side > INT_MAX) return {};
            byte = At(bytes, at++);
            side = side << 7 | (byte & 0x7f);
        }
    }
    return PixelSize(Side(sides[0]), Side(sides[1]));
}

// The first string of an X PixMap: "width height colours characters".
PixelSize XpmSize(ContentView bytes) {
    const std::size_t quote = bytes.substr(0, 4096).find('"');
    if (quote == ContentView::npos) return {};
    Index at = static_cast<Index>(quote) + 1;
    // Read in a statement of its own because both calls move the same cursor and C++ does not fix
    // the order in which arguments are evaluated.
    const std::int64_t width = NumberAt(bytes, at);
    return SizeOf(width, NumberAt(bytes, at));
}

// An X BitMap's "#define NAME_width W" and "#define NAME_height H".
PixelSize XbmSize(ContentView bytes) {
    const ContentView head = bytes.substr(0, 4096);
    const std::size_t width = head.find("_width");
    const std::size_t height = head.find("_height");
    if (width == ContentView::npos || height == ContentView::npos) return {};
    // Six and seven are the lengths of "_width" and "_height", so each cursor starts right behind
    // its name. With separate cursors the two defines may come in either order.
    Index widthAt = static_cast<Index>(width) + 6;
    Index heightAt = static_cast<Index>(height) + 7;
    return SizeOf(NumberAt(bytes, widthAt), NumberAt(bytes, heightAt));
}

// The canvas of an extended WebP (VP8X), or the frame of a simple one,
// lossless (VP8L) or lossy (VP8).
PixelSize WebpSize(ContentView bytes) {
    if (HasAt(bytes, 12, "VP8X") && Count(bytes) >= 30) {
        // The canvas sides are stored as 24 bits, least significant byte first, and one less than
        // the real side: 0x7f 0x02 0x00 is 639, so 640.
        const auto side = [&bytes](Index at) {
            return static_cast<int>(At(bytes, at) | At(bytes, at + 1) << 8 | At(bytes, at + 2) << 16) + 1;
        };
        return PixelSize(side(24), side(27));
    }
    if (HasAt(bytes, 12, "VP8L") && Count(bytes) >= 25 && At(bytes, 20) == 0x2f) {
        // Two 14-bit sides lie side by side after the 0x2f signature byte, width in the low bits,
        // each again stored less one.
        const std::uint32_t bits = U32Le(bytes, 21);
        return PixelSize(static_cast<int>(bits & 0x3fff) + 1, static_cast<int>(bits >> 14 & 0x3fff) + 1);
    }
    // The start code follows a 3-byte frame tag. The top two bits of each 16-bit side are a
    // scaling hint and are masked off.
    if (HasAt(bytes, 12, "VP8 ") && Count(bytes) >= 30 && HasAt(bytes, 23, "\x9d\x01\x2a"))
        return PixelSize(U16Le(bytes, 26) & 0x3fff, U16Le(bytes, 28) & 0x3fff);
    return {};
}

}  // namespace

JpegFrame ReadJpegFrame(ContentView bytes) {
    // Starts behind the two bytes of the start marker, which detection has matched.
    for (Index at = 2; at + 4 <= Count(bytes);) {
        // Segments must join exactly here; unlike CheckJpegMarkers, this walk gives up at a stray
        // byte.
        if (At(bytes, at) != 0xff) return {};
        const unsigned marker = At(bytes, at + 1);
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xda || marker == 0xd9) return {};  // a scan, or the end, before any frame
        // Every SOFn but the table markers DHT (C4), JPG (C8) and DAC (CC).
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            if (at + 10 > Count(bytes)) return {};
            JpegFrame frame;
            // The segment holds its length, one byte of sample precision, then height before
            // width, so the later pair of bytes goes first into PixelSize.
            frame.size =
                PixelSize(At(bytes, at + 7) << 8 | At(bytes, at + 8), At(bytes, at + 5) << 8 | At(bytes, at + 6));
            frame.components = At(bytes, at + 9);
            return frame;
        }
        // The length counts its own two bytes but not the marker's, hence the extra 2, which also
        // keeps the loop moving when the length is zero.
        at += 2 + (At(bytes, at + 2) << 8 | At(bytes, at + 3));
    }
    return {};
}

std::optional<ContentView> IconPng(ContentView bytes) {
    if (Count(bytes) < 22) return std::nullopt;
    // The first entry starts at 6, so its data length is at 14 and its offset at 18; 22 bytes hold
    // the header and that entry.
    const Index at = U32Le(bytes, 18);
    if (!HasAt(bytes, at, "\x89PNG\r\n\x1a\n")) return std::nullopt;
    // The match above proves the offset lies inside the file, as substr requires, and substr
    // itself shortens a length that runs past the end.
    return bytes.substr(static_cast<std::size_t>(at), U32Le(bytes, 14));
}

// Expects the format detection gave for these same bytes, since the readers do not check the
// signature again.
PixelSize HeaderStatedSize(ContentView bytes, PictureFormat format) {
    switch (format) {
        case PictureFormat::Gif:
            if (Count(bytes) < 10) return {};
            return PixelSize(U16Le(bytes, 6), U16Le(bytes, 8));
        case PictureFormat::Ico:
            return IcoLargest(bytes);
        case PictureFormat::Pnm:
            return PnmSize(bytes);
        case PictureFormat::Jpeg:
            return ReadJpegFrame(bytes).size;
        case PictureFormat::Webp:
            return WebpSize(bytes);
        case PictureFormat::Tiff:
            return TiffSize(bytes);
        case PictureFormat::Wbmp:
            return WbmpSize(bytes);
        case PictureFormat::Xpm:
            return XpmSize(bytes);
        case PictureFormat::Xbm:
            return XbmSize(bytes);
        case PictureFormat::Photoshop:  // rows, then columns
            if (Count(bytes) < 26) return {};
            return PixelSize(Side(U32Be(bytes, 18)), Side(U32Be(bytes, 14)));
        default:
            return {};
    }
}

Result<void> CheckJpegMarkers(ContentView bytes) {
    if (Count(bytes) > kMaxJpegFileBytes) return DamagedFailure("larger than any JPEG of a picture we take");
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const Index size = Count(bytes);
    int scans = 0;
    Index at = 2;
    while (at + 1 < size) {
        if (b[at] != 0xff) {
            ++at;  // stray bytes between segments: libjpeg skips them too
            continue;
        }
        const unsigned marker = b[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        // The one successful way out; bytes after the end marker are not looked at. A thumbnail's
        // end marker inside a metadata segment is not met here, because segments are skipped by
        // their length.
        if (marker == 0xd9) return {};  // end of picture
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;
        if (at + 2 > size) break;
        const Index length = (b[at] << 8) | b[at + 1];
        // The cursor is already past the marker, and the length includes its own two bytes, so
        // this lands on the next segment or, after a scan header, on the coded data.
        at += length;
        if (marker != 0xda) continue;
        // Counts before comparing, so a hundredth scan still passes and the next one fails.
        if (++scans > kMaxJpegScans) return DamagedFailure("more than " + std::to_string(kMaxJpegScans) + " scans");
        // The entropy-coded data ends at the first marker that is not a
        // stuffed zero or a restart.
        while (at + 1 < size && !(b[at] == 0xff && b[at + 1] != 0 && (b[at + 1] < 0xd0 || b[at + 1] > 0xd7))) ++at;
    }
    // libjpeg fills what is missing of a scan with grey, Qt's reader often
    // without a word.
    return DamagedFailure("cut short before its end (EOI)");
}

const char* QtFormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Ico:
            return "ico";
        case PictureFormat::Png:
            return "png";
        case PictureFormat::Jpeg:
            return "jpeg";
        case PictureFormat::Gif:
            return "gif";
        case PictureFormat::Tiff:
            return "tiff";
        case PictureFormat::Pnm:
            return "ppm";  // Qt's one reader for P1 to P6
        case PictureFormat::Xpm:
            return "xpm";
        case PictureFormat::Mng:
            return "mng";
        case PictureFormat::Wbmp:
            return "wbmp";
        case PictureFormat::Tga:
            return "tga";
        case PictureFormat::Webp:
            return "webp";
        case PictureFormat::Xbm:
            return "xbm";
        default:
            return nullptr;
    }
}

}  // namespace dw
