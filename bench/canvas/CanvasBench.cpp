// Mean time of one canvas redraw for the heaviest single picture: 255 x 255
// all black at zoom 4 with the frames, on the main window's 342 x 518 surface.
// The redraw should stay well under one frame (16 ms).
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

#include "canvas/DrawCanvas.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    dw::Bitmap black(255, 255);
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 255; ++x) black.setPixel(x, y);
    const std::string fileList = "Bmp\r";
    for (dw::OutputFormat format :
         {dw::OutputFormat::Gamebuino, dw::OutputFormat::Arduboy, dw::OutputFormat::Arduboy2}) {
        dw::ImageSlots images{dw::PictureEntry::of({black})};
        dw::DrawingSurface surface(QSize(342, 518));
        dw::OutputSettings output;
        output.format = format;
        const dw::CanvasState state{fileList, images, 4, true, output};
        dw::DrawCanvas(surface, state);  // warm the font cache

        constexpr int kRuns = 200;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kRuns; ++i) dw::DrawCanvas(surface, state);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6 / kRuns;
        std::printf("DrawCanvas 255x255 black, zoom 4, %s format: %.3f ms per call\n", dw::LayoutOf(format).caption,
                    ms);
    }
    return 0;
}
