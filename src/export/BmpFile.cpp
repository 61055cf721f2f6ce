/*
 * Builds a 1-bit BMP file in memory from one or more bitmaps set side by side, and saves a single
 * bitmap that way. The buffer gets its full size, filled with zeros, at the start; headers, colour
 * table and pixels are then written at fixed offsets, and whatever is not written stays 0. Saving
 * checks its input first and leaves the disk work to WriteWholeFile.
 */
#include "export/BmpFile.h"

#include <algorithm>

#include "files/WholeFile.h"

namespace dw {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoBlockSize = 1076;  // 40-byte header plus room for 259 colours
constexpr int kInfoHeaderSize = 40;

// Low byte first, as BMP stores its numbers. The buffer must already reach past the bytes written,
// for nothing here makes it grow.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp1bpp(const std::vector<Bitmap>& sideBySide) {
    int width = 0;
    for (const Bitmap& bitmap : sideBySide) width += bitmap.width();
    // The first bitmap alone sets the height, so the lower rows of a taller neighbour are left
    // out.
    const int height = sideBySide.empty() ? 0 : sideBySide.front().height();
    const std::size_t rowSize = static_cast<std::size_t>(BmpRowSize(width));
    const std::size_t imageSize = rowSize * static_cast<std::size_t>(height);
    const std::size_t fileSize = kBmpPixelOffset + imageSize;

    std::vector<std::uint8_t> out(fileSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<std::uint32_t>(fileSize));
    Put32(out, 10, kBmpPixelOffset);

    const std::size_t info = kFileHeaderSize;
    Put32(out, info + 0, kInfoHeaderSize);
    Put32(out, info + 4, static_cast<std::uint32_t>(width));
    Put32(out, info + 8, static_cast<std::uint32_t>(height));
    Put16(out, info + 12, 1);  // planes
    Put16(out, info + 14, 1);  // bits per pixel
    Put32(out, info + 20, static_cast<std::uint32_t>(imageSize));
    // Colour 0 stays black (all zero); colour 1 is white.
    const std::size_t white = info + kInfoHeaderSize + 4;
    // The table follows the 40-byte header with 4 bytes a colour, which puts white at 14 + 40 + 4
    // = 58. Its fourth byte is reserved and stays 0.
    out[white] = out[white + 1] = out[white + 2] = 255;
    static_assert(kFileHeaderSize + kInfoBlockSize == kBmpPixelOffset);

    // Start every row all black (0 bits), then raise the bits of clear pixels,
    // so the bits past the last pixel and the padding stay 0.
    for (int y = 0; y < height; ++y) {
        // A positive height in the header means bottom row first: of 3 rows, y 0 is stored as the
        // last, at 2 row sizes past the pixel offset.
        const std::size_t rowStart = kBmpPixelOffset + rowSize * static_cast<std::size_t>(height - 1 - y);
        // Counts columns across all the bitmaps, with the leftmost pixel in the highest bit. With
        // two bitmaps 5 wide, column 1 of the second is i 6: byte 0, bit 0x02.
        int i = 0;
        for (const Bitmap& bitmap : sideBySide)
            for (int x = 0; x < bitmap.width(); ++x, ++i)
                if (!bitmap.pixel(x, y))
                    out[rowStart + static_cast<std::size_t>(i / 8)] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    }
    return out;
}

Result<void> SaveBmpFile(const std::string& path, const Bitmap& bitmap) {
    // Encoding would still give headers for an empty bitmap, so it is refused before anything is
    // written.
    if (bitmap.isEmpty()) return Failure{path, "no bitmap to save"};
    if (path.empty()) return Failure{path, "no file name"};
    const std::vector<std::uint8_t> bytes = EncodeBmp1bpp({bitmap});
    return WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace dw
