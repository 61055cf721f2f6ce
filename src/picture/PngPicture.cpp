#include "picture/PngPicture.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "picture/LoadFailure.h"

namespace dw {

namespace {

using ByteView = std::span<const unsigned char>;

std::uint32_t U32(ByteView b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

bool IsType(ByteView b, std::size_t at, const char* type) { return std::memcmp(b.data() + at, type, 4) == 0; }

int Side(std::uint32_t v) { return v > INT_MAX ? INT_MAX : static_cast<int>(v); }

Failure Damaged(const std::string& why) { return DamagedFailure(why); }

DecodedPicture TooLarge(std::uint32_t width, std::uint32_t height) {
    return DecodedPicture::tooLarge(PixelSize(Side(width), Side(height)));
}

bool Fits(std::uint32_t width, std::uint32_t height, int maxSide, std::int64_t maxPixels) {
    return width <= static_cast<std::uint32_t>(std::max(maxSide, 0)) &&
           height <= static_cast<std::uint32_t>(std::max(maxSide, 0)) &&
           std::int64_t{width} * std::int64_t{height} <= maxPixels;
}

// Every chunk up to IEND lies whole inside the file: libpng is then never
// asked for bytes past the end, and a file cut short says so.
Result<void> CheckChunks(ByteView file) {
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = U32(file, at);
        if (length > file.size() - at - 12) return Damaged("a chunk is cut short");
        if (IsType(file, at + 4, "IEND")) return {};
        at += 12 + length;
    }
    return Damaged("cut short before its end (IEND)");
}

// libpng checks a chunk's CRC once it has read all of it: when it stops in
// the middle of the chunk that holds the end of the picture's data, the CRC
// of the chunk that holds byte `at` is checked here. Done when it holds.
Result<void> CheckCrcAt(ByteView file, std::size_t at) {
    for (std::size_t start = 8; start + 12 <= file.size();) {
        const std::size_t length = U32(file, start);
        if (at < start + 12 + length) {
            if (crc32_z(0, file.data() + start + 4, length + 4) == U32(file, start + 8 + length)) return {};
            return Damaged(std::string(reinterpret_cast<const char*>(file.data() + start + 4), 4) + ": CRC error");
        }
        start += 12 + length;
    }
    return {};
}

// What libpng's callbacks share with the decoding: plain data only, since
// libpng leaves a failing call by longjmp.
struct Stream {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    char error[160] = {};  // the first error libpng reports
    // libpng inflates everything up to the end of the compressed stream once
    // it has made the last row, and a few kilobytes of file can hold
    // gigabytes of it: the rows still to make are counted, and after the
    // last one the decoding ends at the first read of anything but the CRC
    // that closes the chunk libpng is in.
    std::uint64_t rowsToMake = 0;
    bool rowsMade = false;
    std::size_t chunkEnd = 8;     // of the chunk libpng reads, past its CRC
    bool stopped = false;         // by OnRead, not by an error
    bool stoppedInChunk = false;  // before the end of that chunk's data
};

void OnError(png_structp png, png_const_charp message) {
    auto* stream = static_cast<Stream*>(png_get_error_ptr(png));
    if (stream->error[0] == '\0')
        std::snprintf(stream->error, sizeof stream->error, "%s", message != nullptr ? message : "libpng failed");
    png_longjmp(png, 1);
}

// A warning leaves the picture readable: neither a failure nor printed.
void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, std::size_t length) {
    auto* stream = static_cast<Stream*>(png_get_io_ptr(png));
    if (stream->rowsMade && (length != 4 || stream->at + 4 != stream->chunkEnd)) {
        stream->stopped = true;
        stream->stoppedInChunk = stream->at < stream->chunkEnd;
        png_longjmp(png, 1);
    }
    if (length > stream->size - stream->at) png_error(png, "cut short");
    std::memcpy(out, stream->data + stream->at, length);
    if (stream->at == stream->chunkEnd && length == 8)  // a chunk's length and type
        stream->chunkEnd += 12 + U32(ByteView(stream->data, stream->size), stream->at);
    stream->at += length;
}

// Called by libpng on every row it makes, before it reads any further.
void OnRowMade(png_structp png, png_row_infop, png_bytep) {
    auto* stream = static_cast<Stream*>(png_get_io_ptr(png));
    if (stream->rowsToMake > 0 && --stream->rowsToMake == 0) stream->rowsMade = true;
}

// How the bytes of a row become pixels, after packing (one byte for each
// pixel below 8 bits) and tRNS expanded to alpha where Qt's reader does it.
enum class Layout { Indexed, Grey16, GreyAlpha8, GreyAlpha16, Rgb8, Rgb16, Rgba8, Rgba16 };

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colourType = 0;
    int interlace = 0;
    bool transparent = false;  // a tRNS chunk
    bool tooLarge = false;
    PixelReading reading = PixelReading::Qt;
    std::int32_t greyKey = -1;  // Pillow's 16-bit grey: the tRNS level, compared after clipping
    std::size_t rowBytes = 0;
    Layout layout = Layout::Indexed;
    std::uint32_t table[256] = {};  // Indexed: the colour of each index
};

std::uint32_t Opaque(unsigned grey) { return 0xff000000u | grey * 0x010101u; }

// Grey levels of 1 to 8 bits spread over 0..255. Qt gives the tRNS level as
// transparent black, except at 1 bit, where it keeps its colour.
void GreyTable(Header& h, const png_color_16* trans) {
    const unsigned count = 1u << h.depth;
    for (unsigned i = 0; i < count; ++i) h.table[i] = Opaque(i * 255 / (count - 1));
    if (trans == nullptr || trans->gray >= count) return;
    h.table[trans->gray] = h.depth == 1 ? h.table[trans->gray] & 0x00ffffffu : 0;
}

// An index past the palette reads as entry 0, as Qt has it; at 1 bit Qt
// keeps black and white for the entries the palette lacks. Pillow fills
// the palette it lacks with a ramp of greys, the index's level.
void PaletteTable(Header& h, png_const_colorp palette, int count, png_const_bytep alpha, int alphaCount) {
    count = std::clamp(count, 0, 256);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t a = i < alphaCount && alpha != nullptr ? alpha[i] : 0xffu;
        h.table[i] =
            a << 24 | std::uint32_t{palette[i].red} << 16 | std::uint32_t{palette[i].green} << 8 | palette[i].blue;
    }
    for (int i = count; i < 256; ++i)
        h.table[i] = h.reading == PixelReading::Pillow ? Opaque(static_cast<unsigned>(i))
                     : h.depth == 1                    ? Opaque(i == 0 ? 0 : 255)
                     : count > 0                       ? h.table[0]
                                                       : Opaque(0);
}

// The header chunks, the checks of the size, and how the rows will come.
// No C++ object with a destructor lives in this frame: libpng may longjmp
// out of any call here.
bool ReadHeader(png_structp png, png_infop info, Header* h, int maxSide, std::int64_t maxPixels) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_get_IHDR(png, info, &h->width, &h->height, &h->depth, &h->colourType, &h->interlace, nullptr, nullptr);
    if (!Fits(h->width, h->height, maxSide, maxPixels)) {
        h->tooLarge = true;
        return true;
    }
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    png_color_16p trans = nullptr;
    h->transparent = png_get_tRNS(png, info, &alpha, &alphaCount, &trans) != 0;
    if (h->depth < 8) png_set_packing(png);
    const bool wide = h->depth == 16;
    switch (h->colourType) {
        case PNG_COLOR_TYPE_GRAY:
            if (!wide) {
                GreyTable(*h, h->transparent ? trans : nullptr);
                h->layout = Layout::Indexed;
            } else if (h->transparent && h->reading == PixelReading::Qt) {
                png_set_tRNS_to_alpha(png);
                h->layout = Layout::GreyAlpha16;
            } else {
                if (h->transparent) h->greyKey = trans->gray;
                h->layout = Layout::Grey16;
            }
            break;
        case PNG_COLOR_TYPE_PALETTE: {
            png_colorp palette = nullptr;
            int count = 0;
            png_get_PLTE(png, info, &palette, &count);
            PaletteTable(*h, palette, count, h->transparent ? alpha : nullptr, h->transparent ? alphaCount : 0);
            h->layout = Layout::Indexed;
            break;
        }
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            h->layout = wide ? Layout::GreyAlpha16 : Layout::GreyAlpha8;
            break;
        case PNG_COLOR_TYPE_RGB:
            if (h->transparent) png_set_tRNS_to_alpha(png);
            h->layout =
                h->transparent ? (wide ? Layout::Rgba16 : Layout::Rgba8) : (wide ? Layout::Rgb16 : Layout::Rgb8);
            break;
        default:  // RGB with alpha; libpng refuses any other type
            h->layout = wide ? Layout::Rgba16 : Layout::Rgba8;
            break;
    }
    png_read_update_info(png, info);
    h->rowBytes = png_get_rowbytes(png, info);
    return true;
}

// A 16-bit sample in 8 bits: rounded, as Qt converts them, or its high
// byte, as Pillow does.
std::uint32_t Eight(const Header& h, const unsigned char* sample) {
    if (h.reading == PixelReading::Pillow) return sample[0];
    return ((std::uint32_t{sample[0]} << 8 | sample[1]) + 128) / 257;
}

// A 16-bit grey without an alpha channel: Pillow reads it as a 32-bit
// integer and clips it at 255, then makes the pixels of the tRNS level
// transparent (none when that level is past 255).
std::uint32_t Grey16(const Header& h, const unsigned char* sample) {
    if (h.reading == PixelReading::Qt) return Opaque(Eight(h, sample));
    const std::uint32_t grey = std::min(std::uint32_t{sample[0]} << 8 | sample[1], std::uint32_t{255});
    return static_cast<std::int32_t>(grey) == h.greyKey ? grey * 0x010101u : Opaque(grey);
}

std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// One pixel of a row in the given layout.
template <Layout kLayout>
std::uint32_t PixelAt(const Header& h, const unsigned char* in, png_uint_32 x) {
    if constexpr (kLayout == Layout::Indexed) {
        return h.table[in[x]];
    } else if constexpr (kLayout == Layout::Grey16) {
        return Grey16(h, in + 2 * x);
    } else if constexpr (kLayout == Layout::GreyAlpha8) {
        const unsigned char* p = in + 2 * x;
        return Argb(p[1], p[0], p[0], p[0]);
    } else if constexpr (kLayout == Layout::GreyAlpha16) {
        const std::uint32_t grey = Eight(h, in + 4 * x);
        return Argb(Eight(h, in + 4 * x + 2), grey, grey, grey);
    } else if constexpr (kLayout == Layout::Rgb8) {
        const unsigned char* p = in + 3 * x;
        return Argb(0xff, p[0], p[1], p[2]);
    } else if constexpr (kLayout == Layout::Rgb16) {
        const unsigned char* p = in + 6 * x;
        return Argb(0xff, Eight(h, p), Eight(h, p + 2), Eight(h, p + 4));
    } else if constexpr (kLayout == Layout::Rgba8) {
        const unsigned char* p = in + 4 * x;
        return Argb(p[3], p[0], p[1], p[2]);
    } else {
        const unsigned char* p = in + 8 * x;
        return Argb(Eight(h, p + 6), Eight(h, p), Eight(h, p + 2), Eight(h, p + 4));
    }
}

template <Layout kLayout>
void PutPixels(const Header& h, const unsigned char* in, png_uint_32 count, std::uint32_t* out, png_uint_32 step) {
    for (png_uint_32 x = 0; x < count; ++x, out += step) *out = PixelAt<kLayout>(h, in, x);
}

// `count` pixels of a row, into every `step`th pixel from `out` on.
void PutRow(const Header& h, const unsigned char* in, png_uint_32 count, std::uint32_t* out, png_uint_32 step) {
    switch (h.layout) {
        case Layout::Indexed:
            return PutPixels<Layout::Indexed>(h, in, count, out, step);
        case Layout::Grey16:
            return PutPixels<Layout::Grey16>(h, in, count, out, step);
        case Layout::GreyAlpha8:
            return PutPixels<Layout::GreyAlpha8>(h, in, count, out, step);
        case Layout::GreyAlpha16:
            return PutPixels<Layout::GreyAlpha16>(h, in, count, out, step);
        case Layout::Rgb8:
            return PutPixels<Layout::Rgb8>(h, in, count, out, step);
        case Layout::Rgb16:
            return PutPixels<Layout::Rgb16>(h, in, count, out, step);
        case Layout::Rgba8:
            return PutPixels<Layout::Rgba8>(h, in, count, out, step);
        case Layout::Rgba16:
            return PutPixels<Layout::Rgba16>(h, in, count, out, step);
    }
}

// Where the pixels of one pass lie: the first at (x, y), then every dx-th
// column of every dy-th row.
struct Pass {
    png_uint_32 x, y, dx, dy;
};
constexpr Pass kWhole[] = {{0, 0, 1, 1}};
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

png_uint_32 Count(png_uint_32 size, png_uint_32 first, png_uint_32 step) {
    return size > first ? (size - first + step - 1) / step : 0;
}

// The rows libpng makes in all: those of every pass it does not skip.
std::uint64_t RowsOf(const Header& h, const Pass* passes, int passCount) {
    std::uint64_t rows = 0;
    for (int p = 0; p < passCount; ++p)
        if (Count(h.width, passes[p].x, passes[p].dx) > 0) rows += Count(h.height, passes[p].y, passes[p].dy);
    return rows;
}

// Where the row libpng is making goes: `columns` pixels, every `step`th
// from `out` on. Kept outside ReadRows's frame, which a longjmp leaves.
struct RowPlace {
    std::uint32_t* out = nullptr;
    png_uint_32 columns = 0;
    png_uint_32 step = 1;
};

// Each pass's rows as libpng gives them, placed straight into the picture
// (an interlaced file needs no second copy). libpng's call for the last row
// ends in OnRead's longjmp, the row made, or returns when all it read after
// the row was a CRC: nothing else after it is read. As in ReadHeader,
// nothing here has a destructor.
bool ReadRows(png_structp png, const Header* h, Stream* stream, RowPlace* place, unsigned char* row,
              std::uint32_t* pixels) {
    if (setjmp(png_jmpbuf(png))) {
        if (!stream->stopped) return false;
        PutRow(*h, row, place->columns, place->out, place->step);
        return true;
    }
    const bool adam7 = h->interlace == PNG_INTERLACE_ADAM7;
    const Pass* passes = adam7 ? kAdam7 : kWhole;
    const int passCount = adam7 ? 7 : 1;
    stream->rowsToMake = RowsOf(*h, passes, passCount);
    for (int p = 0; p < passCount; ++p) {
        const Pass pass = passes[p];
        place->columns = Count(h->width, pass.x, pass.dx);
        place->step = pass.dx;
        const png_uint_32 rows = Count(h->height, pass.y, pass.dy);
        if (place->columns == 0 || rows == 0) continue;  // libpng skips an empty pass
        for (png_uint_32 r = 0; r < rows; ++r) {
            place->out = pixels + (pass.y + std::size_t{r} * pass.dy) * h->width + pass.x;
            png_read_row(png, row, nullptr);
            PutRow(*h, row, place->columns, place->out, place->step);
        }
    }
    return true;
}

// Owns libpng's structures in the frame that never longjmps.
struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() {
        if (png != nullptr) png_destroy_read_struct(&png, &info, nullptr);
    }
};

}  // namespace

DecodeResult DecodePngPicture(std::span<const char> file, int maxSide, std::int64_t maxPixels, PixelReading reading) {
    const ByteView bytes(reinterpret_cast<const unsigned char*>(file.data()), file.size());
    // The size IHDR states, before anything else is read.
    if (bytes.size() >= 24 && IsType(bytes, 12, "IHDR") && !Fits(U32(bytes, 16), U32(bytes, 20), maxSide, maxPixels))
        return TooLarge(U32(bytes, 16), U32(bytes, 20));
    if (const Result<void> chunks = CheckChunks(bytes); !chunks) return chunks.failure();

    Stream stream;
    stream.data = bytes.data();
    stream.size = bytes.size();
    Reader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &stream, OnError, OnWarning);
    if (reader.png == nullptr) return Damaged("libpng could not start");
    reader.info = png_create_info_struct(reader.png);
    if (reader.info == nullptr) return Damaged("not enough memory");
    png_set_read_fn(reader.png, &stream, OnRead);
    png_set_read_user_transform_fn(reader.png, OnRowMade);
    // Only the chunks that make the pixels are read: libpng would inflate
    // text (zTXt, iTXt) and profiles (iCCP), up to megabytes each, and keep
    // every other ancillary chunk; all but tRNS are skipped unread.
    png_set_keep_unknown_chunks(reader.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_MAXIMUM_INFLATE_WINDOW)
    // Files that older zlib versions wrote with a too small window header
    // still read, as they do elsewhere.
    png_set_option(reader.png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
#endif

    Header header;
    header.reading = reading;
    if (!ReadHeader(reader.png, reader.info, &header, maxSide, maxPixels)) return Damaged(stream.error);
    if (header.tooLarge) return TooLarge(header.width, header.height);

    Picture picture;
    std::vector<unsigned char> row;
    try {
        picture = MakePicture(static_cast<int>(header.width), static_cast<int>(header.height));
        row.resize(header.rowBytes);
    } catch (const std::bad_alloc&) {
        return Damaged("not enough memory for its pixels");
    }
    if (picture.isNull()) return Damaged("no pixels");
    RowPlace place;
    if (!ReadRows(reader.png, &header, &stream, &place, row.data(), picture.pixels.data()))
        return Damaged(stream.error);
    if (stream.stoppedInChunk)
        if (const Result<void> crc = CheckCrcAt(bytes, stream.at); !crc) return crc.failure();
    picture.opaque = (header.colourType & PNG_COLOR_MASK_ALPHA) == 0 && !header.transparent;
    return DecodedOrDamaged(std::move(picture));
}

}  // namespace dw
