#pragma once
// Telling a picture file's format from its bytes, and reading the sizes that
// some headers state before any pixel is decoded.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "picture/PictureDecoder.h"

namespace dw {

// A file's content, as the decoder reads it.
using ContentView = std::string_view;

enum class PictureFormat {
    Unknown,
    // Qt's readers
    Ico,
    Png,
    Jpeg,
    Gif,
    Tiff,
    Pnm,
    Xpm,
    Mng,
    Wbmp,
    Tga,
    Webp,
    Xbm,
    // our own readers
    Bmp,
    Iff,
    // Magick++
    Jng,
    Pcx,
    PhotoCd,
    DrHalo,
    SunRaster,
    Photoshop,
    Radiance,
};

// The format from the content; only the three formats that have no
// signature (TGA without its footer, WBMP, CUT) are taken from the name.
PictureFormat DetectPictureFormat(ContentView bytes, std::string_view path);

// Qt's reader for the format, or nullptr when Qt has none.
const char* QtFormatName(PictureFormat format);

// Qt's MNG reader states no size, and libmng allocates what each chunk
// asks for before checking it. The largest of the sizes in the frame header
// (MHDR) and every embedded picture's header (IHDR, JHDR, BASI, DHDR),
// invalid when the file states no size; or the damaged picture's failure:
// a chunk that runs past the end of the file, or a magnification (MAGN), on
// which libmng can loop for minutes.
Result<PixelSize> CheckMngChunks(ContentView bytes);

// The size a GIF's logical screen, an icon's largest embedded picture, a
// PNM header, an XBM's defines or a Photoshop header states, read here
// because Qt's readers fail on a size past their allocation limit instead
// of telling it, and the checks of a file's structure need it; and the size
// the headers of JPEG, WebP, TIFF, WBMP and XPM files state, read for the
// memory a batch gives their decoding (not a TGA's: without a signature, any
// file named .tga would state one). Invalid when the header states none, or
// for another format.
PixelSize HeaderStatedSize(ContentView bytes, PictureFormat format);

// A JPEG's frame header (the first SOFn): the size and how many colour
// components (1 for grey, 3 for colour, 4 for CMYK); none when it has none
// before its first scan.
struct JpegFrame {
    PixelSize size;
    int components = 0;
};
JpegFrame ReadJpegFrame(ContentView bytes);

// The bytes of the PNG an icon's first entry holds, the entry Qt's reader
// reads (as many of those the entry states as the file has), or nullopt
// when that entry holds no PNG.
std::optional<ContentView> IconPng(ContentView bytes);

// Each scan of a progressive JPEG is another pass over the whole picture,
// so a file stuffed with empty scans decodes for minutes: the markers are
// counted first, up to the end marker, without which the file is cut
// short. Done when the file may be decoded, else the damaged picture's failure.
inline constexpr int kMaxJpegScans = 100;
// A JPEG of the largest picture we decode at two bytes a pixel (quality
// 100 stays below that), with generous room for its metadata.
inline constexpr std::int64_t kMaxJpegFileBytes = 4 * 1024 * 1024 + 2 * kMaxDecodedPixels;
Result<void> CheckJpegMarkers(ContentView bytes);

}  // namespace dw
