// Arbitrary bitmaps into the 1-bpp BMP writer; Qt's BMP reader must read the
// file back at its size with every pixel as written.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Require.h"
#include "bitmap/Bitmap.h"
#include "export/BmpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Width and height from the first two bytes, then one byte a pixel.
    if (size < 2) return 0;
    const int width = data[0] % 255 + 1;
    const int height = data[1] % 255 + 1;
    dw::Bitmap bitmap(width, height);
    for (std::size_t i = 2; i < size && i - 2 < static_cast<std::size_t>(width * height); ++i) {
        const int at = static_cast<int>(i - 2);
        bitmap.setPixel(at % width, at / width, (data[i] & 1) != 0);
    }
    const std::vector<std::uint8_t> file = dw::EncodeBmp1bpp({bitmap});
    const QImage image = QImage::fromData(file.data(), static_cast<int>(file.size()), "BMP");
    Require(!image.isNull(), "Qt reads the file");
    Require(image.width() == width && image.height() == height, "at its size");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool black = qGray(image.pixel(x, y)) < 128;
            Require(black == bitmap.pixel(x, y), "every pixel as written");
        }
    return 0;
}
