/*
 * Checks the path from a coloured picture to a packed black and white record, first step by step
 * and then end to end. The steps are the grey of a colour, the threshold on a surface, the bitmap
 * taken from a surface that is already pure black and white, and the face colour that shows
 * through transparent pixels. The later tests run ConvertPicture as a whole and hold its record
 * against fixed bytes and against the bitmap that the separate steps give. Tables of rows feed
 * most tests, and the pictures come from the shared fixtures or from the two generators below.
 */
#include <QtTest>
#include <cstdint>
#include <random>

#include "ConvertFixtures.h"
#include "bitmap/Grey.h"
#include "import/MonoConversion.h"

using namespace dw::test;

// Qt Test pairs slots by name: it calls greyLevel_data to fill a table, then runs greyLevel once
// for each row. Rename both together, and keep each QFETCH name and type equal to its column.
class MonoConversionTest : public QObject {
    Q_OBJECT
private slots:
    void greyLevel_data();
    void greyLevel();
    void threshold_data();
    void threshold();
    void takeMonoBitmap_data();
    void takeMonoBitmap();
    void transparencyShowsTheFace();
    void convertPicture_data();
    void convertPicture();
    void convertPictureGivesTheDialogsBitmap_data();
    void convertPictureGivesTheDialogsBitmap();
    void largestPicture();
};

namespace {

// Pixels of every colour and transparency, the same on every run.
QImage Noise(int w, int h, QImage::Format format, bool opaque, std::uint32_t seed) {
    // The C++ standard fixes the numbers std::mt19937 gives for a seed, so a failing row can be
    // repeated on any platform. The order of the loops below is part of that: swapping them would
    // give other pictures.
    std::mt19937 random(seed);
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto bits = static_cast<std::uint32_t>(random());
            // Forcing the top byte to 0xFF keeps the random colour and makes the pixel opaque;
            // without it the alpha is random too.
            image.setPixel(x, y, opaque ? (0xFF000000u | bits) : bits);
        }
    return image.convertToFormat(format);
}

// Black and white only, so that the picture is taken as it is.
QImage Checks(int w, int h, QImage::Format format) {
    QImage image(w, h, QImage::Format_ARGB32);
    // Row 0 goes black, white, black, white, white and then repeats. A period of 5 does not line
    // up with the 8 pixels of a byte, so shifted or reversed bits show.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, (x * 3 + y) % 5 < 2 ? kBlack : kWhite);
    return image.convertToFormat(format);
}

}  // namespace

void MonoConversionTest::greyLevel_data() {
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("grey");
    // The expected greys fit the weights 0.299, 0.587 and 0.114: here 0.897 + 0.587 + 5.016 = 6.5,
    // which goes to the even 6. Rounding halves up would give 7.
    QTest::newRow("6.5 exactly, half to even") << 3 << 1 << 44 << 6;
    // In decimals this is 0.598 + 4.902 = 5.5, which half to even would take to 6. The expected 5
    // asks for a sum that lands a hair lower, so exact arithmetic in thousandths would fail this
    // row.
    QTest::newRow("just below 5.5") << 2 << 0 << 43 << 5;
    QTest::newRow("111.5 exactly, half to even") << 208 << 84 << 0 << 112;
    QTest::newRow("red") << 255 << 0 << 0 << 76;
    QTest::newRow("green") << 0 << 255 << 0 << 150;
    QTest::newRow("blue") << 0 << 0 << 255 << 29;
    QTest::newRow("white") << 255 << 255 << 255 << 255;
    QTest::newRow("black") << 0 << 0 << 0 << 0;
}

void MonoConversionTest::greyLevel() {
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, grey);
    QCOMPARE(dw::GreyLevel(red, green, blue), grey);
}

void MonoConversionTest::threshold_data() {
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<quint32>("level");
    // The colour is red 3, green 1, blue 44, the grey 6 of the first row above. A pixel turns
    // black when its grey is below the threshold and white when it is equal or above.
    QTest::newRow("grey 6 below 7") << 0x03012Cu << 7 << 0x000000u;
    QTest::newRow("grey 6 at 6") << 0x03012Cu << 6 << 0xFFFFFFu;
    QTest::newRow("grey 128 at 128") << 0x808080u << 128 << 0xFFFFFFu;
    QTest::newRow("grey 127 at 128") << 0x7F7F7Fu << 128 << 0x000000u;
    QTest::newRow("black at 0") << 0x000000u << 0 << 0xFFFFFFu;
    QTest::newRow("grey 254 at 255") << 0xFEFEFEu << 255 << 0x000000u;
    // The grey is 254.886, which rounds to 255 and so reaches the threshold. Comparing before
    // rounding would make this pixel black.
    QTest::newRow("off-white of grey 255 at 255") << 0xFFFFFEu << 255 << 0xFFFFFFu;
    QTest::newRow("white at 255") << 0xFFFFFFu << 255 << 0xFFFFFFu;
    QTest::newRow("red at 77") << 0xFF0000u << 77 << 0x000000u;
    QTest::newRow("red at 76") << 0xFF0000u << 76 << 0xFFFFFFu;
}

void MonoConversionTest::threshold() {
    QFETCH(quint32, colour);
    QFETCH(int, threshold);
    QFETCH(quint32, level);
    // The colour between two others, so a pixel mixed up with its neighbour shows.
    dw::DrawingSurface surface = Surface(3, 1, {0x000000u, colour, 0xFFFFFFu});
    // The threshold works on the surface in place, so the pixels are read back only afterwards.
    dw::ApplyThreshold(surface, threshold);
    const std::vector<quint32> pixels = surface.readSurfacePixels().pixels;
    QCOMPARE(pixels.at(1), level);
    // Black has grey 0, which reaches a threshold of 0 and no higher one. The white on the right
    // stays white at every threshold up to 255.
    QCOMPARE(pixels.at(0), threshold == 0 ? 0xFFFFFFu : 0x000000u);
    QCOMPARE(pixels.at(2), 0xFFFFFFu);
}

void MonoConversionTest::takeMonoBitmap_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<std::vector<quint32>>("pixels");
    QTest::addColumn<QByteArray>("record");
    const quint32 k = 0x000000u, o = 0xFFFFFFu;
    // A record is a width byte, a height byte and then the rows, leftmost pixel in the top bit and
    // black as 1. Black, white, black gives 101 and so 0xA0; the second row, 010, gives 0x40.
    QTest::newRow("3x2 black as set bits") << 3 << 2 << std::vector<quint32>{k, o, k, o, k, o} << kBlackAndWhite;
    // Nine pixels need two bytes a row, and each row starts on a new byte. The last pixel of row 0
    // is the 0x80 of 00 80, the first of row 1 the 0x80 of 80 00.
    QTest::newRow("9 wide, rows split at the width")
        << 9 << 2 << std::vector<quint32>{o, o, o, o, o, o, o, o, k, k, o, o, o, o, o, o, o, o}
        << QByteArray("\x09\x02\x00\x80\x80\x00", 6);
    QTest::newRow("1x1 black") << 1 << 1 << std::vector<quint32>{k} << QByteArray("\x01\x01\x80", 3);
    QTest::newRow("1x1 white") << 1 << 1 << std::vector<quint32>{o} << QByteArray("\x01\x01\x00", 3);
    // One level away from pure white is enough to refuse the whole surface; no pixel is rounded to
    // black or white here.
    QTest::newRow("near white") << 2 << 1 << std::vector<quint32>{o, 0xFEFEFEu} << QByteArray("none");
    QTest::newRow("near black") << 2 << 1 << std::vector<quint32>{0x000001u, k} << QByteArray("none");
    QTest::newRow("only the last pixel grey")
        << 3 << 2 << std::vector<quint32>{k, o, k, o, k, 0x808080u} << QByteArray("none");
}

void MonoConversionTest::takeMonoBitmap() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(std::vector<quint32>, pixels);
    QFETCH(QByteArray, record);
    QCOMPARE(Bytes(dw::TakeMonoBitmap(Surface(w, h, pixels))), record);
}

void MonoConversionTest::transparencyShowsTheFace() {
    const dw::DrawingSurface original = dw::ComposeOriginal(Picture(3, 1, {kClear, kBlack, kWhite}));
    // The clear pixel takes the face colour, grey 240, while opaque black and white come through
    // unchanged.
    QCOMPARE(original.readSurfacePixels().pixels, (std::vector<quint32>{0xF0F0F0u, 0x000000u, 0xFFFFFFu}));
    // The face grey is neither black nor white, so a picture with a clear pixel has to go through
    // the threshold.
    QCOMPARE(Bytes(dw::TakeMonoBitmap(original)), QByteArray("none"));
}

void MonoConversionTest::convertPicture_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QByteArray>("record");
    // At 0 a thresholded picture would be all white.
    QTest::newRow("black and white as it is") << BlackAndWhite() << 0 << kBlackAndWhite;
    // Greys 50 and 100 lie below 128 and become set bits, 150 and 200 stay clear: 1100, or 0xC0.
    // At 90 only the 50 is below, which leaves 0x80.
    QTest::newRow("greys at 128") << GreySteps() << 128 << kStepsAt128;
    QTest::newRow("greys at 90") << GreySteps() << 90 << kStepsAt90;
    QTest::newRow("greys at 0 all white") << GreySteps() << 0 << QByteArray("\x04\x01\x00", 3);
    QTest::newRow("greys at 255 all black") << GreySteps() << 255 << QByteArray("\x04\x01\xF0", 3);
    // The face is grey 240.
    const QImage clear = Picture(2, 1, {kClear, kBlack});
    // The clear pixel counts as grey 240. At 240 it reaches the threshold and is white, bits 01;
    // at 241 it falls below and is black, bits 11.
    QTest::newRow("transparent at 240") << clear << 240 << QByteArray("\x02\x01\x40", 3);
    QTest::newRow("transparent at 241") << clear << 241 << QByteArray("\x02\x01\xC0", 3);
    // A width of 256 does not fit the one width byte of a record, so the result is empty, as it is
    // for a null picture.
    QTest::newRow("too wide") << QImage(256, 1, QImage::Format_RGB32) << 128 << QByteArray();
    QTest::newRow("no picture") << QImage() << 128 << QByteArray();
}

void MonoConversionTest::convertPicture() {
    QFETCH(QImage, picture);
    QFETCH(int, threshold);
    QFETCH(QByteArray, record);
    QCOMPARE(QByteArray::fromStdString(dw::ConvertPicture(picture, threshold)), record);
}

// ConvertPicture packs without painting the boxes; the dialog reads them.
void MonoConversionTest::convertPictureGivesTheDialogsBitmap_data() {
    QTest::addColumn<QImage>("picture");
    // Widths on both sides of a byte boundary (7, 8, 9 and 17), the smallest picture, and the
    // largest width a record can state.
    const QSize sizes[] = {{1, 1}, {7, 3}, {8, 2}, {9, 4}, {17, 5}, {64, 64}, {255, 3}};
    // Raised for each noise picture, so no two rows share their random numbers.
    std::uint32_t seed = 1;
    for (const QSize size : sizes) {
        const int w = size.width();
        const int h = size.height();
        QTest::addRow("opaque ARGB32 %dx%d", w, h) << Noise(w, h, QImage::Format_ARGB32, true, seed++);
        QTest::addRow("RGB32 %dx%d", w, h) << Noise(w, h, QImage::Format_RGB32, true, seed++);
        QTest::addRow("transparent ARGB32 %dx%d", w, h) << Noise(w, h, QImage::Format_ARGB32, false, seed++);
        QTest::addRow("black and white %dx%d", w, h) << Checks(w, h, QImage::Format_ARGB32);
    }
    QTest::newRow("premultiplied, opaque") << Noise(13, 6, QImage::Format_ARGB32_Premultiplied, true, seed++);
    QTest::newRow("premultiplied, transparent") << Noise(13, 6, QImage::Format_ARGB32_Premultiplied, false, seed++);
    QTest::newRow("RGB888") << Noise(13, 6, QImage::Format_RGB888, true, seed++);
    QTest::newRow("indexed") << Noise(13, 6, QImage::Format_Indexed8, false, seed++);
    QTest::newRow("black and white RGB32") << Checks(13, 6, QImage::Format_RGB32);
    QTest::newRow("black and white mono") << Checks(13, 6, QImage::Format_Mono);
    // One pixel of the face grey, nearly white or nearly black.
    QTest::newRow("clear pixel on black and white") << Picture(3, 1, {kBlack, kClear, kWhite});
    QTest::newRow("near white on black and white") << Picture(3, 1, {kBlack, 0xFFFEFEFEu, kWhite});
    // With alpha 254 the black lets 1/255 of the face through, about 0.94 of a level.
    QTest::newRow("near black on black and white") << Picture(3, 1, {kBlack, 0xFE000000u, kWhite});
}

void MonoConversionTest::convertPictureGivesTheDialogsBitmap() {
    QFETCH(QImage, picture);
    const dw::DrawingSurface original = dw::ComposeOriginal(picture);
    // Includes both ends of the range and the pair 240 and 241, between which the face colour
    // changes from white to black.
    for (const int threshold : {0, 1, 77, 128, 240, 241, 255}) {
        // The threshold is used only when the composed picture is not already pure black and
        // white, so for such a picture all the thresholds must give the same record.
        std::optional<dw::PackedBitmap> expected = dw::TakeMonoBitmap(original);
        if (!expected) expected = dw::TakeMonoBitmap(dw::MonoPreview(original, threshold));
        QVERIFY(expected.has_value());
        QCOMPARE(QByteArray::fromStdString(dw::ConvertPicture(picture, threshold)), Bytes(expected));
    }
}

void MonoConversionTest::largestPicture() {
    QImage black(255, 255, QImage::Format_RGB32);
    black.fill(Qt::black);
    const dw::PackedBitmap record = dw::ConvertPicture(black, 128);
    // Two size bytes and 255 rows of 32 bytes: 2 + 8160 = 8162.
    QCOMPARE(record.size(), std::size_t{8162});
    QCOMPARE(dw::BitmapWidth(record), 255);
    QCOMPARE(dw::BitmapHeight(record), 255);
    // 255 pixels fill 31 bytes and 7 bits of the last one, whose lowest bit is padding and must
    // stay 0, hence 0xFE.
    const std::string row = std::string(31, '\xFF') + '\xFE';
    for (int y = 0; y < 255; ++y) QCOMPARE(record.substr(2 + 32 * static_cast<std::size_t>(y), 32), row);
}

// The class is declared in a source file, so the moc output has to be included below it for its
// slots to be known.
QTEST_MAIN(MonoConversionTest)
#include "MonoConversionTest.moc"
