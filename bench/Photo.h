#pragma once
// A synthetic photo for the benchmarks: smooth light with fine noise, the
// same pixels on every run.
#include <QImage>
#include <random>

inline QImage Photo(int w, int h) {
    std::mt19937 random(7);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int noise = static_cast<int>(random() % 24);
            line[x] = qRgb((x * 255 / w + noise) % 256, (y * 255 / h + noise) % 256,
                           ((x + y) * 127 / (w + h) + 64 + noise) % 256);
        }
    }
    return image;
}
