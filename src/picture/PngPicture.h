#pragma once
// PNG pictures through libpng, from the file's bytes in memory: every colour
// type and bit depth, Adam7 interlacing, transparency from alpha or tRNS.
// The pixels are those Qt's PNG reader gives (no gamma or colour profile
// applied, 16-bit samples rounded to 8), so that a picture reads the same
// with or without Qt; only a 16-bit RGB with a tRNS colour, whose samples
// Qt's reader misplaces, reads as the file means it (that colour
// transparent), and `PixelReading::Pillow` reads them as Pillow does.
// Nothing is printed: what libpng says becomes the error.
#include <cstdint>
#include <span>

#include "picture/PictureDecoder.h"

namespace dw {

// The size is taken from IHDR and checked against the bounds before any
// pixel memory is allocated. A file whose chunks do not reach a whole IEND
// is Damaged, as is any error libpng reports; its warnings are not failures.
// Reading ends with the picture's last row: compressed data past it, and
// the chunks after it, are never read, let alone inflated; of the chunks
// before the data only those that make the pixels are (PLTE, tRNS), so no
// text or profile is inflated either.
DecodeResult DecodePngPicture(std::span<const char> file, int maxSide, std::int64_t maxPixels,
                              PixelReading reading = PixelReading::Qt);

}  // namespace dw
