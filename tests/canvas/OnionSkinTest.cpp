// The onion skin on the canvas: the frame before the current one faint,
// where the current one leaves its pixels unset, at the current frame's
// place, whether the frames are cut from a sheet or stand side by side.
#include <QtTest>

#include "canvas/DrawCanvas.h"

using dw::Bitmap;
using dw::Frame;
using dw::PictureEntry;

namespace {

constexpr int kZoom = 4;
constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000;
// A quarter of the way from what a clear pixel shows to what a set one shows.
constexpr QRgb kFaintDark = 0xBFBFBF, kFaintLight = 0x3F3F3F;

// Frame 0 sets (1, 1) and (2, 1); frame 1 sets (2, 1) alone.
Bitmap FrameBitmap(int f) {
    Bitmap frame(4, 4);
    if (f == 0) frame.setPixel(1, 1);
    frame.setPixel(2, 1);
    return frame;
}

// The two frames as one 8 x 4 sheet cut by a 4 x 4 grid, or as two pictures.
PictureEntry TwoFrames(bool sheet) {
    if (!sheet) return PictureEntry::of({Frame{FrameBitmap(0)}, Frame{FrameBitmap(1)}});
    Bitmap whole(8, 4);
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (FrameBitmap(f).pixel(x, y)) whole.setPixel(4 * f + x, y);
    return PictureEntry::of({Frame{whole}}, dw::FrameGrid{4, 4, 0});
}

// The middle of the cell of pixel (x, y) of frame 1, four pixels right of frame 0.
QRgb Frame1Pixel(const dw::DrawingSurface& surface, int x, int y) {
    return surface.image().pixel(kZoom * (4 + x + 1) + kZoom / 2, kZoom * (y + 1) + kZoom / 2) & 0xFFFFFFu;
}

}  // namespace

class OnionSkinTest : public QObject {
    Q_OBJECT
private slots:
    void previousFrameFaintBehind_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<bool>("invert");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("onion");
        QTest::addColumn<QRgb>("unsetPixel");  // (1, 1) of frame 1, set in frame 0 only
        QTest::addColumn<QRgb>("setPixel");    // (2, 1) of frame 1, set in both
        const int custom = static_cast<int>(dw::OutputFormat::Custom);
        const int arduboy2 = static_cast<int>(dw::OutputFormat::Arduboy2);
        const int gamebuino = static_cast<int>(dw::OutputFormat::Gamebuino);
        QTest::newRow("sheet, dark pixels") << custom << true << false << 1 << true << kFaintDark << kBlack;
        QTest::newRow("side by side, the clear pixels lit")
            << arduboy2 << false << false << 1 << true << kFaintDark << kBlack;
        QTest::newRow("side by side, lit pixels") << arduboy2 << false << true << 1 << true << kFaintLight << kWhite;
        // The record's formats draw the first picture as it is: the sheet's frames are in it.
        QTest::newRow("sheet, the record as it is") << gamebuino << true << false << 1 << true << kFaintDark << kBlack;
        QTest::newRow("switched off") << custom << true << false << 1 << false << kWhite << kBlack;
    }

    void previousFrameFaintBehind() {
        QFETCH(int, format);
        QFETCH(bool, sheet);
        QFETCH(bool, invert);
        QFETCH(int, current);
        QFETCH(bool, onion);
        QFETCH(QRgb, unsetPixel);
        QFETCH(QRgb, setPixel);
        dw::ImageSlots images{TwoFrames(sheet)};
        dw::OutputSettings output;
        output.format = static_cast<dw::OutputFormat>(format);
        output.invert = invert;
        output.custom = {dw::ByteAxis::Row, dw::FirstPixel::HighBit, false};  // 1 is dark
        dw::CanvasState state{"Bmp\r", images, kZoom, false, output};
        state.currentFrame = static_cast<std::size_t>(current);
        state.onionSkin = onion;
        dw::DrawingSurface surface(QSize(200, 100));
        dw::DrawCanvas(surface, state);
        QCOMPARE(Frame1Pixel(surface, 1, 1), unsetPixel);
        QCOMPARE(Frame1Pixel(surface, 2, 1), setPixel);
    }
};

QTEST_MAIN(OnionSkinTest)
#include "OnionSkinTest.moc"
