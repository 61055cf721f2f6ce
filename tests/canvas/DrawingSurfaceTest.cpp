#include <QtTest>
#include <climits>

#include "canvas/DrawingSurface.h"

using dw::DrawingSurface;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kOutline(255, 0, 0);
const QColor kFill(0, 0, 255);

QRgb At(const DrawingSurface& s, int x, int y) { return s.image().pixel(x, y) & 0xFFFFFFu; }
QRgb Rgb(const QColor& c) { return c.rgb() & 0xFFFFFFu; }

// The surface as text: '.' white, 'o' outline, 'f' fill, '?' anything else.
QString Picture(const DrawingSurface& s) {
    QString out;
    for (int y = 0; y < s.image().height(); ++y) {
        for (int x = 0; x < s.image().width(); ++x) {
            const QRgb p = At(s, x, y);
            out += p == Rgb(kWhite) ? '.' : p == Rgb(kOutline) ? 'o' : p == Rgb(kFill) ? 'f' : '?';
        }
        out += '\n';
    }
    return out;
}

QString Lines(std::initializer_list<const char*> rows) {
    QString out;
    for (const char* row : rows) out += QString::fromLatin1(row) + '\n';
    return out;
}

// The bounding box of every pixel that differs from `colour`.
QRect ChangedArea(const DrawingSurface& s, const QColor& colour) {
    QRect box;
    for (int y = 0; y < s.image().height(); ++y)
        for (int x = 0; x < s.image().width(); ++x)
            if (At(s, x, y) != Rgb(colour)) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

class DrawingSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void newSurfaceHasButtonFaceAndDefaults();
    void drawBox_data();
    void drawBox();
    void clearSolidAndHatch();
    void setPixelClipsOutside();
    void printTextOpaqueAndAdvances();
    void printTextClipsAtEdges();
    void pixelBlockRoundTrip();
    void pixelBlockOfOtherSizeOrShortData();
    void copySurfaceRect_data();
    void copySurfaceRect();
    void copyWithinOneSurface();
    void drawBitmapAt();
    void drawPictureBlendsTransparency();
    void nullSurfaceIgnoresEverything();
};

void DrawingSurfaceTest::newSurfaceHasButtonFaceAndDefaults() {
    DrawingSurface s(QSize(3, 2));
    QCOMPARE(s.surfaceSize(), QSize(3, 2));
    QCOMPARE(s.image().format(), QImage::Format_RGB32);
    QCOMPARE(At(s, 2, 1), Rgb(dw::ButtonFaceColour()));
    // Text with the defaults: window text on button face.
    s.clearSurface(kWhite, dw::FillStyle::Solid);
    s.printText(QStringLiteral("W"));
    QCOMPARE(At(s, 0, 0), Rgb(dw::ButtonFaceColour()));
}

void DrawingSurfaceTest::drawBox_data() {
    QTest::addColumn<QRect>("corners");  // x1, y1 as left/top; x2, y2 as right/bottom, exclusive
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("dotted");
    QTest::addColumn<QString>("expected");
    auto box = [](int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); };

    QTest::newRow("filled inside") << box(1, 1, 6, 5) << true << false
                                   << Lines({"........", ".ooooo..", ".offfo..", ".offfo..", ".ooooo..", "........"});
    QTest::newRow("outline only") << box(1, 1, 6, 5) << false << false
                                  << Lines({"........", ".ooooo..", ".o...o..", ".o...o..", ".ooooo..", "........"});
    QTest::newRow("2x2 is all outline") << box(2, 2, 4, 4) << true << false
                                        << Lines({"........", "........", "..oo....", "..oo....", "........",
                                                  "........"});
    QTest::newRow("1x1 is one pixel") << box(3, 3, 4, 4) << true << false
                                      << Lines(
                                             {"........", "........", "........", "...o....", "........", "........"});
    QTest::newRow("x2 == x1 is empty") << box(3, 1, 3, 5) << true << false
                                       << Lines(
                                              {"........", "........", "........", "........", "........", "........"});
    QTest::newRow("reversed corners draw nothing")
        << box(6, 5, 1, 1) << true << false
        << Lines({"........", "........", "........", "........", "........", "........"});
    QTest::newRow("negative top-left") << box(-2, -1, 3, 3) << true << false
                                       << Lines(
                                              {"ffo.....", "ffo.....", "ooo.....", "........", "........", "........"});
    QTest::newRow("past right and bottom")
        << box(5, 3, 20, 20) << true << false
        << Lines({"........", "........", "........", ".....ooo", ".....off", ".....off"});
    QTest::newRow("wholly outside") << box(-20, -20, -1, -1) << true << false
                                    << Lines({"........", "........", "........", "........", "........", "........"});
    QTest::newRow("huge coordinates") << box(INT_MIN, INT_MIN, INT_MAX, INT_MAX) << true << false
                                      << Lines(
                                             {"ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff"});
    QTest::newRow("dotted every other pixel")
        << box(0, 0, 8, 6) << false << true
        << Lines({"o.o.o.o.", ".......o", "o.......", ".......o", "o.......", ".o.o.o.o"});
}

void DrawingSurfaceTest::drawBox() {
    QFETCH(QRect, corners);
    QFETCH(bool, filled);
    QFETCH(bool, dotted);
    QFETCH(QString, expected);
    DrawingSurface s(QSize(8, 6));
    s.clearSurface(kWhite, dw::FillStyle::Solid);
    s.setPenStyle(dotted ? dw::PenStyle::Dotted : dw::PenStyle::Solid);
    const QPoint a = corners.topLeft(), b = corners.bottomRight();
    s.drawBox(a.x(), a.y(), b.x(), b.y(), kOutline, filled ? std::optional<QColor>(kFill) : std::nullopt);
    QCOMPARE(Picture(s), expected);
}

void DrawingSurfaceTest::clearSolidAndHatch() {
    DrawingSurface s(QSize(40, 30));
    s.moveTo(7, 9);
    s.setBackground(std::nullopt);
    s.clearSurface(kWhite, dw::FillStyle::DiagonalCrossHatch);
    QCOMPARE(s.textPosition(), QPoint(0, 0));
    int lines = 0, gaps = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb p = At(s, x, y);
            QVERIFY2(p == Rgb(kWhite) || p == Rgb(dw::ButtonFaceColour()),
                     qPrintable(QString("at %1,%2").arg(x).arg(y)));
            (p == Rgb(kWhite) ? lines : gaps)++;
        }
    // Lines run both ways through the origin.
    for (int k = 0; k < 8; ++k) {
        QCOMPARE(At(s, k, k), Rgb(kWhite));
        QCOMPARE(At(s, 8 - k, k), Rgb(kWhite));
    }
    QVERIFY(lines > 0 && gaps > lines);

    s.clearSurface(kFill, dw::FillStyle::Solid);
    QCOMPARE(ChangedArea(s, kFill), QRect());
}

void DrawingSurfaceTest::setPixelClipsOutside() {
    DrawingSurface s(QSize(4, 4));
    s.clearSurface(kWhite, dw::FillStyle::Solid);
    s.setPixel(3, 0, kFill);
    for (const QPoint p : {QPoint(-1, 0), QPoint(4, 0), QPoint(0, 4), QPoint(INT_MIN, INT_MAX)})
        s.setPixel(p.x(), p.y(), kOutline);
    QCOMPARE(ChangedArea(s, kWhite), QRect(3, 0, 1, 1));
    QCOMPARE(At(s, 3, 0), Rgb(kFill));
}

void DrawingSurfaceTest::printTextOpaqueAndAdvances() {
    DrawingSurface s(QSize(120, 40));
    s.clearSurface(kWhite, dw::FillStyle::Solid);
    s.setForeground(kFill);
    s.setBackground(kOutline);
    s.moveTo(5, 3);
    s.printText(QStringLiteral("Gamebuino"));
    const QPoint end = s.textPosition();
    QCOMPARE(end.y(), 3);
    const int advance = end.x() - 5;
    QVERIFY(advance > 20);

    // The opaque box starts exactly at the text position and is as wide as the advance.
    const QRect area = ChangedArea(s, kWhite);
    QCOMPARE(area.topLeft(), QPoint(5, 3));
    QCOMPARE(area.width(), advance);
    QCOMPARE(At(s, 5, 3), Rgb(kOutline));
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = At(s, x, y);
            QVERIFY(p == Rgb(kOutline) || p == Rgb(kFill));  // no antialiasing
            ink += p == Rgb(kFill);
        }
    QVERIFY(ink > 20);

    // A second piece continues where the first ended; EndLine goes below the box.
    s.printText(QStringLiteral("x"));
    QVERIFY(s.textPosition().x() > end.x());
    QCOMPARE(ChangedArea(s, kWhite).left(), 5);
    s.endLine();
    QCOMPARE(s.textPosition().x(), 0);
    QVERIFY(s.textPosition().y() >= 3 + area.height());
    QVERIFY(s.textPosition().y() < 3 + 2 * area.height());
}

void DrawingSurfaceTest::printTextClipsAtEdges() {
    DrawingSurface s(QSize(20, 10));
    s.clearSurface(kWhite, dw::FillStyle::Solid);
    s.setBackground(kOutline);
    s.moveTo(-30, -6);
    s.printText(QStringLiteral("Arduboy (64x128)"));
    s.moveTo(15, 7);
    s.printText(QStringLiteral("Arduboy"));
    QCOMPARE(At(s, 19, 9), Rgb(kOutline));
    s.moveTo(INT_MAX - 2, INT_MAX - 2);
    s.printText(QStringLiteral("far away"));
    s.endLine();
    s.endLine();
    QCOMPARE(s.textPosition().x(), 0);
    QVERIFY(s.textPosition().y() > 0);
}

void DrawingSurfaceTest::pixelBlockRoundTrip() {
    DrawingSurface s(QSize(3, 2));
    dw::PixelBlock block{3, 2, {0x000000, 0xFFFFFF, 0xAB123456, 0x00FF00, 0x010203, 0xFF0000FF}};
    s.writeSurfacePixels(block);
    const dw::PixelBlock back = s.readSurfacePixels();
    QCOMPARE(back.width, 3);
    QCOMPARE(back.height, 2);
    const std::vector<quint32> expected{0x000000, 0xFFFFFF, 0x123456, 0x00FF00, 0x010203, 0x0000FF};
    QCOMPARE(back.pixels, expected);
    QCOMPARE(s.image().pixel(2, 0), 0xFF123456u);  // top byte ignored, no alpha leaks in
}

void DrawingSurfaceTest::pixelBlockOfOtherSizeOrShortData() {
    DrawingSurface s(QSize(3, 3));
    s.clearSurface(kWhite, dw::FillStyle::Solid);
    // Wider and taller than the surface: the overlap is written.
    dw::PixelBlock big{4, 4, std::vector<quint32>(16)};
    for (quint32 i = 0; i < 16; ++i) big.pixels[i] = i;
    s.writeSurfacePixels(big);
    const std::vector<quint32> overlap{0, 1, 2, 4, 5, 6, 8, 9, 10};
    QCOMPARE(s.readSurfacePixels().pixels, overlap);
    // Fewer pixels than the size claims: only those that exist.
    s.clearSurface(kWhite, dw::FillStyle::Solid);
    s.writeSurfacePixels(dw::PixelBlock{3, 3, {7, 7, 7, 7}});
    const std::vector<quint32> partial{7, 7, 7, 7, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    QCOMPARE(s.readSurfacePixels().pixels, partial);
}

void DrawingSurfaceTest::copySurfaceRect_data() {
    QTest::addColumn<QRect>("corners");  // source x1, y1 and x2, y2, both included
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("changed");  // target pixels written
    QTest::addColumn<QPoint>("shift");   // target minus source position
    auto corners = [](int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); };
    QTest::newRow("corners included") << corners(1, 1, 3, 2) << QPoint(2, 3) << QRect(2, 3, 3, 2) << QPoint(1, 2);
    QTest::newRow("one pixel") << corners(4, 0, 4, 0) << QPoint(0, 0) << QRect(0, 0, 1, 1) << QPoint(-4, 0);
    QTest::newRow("whole source") << corners(0, 0, 5, 4) << QPoint(0, 0) << QRect(0, 0, 6, 5) << QPoint(0, 0);
    QTest::newRow("source past its edges")
        << corners(-2, -1, 9, 9) << QPoint(0, 0) << QRect(2, 1, 5, 5) << QPoint(2, 1);
    QTest::newRow("target off the top-left")
        << corners(0, 0, 2, 2) << QPoint(-1, -2) << QRect(0, 0, 2, 1) << QPoint(-1, -2);
    QTest::newRow("target past the bottom-right")
        << corners(0, 0, 5, 4) << QPoint(5, 4) << QRect(5, 4, 2, 2) << QPoint(5, 4);
    QTest::newRow("reversed corners") << corners(3, 3, 1, 1) << QPoint(0, 0) << QRect() << QPoint();
    QTest::newRow("huge target") << corners(0, 0, 5, 4) << QPoint(INT_MAX, INT_MIN) << QRect() << QPoint();
}

void DrawingSurfaceTest::copySurfaceRect() {
    QFETCH(QRect, corners);
    QFETCH(QPoint, to);
    QFETCH(QRect, changed);
    QFETCH(QPoint, shift);
    DrawingSurface source(QSize(6, 5));
    dw::PixelBlock block{6, 5, {}};
    for (quint32 i = 0; i < 30; ++i) block.pixels.push_back(i + 1);
    source.writeSurfacePixels(block);
    DrawingSurface target(QSize(7, 6));
    target.clearSurface(kWhite, dw::FillStyle::Solid);

    target.copySurfaceRect(source, corners.left(), corners.top(), corners.right(), corners.bottom(), to.x(), to.y());
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
            const QPoint from = QPoint(x, y) - shift;
            const QRgb expected = changed.contains(x, y) ? QRgb(from.y() * 6 + from.x() + 1) : Rgb(kWhite);
            QVERIFY2(At(target, x, y) == expected, qPrintable(QString("at %1,%2").arg(x).arg(y)));
        }
}

void DrawingSurfaceTest::copyWithinOneSurface() {
    DrawingSurface s(QSize(5, 1));
    s.writeSurfacePixels(dw::PixelBlock{5, 1, {1, 2, 3, 4, 5}});
    s.copySurfaceRect(s, 0, 0, 3, 0, 1, 0);  // overlapping: reads the pixels as they were
    const std::vector<quint32> expected{1, 1, 2, 3, 4};
    QCOMPARE(s.readSurfacePixels().pixels, expected);
}

void DrawingSurfaceTest::drawBitmapAt() {
    DrawingSurface bitmap(QSize(2, 2));
    bitmap.writeSurfacePixels(dw::PixelBlock{2, 2, {1, 2, 3, 4}});
    DrawingSurface s(QSize(4, 3));
    s.clearSurface(kWhite, dw::FillStyle::Solid);
    s.drawBitmapAt(bitmap, 1, 1);
    s.drawBitmapAt(bitmap, 3, -1);
    const std::vector<quint32> expected{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 3, 0xFFFFFF, 1,
                                        2,        0xFFFFFF, 0xFFFFFF, 3, 4,        0xFFFFFF};
    QCOMPARE(s.readSurfacePixels().pixels, expected);
}

void DrawingSurfaceTest::drawPictureBlendsTransparency() {
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 128));
    picture.setPixel(1, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(2, 0, qRgba(0, 0, 0, 0));
    DrawingSurface s(QSize(4, 2));
    s.drawPicture(picture);
    const QRgb half = At(s, 0, 0);
    for (int channel : {qRed(half), qGreen(half), qBlue(half)})
        QVERIFY2(qAbs(channel - 120) <= 1, qPrintable(QString::number(channel)));
    QCOMPARE(At(s, 1, 0), Rgb(QColor(255, 0, 0)));
    QCOMPARE(At(s, 2, 0), Rgb(dw::ButtonFaceColour()));
    QCOMPARE(At(s, 3, 0), Rgb(dw::ButtonFaceColour()));
    QCOMPARE(At(s, 0, 1), Rgb(dw::ButtonFaceColour()));

    // Unscaled even when the picture claims a higher density.
    QImage dense(2, 2, QImage::Format_RGB32);
    dense.fill(Qt::black);
    dense.setDevicePixelRatio(2.0);
    s.drawPicture(dense);
    QCOMPARE(At(s, 1, 1), 0u);
}

void DrawingSurfaceTest::nullSurfaceIgnoresEverything() {
    DrawingSurface s;
    QVERIFY(s.image().isNull());
    s.clearSurface(kWhite, dw::FillStyle::DiagonalCrossHatch);
    s.drawBox(0, 0, 10, 10, kOutline, kFill);
    s.setPixel(0, 0, kFill);
    s.printText(QStringLiteral("text"));
    s.endLine();
    s.writeSurfacePixels(dw::PixelBlock{1, 1, {0}});
    s.drawPicture(QImage(2, 2, QImage::Format_RGB32));
    DrawingSurface other(QSize(2, 2));
    other.copySurfaceRect(s, 0, 0, 1, 1, 0, 0);
    s.drawBitmapAt(other, 0, 0);
    QCOMPARE(s.readSurfacePixels().pixels.size(), std::size_t(0));
    QCOMPARE(At(other, 1, 1), Rgb(dw::ButtonFaceColour()));
}

QTEST_MAIN(DrawingSurfaceTest)
#include "DrawingSurfaceTest.moc"
