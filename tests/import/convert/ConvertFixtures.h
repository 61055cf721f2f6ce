#pragma once
// Small pictures and record helpers shared by the conversion tests.
#include <QByteArray>
#include <QImage>
#include <optional>
#include <vector>

#include "bitmap/Bitmap.h"
#include "canvas/DrawingSurface.h"
#include "codec/Record.h"
#include "picture/Conversion.h"

namespace dw::test {

inline constexpr QRgb kBlack = 0xFF000000u;
inline constexpr QRgb kWhite = 0xFFFFFFFFu;
inline constexpr QRgb kClear = 0x00000000u;  // fully transparent

inline QRgb Grey(int level) { return qRgb(level, level, level); }

// Pixels row by row from the top.
inline QImage Picture(int w, int h, const std::vector<QRgb>& pixels) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, pixels[static_cast<std::size_t>(y * w + x)]);
    return image;
}

// One row of greys 50, 100, 150, 200: a different bitmap at 90, 128 and 200.
inline QImage GreySteps() { return Picture(4, 1, {Grey(50), Grey(100), Grey(150), Grey(200)}); }
inline const QByteArray kStepsAt90("\x04\x01\x80", 3);
inline const QByteArray kStepsAt128("\x04\x01\xC0", 3);
inline const QByteArray kStepsAt200("\x04\x01\xE0", 3);

// The 3 x 2 example: black, white, black over white, black, white.
inline QImage BlackAndWhite() { return Picture(3, 2, {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite}); }
inline const QByteArray kBlackAndWhite("\x03\x02\xA0\x40", 4);

// The bitmap as the bytes of its record (readable when a comparison fails);
// empty for an empty bitmap.
inline QByteArray RecordBytes(const dw::Bitmap& bitmap) {
    return bitmap.isEmpty() ? QByteArray() : QByteArray::fromStdString(dw::RecordOf(bitmap));
}

// The bitmap of a dialog's result.
inline std::optional<dw::Bitmap> BitmapOf(const std::optional<dw::ConversionRecord>& result) {
    return result ? std::optional(result->bitmap) : std::nullopt;
}

// The same, "none" for no bitmap.
inline QByteArray Bytes(const std::optional<dw::Bitmap>& bitmap) {
    return bitmap ? RecordBytes(*bitmap) : QByteArray("none");
}

}  // namespace dw::test
