// The PNG reader against Qt's, both from the file's bytes in memory: a
// 4000 x 3000 photo (RGB, 8 bits) and a 64 x 64 sprite with alpha, each the
// median of several runs. Qt's time includes the conversion to ARGB32 the
// decoder asks of it for a picture with alpha. Usage: bench_png [runs=15]
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "MedianMs.h"
#include "Photo.h"
#include "picture/PngPicture.h"

namespace {

QImage Sprite(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool inside = (x - side / 2) * (x - side / 2) + (y - side / 2) * (y - side / 2) < side * side / 5;
            image.setPixel(
                x, y,
                inside ? ((x / 4 + y / 4) % 2 ? qRgba(0, 0, 0, 255) : qRgba(255, 255, 255, 255)) : qRgba(0, 0, 0, 0));
        }
    return image;
}

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void Compare(const char* name, const QByteArray& png, int runs) {
    const std::span<const char> bytes(png.constData(), static_cast<std::size_t>(png.size()));
    std::uint32_t sink = 0;
    const double ours = MedianMs(runs, [&] {
        const dw::DecodeResult decoded = dw::DecodePngPicture(bytes, 8192, 40'000'000);
        sink += !decoded || decoded->picture.pixels.empty() ? 0 : decoded->picture.pixels[0];
    });
    const double qt = MedianMs(runs, [&] {
        QImage image = QImage::fromData(png, "PNG");
        if (image.hasAlphaChannel()) image = image.convertToFormat(QImage::Format_ARGB32);
        sink += image.pixel(0, 0);
    });
    std::printf("%-24s %8lld bytes   ours %8.3f ms   Qt %8.3f ms   (%u)\n", name, static_cast<long long>(png.size()),
                ours, qt, sink & 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    Compare("4000x3000 photo, RGB", Png(Photo(4000, 3000)), runs);
    Compare("64x64 sprite, RGBA", Png(Sprite(64)), runs * 20);
    return 0;
}
