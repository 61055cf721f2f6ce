// The conversion's options by their properties: the share of set pixels a
// flat grey gives, the order along a ramp, the ordered patterns, turns that
// come back, scaled means and the background under transparency.
#include <QPainter>
#include <QtTest>
#include <array>

#include "ConvertFixtures.h"
#include "import/QtPicture.h"
#include "picture/Conversion.h"
#include "picture/PictureGeometry.h"

using namespace dw::test;
using dw::ConversionSettings;
using dw::Dither;

Q_DECLARE_METATYPE(dw::Dither)

namespace {

QImage Flat(int w, int h, int level) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Grey(level));
    return image;
}

ConversionSettings With(Dither dither, int threshold = 128) {
    ConversionSettings settings;
    settings.dither = dither;
    settings.threshold = threshold;
    return settings;
}

// Set pixels of columns [x0, x1) over all rows.
int SetPixels(const dw::Bitmap& bitmap, int x0, int x1) {
    int set = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = x0; x < x1 && x < bitmap.width(); ++x)
            if (bitmap.pixel(x, y)) ++set;
    return set;
}

// "1" for a set pixel, row by row joined by "/".
QString Rows(const dw::Bitmap& bitmap) {
    QStringList rows;
    for (int y = 0; y < bitmap.height(); ++y) {
        QString row;
        for (int x = 0; x < bitmap.width(); ++x) row += bitmap.pixel(x, y) ? u'1' : u'0';
        rows << row;
    }
    return rows.join(u'/');
}

// The published ordered-dither matrices.
constexpr std::array<int, 16> kBayer4{0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
constexpr std::array<int, 64> kBayer8{0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                                      12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                                      3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                                      15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};

// An asymmetric picture: no turn or flip of it equals another.
QImage Asymmetric() { return Picture(3, 2, {kBlack, kBlack, kWhite, kWhite, kWhite, kBlack}); }

}  // namespace

class ConversionTest : public QObject {
    Q_OBJECT
private slots:
    void flatGreyShare_data();
    void flatGreyShare();
    void rampIsMonotone_data();
    void rampIsMonotone();
    void thresholdIsTheBias_data();
    void thresholdIsTheBias();
    void bayerPattern_data();
    void bayerPattern();
    void turnsComeBack();
    void turnAndFlipDirections_data();
    void turnAndFlipDirections();
    void halfSizeGivesBlockMeans();
    void enlargementRepeatsPixels();
    void convertedSize_data();
    void convertedSize();
    void background_data();
    void background();
    void compositionIsThePainters_data();
    void compositionIsThePainters();
};

void ConversionTest::flatGreyShare_data() {
    QTest::addColumn<Dither>("dither");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("share");  // of set pixels
    const struct {
        const char* name;
        Dither dither;
    } methods[] = {
        {"Floyd-Steinberg", Dither::FloydSteinberg}, {"Bayer 4x4", Dither::Bayer4}, {"Bayer 8x8", Dither::Bayer8}};
    for (const auto& m : methods) {
        QTest::addRow("%s, 25%%", m.name) << m.dither << 191 << 0.25;
        QTest::addRow("%s, 50%%", m.name) << m.dither << 128 << 0.5;
        QTest::addRow("%s, 75%%", m.name) << m.dither << 64 << 0.75;
    }
    QTest::newRow("Atkinson, 50%") << Dither::Atkinson << 128 << 0.5;
}

void ConversionTest::flatGreyShare() {
    QFETCH(Dither, dither);
    QFETCH(int, level);
    QFETCH(double, share);
    const dw::ConversionRecord record = dw::Convert(dw::PictureFromImage(Flat(96, 64, level)), With(dither));
    QVERIFY(!record.alreadyMono);
    const double got = SetPixels(record.bitmap, 0, 96) / double(96 * 64);
    QVERIFY2(std::abs(got - share) <= 0.02, qPrintable(QString::number(got)));
}

void ConversionTest::rampIsMonotone_data() {
    QTest::addColumn<Dither>("dither");
    QTest::newRow("none") << Dither::None;
    QTest::newRow("Floyd-Steinberg") << Dither::FloydSteinberg;
    QTest::newRow("Atkinson") << Dither::Atkinson;
    QTest::newRow("Bayer 4x4") << Dither::Bayer4;
    QTest::newRow("Bayer 8x8") << Dither::Bayer8;
}

void ConversionTest::rampIsMonotone() {
    QFETCH(Dither, dither);
    constexpr int kW = 240;
    constexpr int kBand = 16;
    QImage ramp(kW, 32, QImage::Format_RGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < kW; ++x) ramp.setPixel(x, y, Grey(x * 255 / (kW - 1)));
    const dw::Bitmap bitmap = dw::Convert(dw::PictureFromImage(ramp), With(dither)).bitmap;
    int previous = kBand * 32 + 1;
    for (int x = 0; x < kW; x += kBand) {
        const int set = SetPixels(bitmap, x, x + kBand);
        QVERIFY2(set <= previous, qPrintable(QString("band at %1: %2 after %3").arg(x).arg(set).arg(previous)));
        previous = set;
    }
    QCOMPARE(SetPixels(bitmap, 0, 1), 32);       // black stays black
    QCOMPARE(SetPixels(bitmap, kW - 1, kW), 0);  // white stays white
}

// A higher threshold darkens every method; 128 is no bias.
void ConversionTest::thresholdIsTheBias_data() { rampIsMonotone_data(); }

void ConversionTest::thresholdIsTheBias() {
    QFETCH(Dither, dither);
    const QImage grey = Flat(64, 64, 160);
    int previous = -1;
    for (const int threshold : {40, 100, 128, 170, 230}) {
        const int set = SetPixels(dw::Convert(dw::PictureFromImage(grey), With(dither, threshold)).bitmap, 0, 64);
        QVERIFY2(set >= previous, qPrintable(QString("at %1").arg(threshold)));
        previous = set;
    }
    QCOMPARE(SetPixels(dw::Convert(dw::PictureFromImage(grey), With(dither, 0)).bitmap, 0, 64), 0);
}

void ConversionTest::bayerPattern_data() {
    QTest::addColumn<Dither>("dither");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("lit");  // cells of the matrix that turn white
    QTest::newRow("4x4 at 64") << Dither::Bayer4 << 64 << 4;
    QTest::newRow("4x4 at 128") << Dither::Bayer4 << 128 << 8;
    QTest::newRow("4x4 at 200") << Dither::Bayer4 << 200 << 13;
    QTest::newRow("8x8 at 64") << Dither::Bayer8 << 64 << 16;
    QTest::newRow("8x8 at 100") << Dither::Bayer8 << 100 << 25;
    QTest::newRow("8x8 at 250") << Dither::Bayer8 << 250 << 63;
}

void ConversionTest::bayerPattern() {
    QFETCH(Dither, dither);
    QFETCH(int, level);
    QFETCH(int, lit);
    const int n = dither == Dither::Bayer4 ? 4 : 8;
    const auto cell = [&](int x, int y) {
        return n == 4 ? kBayer4[static_cast<std::size_t>((y % 4) * 4 + x % 4)]
                      : kBayer8[static_cast<std::size_t>((y % 8) * 8 + x % 8)];
    };
    // An odd size, so the pattern's repetition at the edges shows.
    const dw::Bitmap bitmap = dw::Convert(dw::PictureFromImage(Flat(21, 19, level)), With(dither)).bitmap;
    QStringList expected;
    for (int y = 0; y < 19; ++y) {
        QString row;
        for (int x = 0; x < 21; ++x) row += cell(x, y) < lit ? u'0' : u'1';
        expected << row;
    }
    QCOMPARE(Rows(bitmap), expected.join(u'/'));
}

void ConversionTest::turnsComeBack() {
    QImage image(7, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) image.setPixel(x, y, qRgb(x * 30, y * 60, x * y));
    const dw::Picture picture = dw::PictureFromImage(image);
    dw::Picture turned = picture;
    for (int i = 0; i < 4; ++i) turned = dw::TurnPicture(turned, 90, false, false);
    QCOMPARE(turned, picture);
    QCOMPARE(dw::TurnPicture(dw::TurnPicture(picture, 0, true, false), 0, true, false), picture);
    QCOMPARE(dw::TurnPicture(dw::TurnPicture(picture, 0, false, true), 0, false, true), picture);
    QCOMPARE(dw::TurnPicture(picture, 180, false, false), dw::TurnPicture(picture, 0, true, true));
    QCOMPARE(dw::TurnPicture(dw::TurnPicture(picture, 90, false, false), 180, false, false),
             dw::TurnPicture(picture, 270, false, false));
}

void ConversionTest::turnAndFlipDirections_data() {
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("flipH");
    QTest::addColumn<bool>("flipV");
    QTest::addColumn<QString>("rows");
    // The picture: 110/001.
    QTest::newRow("as it is") << 0 << false << false << "110/001";
    QTest::newRow("90 clockwise") << 90 << false << false << "01/01/10";
    QTest::newRow("180") << 180 << false << false << "100/011";
    QTest::newRow("270 clockwise") << 270 << false << false << "01/10/10";
    QTest::newRow("flip horizontally") << 0 << true << false << "011/100";
    QTest::newRow("flip vertically") << 0 << false << true << "001/110";
    QTest::newRow("90, then flip horizontally") << 90 << true << false << "10/10/01";
}

void ConversionTest::turnAndFlipDirections() {
    QFETCH(int, rotation);
    QFETCH(bool, flipH);
    QFETCH(bool, flipV);
    QFETCH(QString, rows);
    ConversionSettings settings;
    settings.rotation = rotation;
    settings.flipHorizontal = flipH;
    settings.flipVertical = flipV;
    const dw::ConversionRecord record = dw::Convert(dw::PictureFromImage(Asymmetric()), settings);
    QVERIFY(record.alreadyMono);
    QCOMPARE(Rows(record.bitmap), rows);
}

void ConversionTest::halfSizeGivesBlockMeans() {
    // 2x2 blocks: black and white (the mean of 0 and 1 in linear light is
    // sRGB 188, not 128), greys 100 and 200 (linear mean: 160), red, and
    // one grey.
    const QRgb g100 = Grey(100), g200 = Grey(200), red = qRgb(255, 0, 0), g77 = Grey(77);
    const QImage picture = Picture(4, 4,
                                   {kBlack, kWhite, g100, g200,  //
                                    kWhite, kBlack, g200, g100,  //
                                    red, red, g77, g77,          //
                                    red, red, g77, g77});
    const QImage half = dw::ImageFromPicture(
        dw::ScalePicture(dw::PictureFromImage(picture.convertToFormat(QImage::Format_RGB32)), 2, 2));
    QCOMPARE(half.pixel(0, 0), Grey(188));
    QCOMPARE(half.pixel(1, 0), Grey(160));
    QCOMPARE(half.pixel(0, 1), red);
    QCOMPARE(half.pixel(1, 1), g77);
}

void ConversionTest::enlargementRepeatsPixels() {
    ConversionSettings settings;
    settings.scale = dw::ScaleFit::Custom;
    settings.scaleWidth = 10;
    settings.scaleHeight = 5;
    // 3x2 into 10x5: twice, whole pixels.
    const dw::ConversionRecord record = dw::Convert(dw::PictureFromImage(Asymmetric()), settings);
    QVERIFY(record.alreadyMono);
    QCOMPARE(Rows(record.bitmap), QString("111100/111100/000011/000011"));
}

void ConversionTest::convertedSize_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QSize>("size");
    QTest::newRow("none keeps the size") << QSize(300, 200) << "none" << 0 << QSize(300, 200);
    QTest::newRow("none turned") << QSize(30, 20) << "none" << 90 << QSize(20, 30);
    QTest::newRow("300x200 into 84x48") << QSize(300, 200) << "fit-gamebuino" << 0 << QSize(72, 48);
    QTest::newRow("300x200 turned into 84x48") << QSize(300, 200) << "84x48" << 270 << QSize(32, 48);
    QTest::newRow("2000x1500 into 128x64") << QSize(2000, 1500) << "fit-arduboy" << 0 << QSize(85, 64);
    QTest::newRow("4000x3000 into 128x64") << QSize(4000, 3000) << "128x64" << 0 << QSize(85, 64);
    QTest::newRow("wide strip keeps a row") << QSize(4000, 2) << "128x64" << 0 << QSize(128, 1);
    QTest::newRow("84x48 into 84x48 as it is") << QSize(84, 48) << "fit-gamebuino" << 0 << QSize(84, 48);
    QTest::newRow("16x16 into 128x64, four times") << QSize(16, 16) << "fit-arduboy" << 0 << QSize(64, 64);
    QTest::newRow("50x40 into 84x48, once") << QSize(50, 40) << "84x48" << 0 << QSize(50, 40);
    QTest::newRow("1x1 into 255x255") << QSize(1, 1) << "255x255" << 0 << QSize(255, 255);
    QTest::newRow("1000x1000 into 255x7") << QSize(1000, 1000) << "255x7" << 0 << QSize(7, 7);
}

void ConversionTest::convertedSize() {
    QFETCH(QSize, picture);
    QFETCH(QString, scale);
    QFETCH(int, rotation);
    QFETCH(QSize, size);
    ConversionSettings settings;
    QVERIFY(dw::ReadScale(scale.toStdString(), settings));
    settings.rotation = rotation;
    const std::optional<dw::PictureSize> got = dw::ConvertedSize(picture.width(), picture.height(), settings);
    QVERIFY(got.has_value());
    QCOMPARE(QSize(got->width, got->height), size);
    if (picture.width() * picture.height() <= 4'000'000) {
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Grey(90));
        const dw::Bitmap bitmap = dw::Convert(dw::PictureFromImage(image), settings).bitmap;
        QCOMPARE(QSize(bitmap.width(), bitmap.height()), size.width() <= 255 ? size : QSize(0, 0));
    }
}

void ConversionTest::background_data() {
    QTest::addColumn<int>("background");
    QTest::addColumn<bool>("alreadyMono");
    QTest::addColumn<QString>("rows");
    // Black drawn on transparent, as pixel editors export sprites.
    QTest::newRow("face: grey 240, white at 128") << int(dw::Background::Face) << false << "010";
    QTest::newRow("white") << int(dw::Background::White) << true << "010";
    QTest::newRow("black") << int(dw::Background::Black) << true << "111";
}

void ConversionTest::background() {
    QFETCH(int, background);
    QFETCH(bool, alreadyMono);
    QFETCH(QString, rows);
    ConversionSettings settings;
    settings.background = static_cast<dw::Background>(background);
    const dw::ConversionRecord record =
        dw::Convert(dw::PictureFromImage(Picture(3, 1, {kClear, kBlack, kClear})), settings);
    QCOMPARE(record.alreadyMono, alreadyMono);
    QCOMPARE(Rows(record.bitmap), rows);
}

void ConversionTest::compositionIsThePainters_data() {
    QTest::addColumn<int>("background");
    QTest::addColumn<QImage::Format>("format");
    for (const auto& [name, background] :
         {std::pair{"face", dw::Background::Face}, std::pair{"white", dw::Background::White},
          std::pair{"black", dw::Background::Black}}) {
        QTest::addRow("%s", name) << int(background) << QImage::Format_ARGB32;
        // The clipboard may hand over premultiplied pixels.
        QTest::addRow("%s, premultiplied", name) << int(background) << QImage::Format_ARGB32_Premultiplied;
    }
}

// Every alpha (the row) with every level (the column) in each channel, drawn
// by QPainter over the background and by the conversion: the same colours.
void ConversionTest::compositionIsThePainters() {
    QFETCH(int, background);
    QFETCH(QImage::Format, format);
    QImage picture(256, 256, QImage::Format_ARGB32);
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int level = 0; level < 256; ++level)
            picture.setPixel(level, alpha, qRgba(level, 255 - level, (level * 7) % 256, alpha));
    picture = picture.convertToFormat(format);
    const QColor colours[] = {dw::ButtonFaceColour(), Qt::white, Qt::black};
    QImage painted(picture.size(), QImage::Format_RGB32);
    painted.fill(colours[background]);
    QPainter painter(&painted);
    painter.drawImage(0, 0, picture);
    painter.end();
    const QImage composed = dw::ImageFromPicture(
        dw::ComposeOverBackground(dw::PictureFromImage(picture), static_cast<dw::Background>(background)));
    QCOMPARE(composed.format(), QImage::Format_RGB32);
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int level = 0; level < 256; ++level)
            if (composed.pixel(level, alpha) != painted.pixel(level, alpha))
                QFAIL(qPrintable(QString("alpha %1, level %2: %3, the painter %4")
                                     .arg(alpha)
                                     .arg(level)
                                     .arg(composed.pixel(level, alpha), 8, 16)
                                     .arg(painted.pixel(level, alpha), 8, 16)));
}

QTEST_MAIN(ConversionTest)
#include "ConversionTest.moc"
