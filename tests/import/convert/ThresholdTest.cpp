/*
 * Checks the black and white conversion through Convert, which takes a picture and options and
 * gives back a record with the bitmap and a flag for a picture that was already pure black and
 * white. Pictures are made as QImage, turned into the program's own type by PictureFromImage,
 * converted, and compared as record bytes. Only the grey of a colour and the laying of a picture
 * over the face are also called directly. Since the threshold cannot be reached alone here, the
 * tests choose their pictures so that it is surely used or surely skipped.
 */
#include <QtTest>

#include "ConvertFixtures.h"
#include "bitmap/Grey.h"
#include "import/QtPicture.h"
#include "picture/Conversion.h"

using namespace dw::test;

// Each slot ending in _data fills the table for the slot without that ending, which Qt Test then
// runs once per row.
class ThresholdTest : public QObject {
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
    void largestPicture();
};

void ThresholdTest::greyLevel_data() {
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("grey");
    // With the weights 0.299, 0.587 and 0.114 the sum is 0.897 + 0.587 + 5.016 = 6.5, and the even
    // neighbour is 6.
    QTest::newRow("6.5 exactly, half to even") << 3 << 1 << 44 << 6;
    // The decimal sum is 5.5, yet 5 is expected: the arithmetic has to land just under the half,
    // which exact thousandths would not.
    QTest::newRow("just below 5.5") << 2 << 0 << 43 << 5;
    QTest::newRow("111.5 exactly, half to even") << 208 << 84 << 0 << 112;
    QTest::newRow("red") << 255 << 0 << 0 << 76;
    QTest::newRow("green") << 0 << 255 << 0 << 150;
    QTest::newRow("blue") << 0 << 0 << 255 << 29;
    QTest::newRow("white") << 255 << 255 << 255 << 255;
    QTest::newRow("black") << 0 << 0 << 0 << 0;
}

void ThresholdTest::greyLevel() {
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, grey);
    QCOMPARE(dw::GreyLevel(red, green, blue), grey);
}

void ThresholdTest::threshold_data() {
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<quint32>("level");
    // Black means a grey below the threshold, so this colour of grey 6 is black at 7 and white at
    // 6 in the next row. No row may use a threshold of 1: the grey 1 on the left would then turn
    // white, while the test expects that only at 0.
    QTest::newRow("grey 6 below 7") << 0x03012Cu << 7 << 0x000000u;
    QTest::newRow("grey 6 at 6") << 0x03012Cu << 6 << 0xFFFFFFu;
    QTest::newRow("grey 128 at 128") << 0x808080u << 128 << 0xFFFFFFu;
    QTest::newRow("grey 127 at 128") << 0x7F7F7Fu << 128 << 0x000000u;
    QTest::newRow("black at 0") << 0x000000u << 0 << 0xFFFFFFu;
    QTest::newRow("grey 254 at 255") << 0xFEFEFEu << 255 << 0x000000u;
    // 254.886 rounds to 255 before it is compared, so the pixel is white although its blue is only
    // 254.
    QTest::newRow("off-white of grey 255 at 255") << 0xFFFFFEu << 255 << 0xFFFFFFu;
    QTest::newRow("white at 255") << 0xFFFFFFu << 255 << 0xFFFFFFu;
    QTest::newRow("red at 77") << 0xFF0000u << 77 << 0x000000u;
    QTest::newRow("red at 76") << 0xFF0000u << 76 << 0xFFFFFFu;
}

void ThresholdTest::threshold() {
    QFETCH(quint32, colour);
    QFETCH(int, threshold);
    QFETCH(quint32, level);
    // The colour between two others, so a pixel mixed up with its neighbour
    // shows; grey 1 on the left keeps the picture from being pure black and
    // white, which would be taken as it is.
    const QImage picture = Picture(3, 1, {Grey(1), 0xFF000000u | colour, 0xFFFFFFFFu});
    const QByteArray record = RecordBytes(dw::Convert(dw::PictureFromImage(picture), {threshold}).bitmap);
    // Bytes 0 and 1 are the width and height, and byte 2 holds the only row: 0x80 is the left
    // pixel, 0x40 the tested colour, 0x20 the white on the right. A set bit is black.
    const auto bits = static_cast<unsigned char>(record.at(2));
    QCOMPARE((bits & 0x40) == 0 ? 0xFFFFFFu : 0x000000u, level);
    QCOMPARE((bits & 0x80) == 0 ? 0xFFFFFFu : 0x000000u, threshold == 0 ? 0xFFFFFFu : 0x000000u);
    // White has grey 255 and reaches every threshold, so its bit is never set.
    QCOMPARE(bits & 0x20, 0);
}

void ThresholdTest::takeMonoBitmap_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<std::vector<quint32>>("pixels");
    QTest::addColumn<QByteArray>("record");
    const quint32 k = 0x000000u, o = 0xFFFFFFu;
    QTest::newRow("3x2 black as set bits") << 3 << 2 << std::vector<quint32>{k, o, k, o, k, o} << kBlackAndWhite;
    // A row of nine pixels takes two bytes, and the next row starts on a fresh byte instead of
    // filling the 7 spare bits.
    QTest::newRow("9 wide, rows split at the width")
        << 9 << 2 << std::vector<quint32>{o, o, o, o, o, o, o, o, k, k, o, o, o, o, o, o, o, o}
        << QByteArray("\x09\x02\x00\x80\x80\x00", 6);
    QTest::newRow("1x1 black") << 1 << 1 << std::vector<quint32>{k} << QByteArray("\x01\x01\x80", 3);
    QTest::newRow("1x1 white") << 1 << 1 << std::vector<quint32>{o} << QByteArray("\x01\x01\x00", 3);
    // A single pixel one level off is enough for the picture not to count as black and white.
    QTest::newRow("near white") << 2 << 1 << std::vector<quint32>{o, 0xFEFEFEu} << QByteArray("none");
    QTest::newRow("near black") << 2 << 1 << std::vector<quint32>{0x000001u, k} << QByteArray("none");
    QTest::newRow("only the last pixel grey")
        << 3 << 2 << std::vector<quint32>{k, o, k, o, k, 0x808080u} << QByteArray("none");
}

void ThresholdTest::takeMonoBitmap() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(std::vector<quint32>, pixels);
    QFETCH(QByteArray, record);
    std::vector<QRgb> opaque;
    // The table's colours have no alpha. Left so, they would be fully transparent and would all
    // show the face.
    for (quint32 p : pixels) opaque.push_back(0xFF000000u | p);
    // At 0 a thresholded picture would be all white.
    const dw::ConversionRecord converted = dw::Convert(dw::PictureFromImage(Picture(w, h, opaque)), {0});
    // Convert gives a bitmap either way, so the flag decides whether the picture was taken as it
    // is; otherwise the row expects the word none.
    QCOMPARE(converted.alreadyMono ? RecordBytes(converted.bitmap) : QByteArray("none"), record);
}

void ThresholdTest::transparencyShowsTheFace() {
    const QImage original = dw::ImageFromPicture(
        dw::ComposeOverBackground(dw::PictureFromImage(Picture(3, 1, {kClear, kBlack, kWhite})), dw::Background::Face));
    // The clear pixel becomes the face, opaque grey 240, and the other two keep their colour.
    QCOMPARE(original.pixel(0, 0), 0xFFF0F0F0u);
    QCOMPARE(original.pixel(1, 0), 0xFF000000u);
    QCOMPARE(original.pixel(2, 0), 0xFFFFFFFFu);
    // The same picture is not taken as black and white, because the grey of the face counts as one
    // of its colours.
    QVERIFY(!dw::Convert(dw::PictureFromImage(Picture(3, 1, {kClear, kBlack, kWhite})), {}).alreadyMono);
}

void ThresholdTest::convertPicture_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QByteArray>("record");
    // At 0 a thresholded picture would be all white.
    QTest::newRow("black and white as it is") << BlackAndWhite() << 0 << kBlackAndWhite;
    // 50 and 100 are below 128: bits 1100, or 0xC0. At 90 only the 50 is, which gives 0x80.
    QTest::newRow("greys at 128") << GreySteps() << 128 << kStepsAt128;
    QTest::newRow("greys at 90") << GreySteps() << 90 << kStepsAt90;
    QTest::newRow("greys at 0 all white") << GreySteps() << 0 << QByteArray("\x04\x01\x00", 3);
    QTest::newRow("greys at 255 all black") << GreySteps() << 255 << QByteArray("\x04\x01\xF0", 3);
    // The face is grey 240.
    const QImage clear = Picture(2, 1, {kClear, kBlack});
    // Grey 240 is white at a threshold of 240 and black at 241, so only the top bit differs
    // between these two rows.
    QTest::newRow("transparent at 240") << clear << 240 << QByteArray("\x02\x01\x40", 3);
    QTest::newRow("transparent at 241") << clear << 241 << QByteArray("\x02\x01\xC0", 3);
    // One pixel more than a width byte can state. The bitmap is then empty, and RecordBytes turns
    // that into empty bytes.
    QTest::newRow("too wide") << QImage(256, 1, QImage::Format_RGB32) << 128 << QByteArray();
    QTest::newRow("no picture") << QImage() << 128 << QByteArray();
}

void ThresholdTest::convertPicture() {
    QFETCH(QImage, picture);
    QFETCH(int, threshold);
    QFETCH(QByteArray, record);
    QCOMPARE(RecordBytes(dw::Convert(dw::PictureFromImage(picture), {threshold}).bitmap), record);
}

void ThresholdTest::largestPicture() {
    QImage black(255, 255, QImage::Format_RGB32);
    black.fill(Qt::black);
    // An all-black picture is taken as it is, so the threshold in the default options has no say.
    const dw::Bitmap bitmap = dw::Convert(dw::PictureFromImage(black), {}).bitmap;
    QCOMPARE(bitmap.width(), 255);
    QCOMPARE(bitmap.height(), 255);
    // The rows are 32 bytes with one spare bit; reading each pixel back checks that no row has
    // slipped against the next.
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 255; ++x) QVERIFY(bitmap.pixel(x, y));
}

QTEST_MAIN(ThresholdTest)
#include "ThresholdTest.moc"
