// The conversion's three speed goals, each the median of several runs:
// Floyd-Steinberg on a 255 x 255 photo (goal: under 5 ms), the dialog's
// preview redraw while the trackbar moves at 255 x 255, zoom 1 (under
// 16 ms, one frame), and a 4000 x 3000 photo file decoded and scaled to
// 128 x 64 (under 150 ms). The photo is made here: smooth light with fine
// noise, the same on every run. Usage: bench_convert [runs=15]
#include <QApplication>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "MedianMs.h"
#include "Photo.h"
#include "import/QtPicture.h"
#include "picture/Conversion.h"
#include "picture/PictureDecoder.h"
#include "ui/ConvertDialog.h"
#include "ui/PreviewBox.h"

namespace {}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    const QImage photo = Photo(255, 255);
    const dw::Picture plainPhoto = dw::PictureFromImage(photo);
    for (const auto& [name, dither] :
         {std::pair{"threshold", dw::Dither::None}, std::pair{"Floyd-Steinberg", dw::Dither::FloydSteinberg},
          std::pair{"Atkinson", dw::Dither::Atkinson}, std::pair{"Bayer 8x8", dw::Dither::Bayer8}}) {
        dw::ConversionSettings settings;
        settings.dither = dither;
        const double ms = MedianMs(runs, [&] { (void)dw::Convert(plainPhoto, settings); });
        std::printf("Convert 255x255 photo, %-15s %7.2f ms\n", name, ms);
    }
    {
        // The tone is one more pass over the prepared picture, within the same goal.
        dw::ConversionSettings toned;
        toned.dither = dw::Dither::FloydSteinberg;
        toned.gamma = 180;
        toned.contrast = 20;
        toned.brightness = -10;
        const double ms = MedianMs(runs, [&] { (void)dw::Convert(plainPhoto, toned); });
        std::printf("Convert 255x255 photo, Floyd-Steinberg with tone %7.2f ms\n", ms);
    }

    {
        dw::ConvertRequest request;
        request.picture = plainPhoto;
        request.settings.dither = dw::Dither::FloydSteinberg;
        dw::ConvertDialog dialog(nullptr, request);
        dialog.show();
        QApplication::processEvents();
        int position = 0;
        // One trackbar step and the box painted on screen.
        const double ms = MedianMs(runs * 10, [&] {
            position = (position + 7) % 256;
            dialog.trackbar()->setValue(position);
            dialog.monoBox()->repaint();
        });
        std::printf("Preview redraw 255x255 zoom %d, Floyd-Steinberg: %7.2f ms\n", dialog.zoom(), ms);
    }

    QTemporaryDir dir;
    const QImage large = Photo(4000, 3000);
    const dw::Picture plainLarge = dw::PictureFromImage(large);
    for (const char* format : {"jpg", "png"}) {
        const QString path = dir.filePath(QStringLiteral("photo.") + QLatin1String(format));
        large.save(path, format, 90);
        dw::ConversionSettings settings;
        settings.scale = dw::ScaleFit::Arduboy;
        settings.dither = dw::Dither::FloydSteinberg;
        dw::Bitmap bitmap;
        const double ms = MedianMs(std::max(3, runs / 3), [&] {
            const dw::DecodeResult decoded = dw::DecodePictureFile(QFile::encodeName(path).toStdString());
            if (decoded) bitmap = dw::Convert(decoded->picture, settings).bitmap;
        });
        const double decodeOnly = MedianMs(std::max(3, runs / 3),
                                           [&] { (void)dw::DecodePictureFile(QFile::encodeName(path).toStdString()); });
        const double scaleOnly = MedianMs(std::max(3, runs / 3), [&] { (void)dw::Convert(plainLarge, settings); });
        std::printf("4000x3000 %s to %dx%d: %7.1f ms with decoding (%.1f decoding, %.1f converting)\n", format,
                    bitmap.width(), bitmap.height(), ms, decodeOnly, scaleOnly);
    }
    return 0;
}
