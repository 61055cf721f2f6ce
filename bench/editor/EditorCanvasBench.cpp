// The canvas while a stroke is drawn: a 255 x 255 bitmap at zoom x8 on a
// surface as large as the window's scrolling canvas makes it, with the
// screen outlines. "one pixel" is what the editor does as the pointer moves
// (the pixel painted, the entry made anew, the canvas redrawn where that
// pixel shows); "full" is a whole redraw. The goals: at most 4 ms and 8 ms, the median of 100 runs.
#include <QGuiApplication>
#include <cstdio>
#include <random>

#include "MedianMs.h"
#include "canvas/DrawCanvas.h"
#include "edit/Paint.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Half the pixels set, at random: as many boxes as a picture has edges.
    dw::Bitmap noise(255, 255);
    std::mt19937 random(8);
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 255; ++x) noise.setPixel(x, y, random() % 2 == 0);
    dw::Bitmap black(255, 255);
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 255; ++x) black.setPixel(x, y);

    const std::string fileList = "Bmp\r";
    for (const auto& [name, bitmap] : {std::pair{"noise", noise}, std::pair{"black", black}}) {
        for (dw::OutputFormat format : {dw::OutputFormat::Gamebuino, dw::OutputFormat::Arduboy2}) {
            dw::OutputSettings output;
            output.format = format;
            dw::ImageSlots images{dw::PictureEntry::of({dw::Frame(bitmap)})};
            const dw::CanvasState state{fileList, images, 8, true, output};
            dw::DrawingSurface surface(dw::CanvasContentSize(state));
            dw::DrawCanvas(surface, state);  // warm the font cache

            const double full = MedianMs(100, [&] { dw::DrawCanvas(surface, state); });
            int step = 0;
            const double onePixel = MedianMs(100, [&] {
                std::vector<dw::Frame> pictures = images.front().pictures();
                const dw::PixelPoint p{step % 255, step / 255 % 255};
                ++step;
                dw::PaintPixels(pictures.front(), std::span(&p, 1), step % 2 ? dw::Ink::Set : dw::Ink::Clear);
                images.front() = dw::PictureEntry::of(std::move(pictures));
                surface.setClip(dw::CanvasPixelArea(state, QRect(p.x, p.y, 1, 1)));
                dw::DrawCanvas(surface, state);
                surface.setClip({});
            });
            std::printf("255x255 %s, zoom 8, %s, %dx%d surface: full redraw %.2f ms, one pixel %.2f ms\n", name,
                        dw::LayoutOf(format).caption, surface.surfaceSize().width(), surface.surfaceSize().height(),
                        full, onePixel);
        }
    }
    return 0;
}
