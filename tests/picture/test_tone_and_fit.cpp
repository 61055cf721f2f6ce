// Brightness, contrast and gamma against a slow reference worked out in
// double from their description, and the fill and stretch fits on small
// pictures whose bitmaps are worked out by hand.
#include <QTest>
#include <algorithm>
#include <cmath>

#include "BitmapRows.h"
#include "picture/Conversion.h"
#include "picture/Tone.h"

using namespace dw;
using dw::test::FromRows;
using dw::test::Rows;

namespace {

constexpr std::uint32_t kB = 0xFF000000u;
constexpr std::uint32_t kW = 0xFFFFFFFFu;
constexpr std::uint32_t kClear = 0x00FFFFFFu;

std::uint32_t Grey(int level) {
    const auto v = static_cast<std::uint32_t>(level);
    return 0xFF000000u | v << 16 | v << 8 | v;
}

Picture Pixels(int w, int h, std::initializer_list<std::uint32_t> pixels) {
    Picture picture = MakePicture(w, h);
    std::copy(pixels.begin(), pixels.end(), picture.pixels.begin());
    return picture;
}

// Every grey once, 16 a row.
Picture Ramp() {
    Picture picture = MakePicture(16, 16);
    for (int i = 0; i < 256; ++i) picture.pixels[static_cast<std::size_t>(i)] = Grey(i);
    return picture;
}

double Decode(double level) {
    const double v = level / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The tone of one grey as the settings describe it, in double throughout.
int ReferenceTone(int level, const ConversionSettings& s) {
    double light = std::pow(Decode(level), 100.0 / s.gamma);
    const double pivot = Decode(kDefaultThreshold);
    light = pivot + (light - pivot) * std::pow(2.0, s.contrast / 20.0);
    light = std::clamp(light + s.brightness / 100.0, 0.0, 1.0);
    const double v = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(v * 255.0));
}

ConversionSettings Tone(int gamma, int contrast, int brightness) {
    ConversionSettings settings;
    settings.gamma = gamma;
    settings.contrast = contrast;
    settings.brightness = brightness;
    return settings;
}

ConversionSettings Scaled(int w, int h, FitMode fit) {
    ConversionSettings settings;
    ReadScale(std::to_string(w) + "x" + std::to_string(h), settings);
    settings.fit = fit;
    return settings;
}

}  // namespace

Q_DECLARE_METATYPE(dw::ConversionSettings)

class ToneAndFitTest : public QObject {
    Q_OBJECT
private slots:
    void toneFollowsItsDescription_data();
    void toneFollowsItsDescription();
    void neutralToneChangesNothing();
    void toneAtItsEnds_data();
    void toneAtItsEnds();
    void fullContrastLeavesNothingToDither();
    void fits_data();
    void fits();
    void fillCutsALargePictureAroundItsCentre();
    void maskTakesTheSameCut();
};

void ToneAndFitTest::toneFollowsItsDescription_data() {
    QTest::addColumn<ConversionSettings>("settings");
    QTest::newRow("gamma 2.2") << Tone(220, 0, 0);
    QTest::newRow("gamma 0.45") << Tone(45, 0, 0);
    QTest::newRow("contrast +30") << Tone(100, 30, 0);
    QTest::newRow("contrast -60") << Tone(100, -60, 0);
    QTest::newRow("brightness +15") << Tone(100, 0, 15);
    QTest::newRow("brightness -40") << Tone(100, 0, -40);
    QTest::newRow("all three, in their order") << Tone(150, 25, -10);
}

// Each level, and the plain threshold of the toned greys.
void ToneAndFitTest::toneFollowsItsDescription() {
    QFETCH(ConversionSettings, settings);
    const std::array<std::uint8_t, 256> levels = ToneLevels(settings);
    QStringList expected(16, QString(16, '0'));
    for (int i = 0; i < 256; ++i) {
        const int reference = ReferenceTone(i, settings);
        const int level = levels[static_cast<std::size_t>(i)];
        QVERIFY2(level == reference, qPrintable(QString("grey %1: %2, not %3").arg(i).arg(level).arg(reference)));
        if (reference < kDefaultThreshold) expected[i / 16][i % 16] = '1';
    }
    QCOMPARE(Rows(Convert(Ramp(), settings).bitmap), expected);
}

void ToneAndFitTest::neutralToneChangesNothing() {
    const std::array<std::uint8_t, 256> levels = ToneLevels({});
    for (int i = 0; i < 256; ++i) QCOMPARE(static_cast<int>(levels[static_cast<std::size_t>(i)]), i);
    QVERIFY(!ChangesTone({}));
}

void ToneAndFitTest::toneAtItsEnds_data() {
    QTest::addColumn<ConversionSettings>("settings");
    QTest::addColumn<int>("darkGreys");  // of the 254 greys between black and white
    QTest::newRow("brightness +100: all white") << Tone(100, 0, 100) << 0;
    QTest::newRow("brightness -100: all black") << Tone(100, 0, -100) << 254;
    // Light raised to 1/10: even grey 1 (0.0003) rises to 0.44.
    QTest::newRow("gamma 10") << Tone(1000, 0, 0) << 0;
    // Raised to 10, a grey stays below the 0.2158 of grey 128 up to a light
    // of 0.858: grey 238.
    QTest::newRow("gamma 0.1") << Tone(10, 0, 0) << 238;
}

// Pure black and white pictures are taken as they are, so the ramp's ends
// are left out of the count.
void ToneAndFitTest::toneAtItsEnds() {
    QFETCH(ConversionSettings, settings);
    QFETCH(int, darkGreys);
    const Bitmap bitmap = Convert(Ramp(), settings).bitmap;
    int dark = 0;
    for (int i = 1; i < 255; ++i) dark += bitmap.pixel(i % 16, i / 16) ? 1 : 0;
    QCOMPARE(dark, darkGreys);
}

// At full contrast every grey but those within a level of middle grey
// lands on black or white, so a dither has no error left to spread: it
// gives the plain threshold.
void ToneAndFitTest::fullContrastLeavesNothingToDither() {
    Picture ramp = Ramp();
    for (const int near : {126, 127, 128, 129}) ramp.pixels[static_cast<std::size_t>(near)] = Grey(0);
    ConversionSettings dithered = Tone(100, 100, 0);
    const Bitmap plain = Convert(ramp, {}).bitmap;
    for (const Dither dither : {Dither::FloydSteinberg, Dither::Atkinson, Dither::Bayer8}) {
        dithered.dither = dither;
        QCOMPARE(Rows(Convert(ramp, dithered).bitmap), Rows(plain));
    }
}

void ToneAndFitTest::fits_data() {
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<ConversionSettings>("settings");
    QTest::addColumn<QStringList>("expected");
    const Picture wide = Pixels(4, 2, {kW, kB, kB, kW, kW, kB, kW, kW});
    QTest::newRow("fit keeps the shape") << wide << Scaled(2, 2, FitMode::Fit) << QStringList{"00"};
    QTest::newRow("fill cuts the middle columns") << wide << Scaled(2, 2, FitMode::Fill) << QStringList{"11", "10"};
    QTest::newRow("fill of a tall picture cuts the middle rows")
        << Pixels(2, 6, {kW, kW, kW, kW, kB, kW, kW, kB, kW, kW, kW, kW}) << Scaled(2, 2, FitMode::Fill)
        << QStringList{"10", "01"};
    // 8x4 cut to its middle 4x4, then each 2x2 block averaged in linear
    // light: four blacks are dark; one or two (grey 225 or 188) are light.
    QTest::newRow("fill reduces the part it keeps") << Pixels(8, 4, {kB, kB, kB, kB, kW, kW, kW, kW,  //
                                                                     kB, kB, kB, kB, kB, kW, kW, kW,  //
                                                                     kB, kB, kW, kB, kB, kB, kW, kW,  //
                                                                     kB, kB, kB, kW, kB, kB, kW, kW})
                                                    << Scaled(2, 2, FitMode::Fill) << QStringList{"10", "01"};
    QTest::newRow("fill enlarges by repeating")
        << Pixels(2, 1, {kB, kW}) << Scaled(4, 4, FitMode::Fill) << QStringList{"1111", "1111", "1111", "1111"};
    QTest::newRow("stretch reduces one side and repeats the other")
        << Pixels(4, 1, {kB, kB, kW, kW}) << Scaled(2, 3, FitMode::Stretch) << QStringList{"10", "10", "10"};
    QTest::newRow("stretch enlarges one side and reduces the other")
        << Pixels(1, 4, {kB, kB, kW, kW}) << Scaled(3, 2, FitMode::Stretch) << QStringList{"111", "000"};
    // Each new pixel takes the source pixel under its centre: 0.2, 0.6,
    // 1.0, 1.4 and 1.8 of two.
    QTest::newRow("stretch by a broken factor")
        << Pixels(2, 1, {kB, kW}) << Scaled(5, 1, FitMode::Stretch) << QStringList{"11000"};
    ConversionSettings turned = Scaled(1, 3, FitMode::Fill);
    turned.rotation = 90;  // 3x1 once turned: the middle pixel of the column is kept
    QTest::newRow("fill after the turn") << Pixels(1, 3, {kW, kB, kW}) << turned << QStringList{"1", "1", "1"};
}

void ToneAndFitTest::fits() {
    QFETCH(Picture, picture);
    QFETCH(ConversionSettings, settings);
    QFETCH(QStringList, expected);
    const ConversionRecord record = Convert(picture, settings);
    QCOMPARE(Rows(record.bitmap), expected);
    const std::optional<PictureSize> size = ConvertedSize(picture.width, picture.height, settings);
    QVERIFY(size.has_value());
    QCOMPARE(size->width, record.bitmap.width());
    QCOMPARE(size->height, record.bitmap.height());
}

// 600x200 into 128x64: the middle 400x200 is kept, so a black band at
// x 100 to 106 lands on the left edge and one left of it is cut off.
void ToneAndFitTest::fillCutsALargePictureAroundItsCentre() {
    Picture picture = MakePicture(600, 200, kW);
    for (int y = 0; y < 200; ++y) {
        std::uint32_t* row = picture.row(y);
        row[10] = kB;
        std::fill(row + 100, row + 107, kB);
    }
    ConversionSettings settings;
    settings.scale = ScaleFit::Arduboy;
    settings.fit = FitMode::Fill;
    // Of the 400 columns, 3.125 make each new one: the first two are black,
    // the third a quarter dark, which is light.
    QCOMPARE(Rows(Convert(picture, settings).bitmap), QStringList(64, "11" + QString(126, '0')));
}

void ToneAndFitTest::maskTakesTheSameCut() {
    const Picture picture = Pixels(4, 2, {kB, kClear, kB, kB, kB, kClear, kB, kW});
    const ConversionRecord record = Convert(picture, Scaled(2, 2, FitMode::Fill));
    QVERIFY(record.mask.has_value());
    QCOMPARE(Rows(*record.mask), (QStringList{"01", "01"}));
}

QTEST_GUILESS_MAIN(ToneAndFitTest)
#include "test_tone_and_fit.moc"
