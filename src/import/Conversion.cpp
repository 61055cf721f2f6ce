/*
 * Turns a picture into a packed 1-bit record and back. The picture is first laid over a
 * background, then turned, then scaled; the result is packed as it stands if purely black and
 * white, and dithered otherwise. The transparency mask is worked out separately from the untouched
 * picture, because composing discards alpha. A picture that cannot be converted travels through
 * these steps as a null image and ends as an empty record.
 */
#include "import/Conversion.h"

#include <QColor>
#include <QPainter>
#include <optional>

#include "canvas/DrawingSurface.h"
#include "import/Dithering.h"
#include "import/PictureGeometry.h"
#include "import/TransparencyMask.h"

namespace dw {

namespace {

constexpr QRgb kColourBits = 0xFFFFFFu;

QRgb BackgroundColour(Background background) {
    switch (background) {
        case Background::Face:
            return ButtonFaceColour().rgb();  // the preview boxes' face, as transparent pixels have always shown
        case Background::White:
            return 0xFFFFFFFFu;
        case Background::Black:
            return 0xFF000000u;
    }
    return ButtonFaceColour().rgb();
}

// Drawn over any background, a picture without a transparent pixel shows
// exactly its own colours.
bool IsOpaque(const QImage& picture) {
    if (picture.format() == QImage::Format_RGB32) return true;
    // Other formats count as not opaque unexamined, so they get painted into RGB32; the packing
    // code reads rows as 32-bit pixels and relies on that.
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const int w = picture.width();
    const int h = picture.height();
    for (int y = 0; y < h; ++y) {
        // Alpha is the top byte, so one comparison finds any pixel below full alpha: 0xFEFFFFFF is
        // less than 0xFF000000.
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (line[x] < 0xFF000000u) return false;
    }
    return true;
}

// The record of a picture made only of pure black and pure white.
std::optional<PackedBitmap> PackMono(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    const auto rowBytes = static_cast<std::size_t>(RowBytes(w));
    PackedBitmap record(2 + rowBytes * static_cast<std::size_t>(h), '\0');
    // Each side is stored in one byte, so the caller must have checked FitsBitmap: 256 would be
    // stored as 0.
    record[0] = static_cast<char>(w);
    record[1] = static_cast<char>(h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<unsigned char*>(record.data() + 2 + rowBytes * static_cast<std::size_t>(y));
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb colour = line[x] & kColourBits;
            // A set bit means black, leftmost pixel in the highest bit: x = 10 sets 0x20 in byte
            // 1. White needs no write, as the record starts zeroed.
            if (colour == 0) {
                row[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
            } else if (colour != kColourBits) {
                return std::nullopt;
            }
        }
    }
    return record;
}

}  // namespace

bool FitsBitmap(QSize size) {
    return size.width() >= 1 && size.height() >= 1 && size.width() <= kLargestBitmapSide &&
           size.height() <= kLargestBitmapSide;
}

QImage ComposeOverBackground(const QImage& picture, Background background) {
    if (IsOpaque(picture)) return picture;
    QImage composed(picture.size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill must come before the painting.
    composed.fill(BackgroundColour(background));
    QImage unscaled = picture;
    // Pixel for pixel, whatever density the picture was tagged with.
    if (unscaled.devicePixelRatio() != 1.0) unscaled.setDevicePixelRatio(1.0);
    QPainter painter(&composed);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(0, 0), unscaled);
    return composed;
}

QImage PreparePicture(const QImage& picture, const ConversionSettings& settings) {
    // The size is worked out from the unturned sides and the settings, but applied to the turned
    // picture below.
    const std::optional<ScaleBox> size = ConvertedSize(picture.width(), picture.height(), settings);
    if (picture.isNull() || !size) return {};
    const QImage composed = ComposeOverBackground(picture, settings.background);
    const QImage turned = TurnPicture(composed, settings.rotation, settings.flipHorizontal, settings.flipVertical);
    return ScalePicture(turned, QSize(size->width, size->height));
}

ConversionRecord TakePrepared(const QImage& prepared, const ConversionSettings& settings) {
    ConversionRecord record;
    // A null picture has zero sides and stops here too, leaving the record empty.
    if (!FitsBitmap(prepared.size())) return record;
    // One pixel of another colour makes PackMono give up; only then do threshold and dither count.
    if (std::optional<PackedBitmap> mono = PackMono(prepared)) {
        record.bitmap = *std::move(mono);
        record.alreadyMono = true;
        return record;
    }
    record.bitmap = Dithered(prepared, settings.threshold, settings.dither);
    return record;
}

QImage BitmapPicture(const PackedBitmap& bitmap) {
    const int w = BitmapWidth(bitmap);
    const int h = BitmapHeight(bitmap);
    const auto rowBytes = static_cast<std::size_t>(RowBytes(w));
    // The size bytes are checked against the record's length before any row is read, so a
    // truncated record gives a null picture.
    if (w < 1 || h < 1 || bitmap.size() < 2 + rowBytes * static_cast<std::size_t>(h)) return {};
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const std::size_t row = 2 + rowBytes * static_cast<std::size_t>(y);
        for (int x = 0; x < w; ++x) {
            const bool set = (ByteAt(bitmap, row + static_cast<std::size_t>(x >> 3)) & (0x80u >> (x & 7))) != 0;
            line[x] = set ? 0xFF000000u : 0xFFFFFFFFu;
        }
    }
    return picture;
}

ConversionRecord Convert(const QImage& picture, const ConversionSettings& settings) {
    ConversionRecord record = TakePrepared(PreparePicture(picture, settings), settings);
    // The mask starts from the original picture, since the prepared one has no alpha left.
    if (!record.bitmap.empty()) record.mask = TransparencyMask(picture, settings);
    return record;
}

}  // namespace dw
