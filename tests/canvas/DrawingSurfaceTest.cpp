/*
 * Tests the drawing primitives of dw::DrawingSurface on very small images: boxes, clearing, single
 * pixels, text and pictures. Most tests first clear to plain white, make one or a few calls and
 * then look at the whole image, either as text through Picture or as the bounding box of the
 * changes through ChangedArea. Clipping at the edges, extreme int coordinates and a surface
 * without an image get as much attention as the ordinary results. Text tests avoid fixed glyph
 * sizes and compare measured positions and areas with each other.
 */
#include <QtTest>
#include <climits>

#include "canvas/DrawingSurface.h"

using dw::DrawingSurface;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kOutline(255, 0, 0);
const QColor kFill(0, 0, 255);

QRgb At(const DrawingSurface& s, int x, int y) { return s.image().pixel(x, y) & 0xFFFFFFu; }
// Drops the alpha byte just as At does, so that both sides of a comparison have the same form.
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
    // Starts as a null rectangle, and uniting with a null rectangle yields the other one. If no
    // pixel differs the result is still null, which clearSolidAndHatch compares with QRect().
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
    // Printed on white, the text brings its own opaque box. The pixel at (0, 0) turning to button
    // face shows the default background and that printing starts at the top left corner.
    s.printText(QStringLiteral("W"));
    QCOMPARE(At(s, 0, 0), Rgb(dw::ButtonFaceColour()));
}

void DrawingSurfaceTest::drawBox_data() {
    QTest::addColumn<QRect>("corners");  // x1, y1 as left/top; x2, y2 as right/bottom, exclusive
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("dotted");
    QTest::addColumn<QString>("expected");
    // The QRect only carries two points to the test. Built from corners it keeps them as given,
    // even when reversed, and they are read back with topLeft() and bottomRight(). Its width would
    // be one too large for an exclusive x2, and would overflow for the INT_MIN to INT_MAX case.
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
    // The box covers x -2 to 2 and y -1 to 2. Its left and top edges are off the surface, so fill
    // reaches the image border and outline appears only in column 2 and row 2.
    QTest::newRow("negative top-left") << box(-2, -1, 3, 3) << true << false
                                       << Lines(
                                              {"ffo.....", "ffo.....", "ooo.....", "........", "........", "........"});
    QTest::newRow("past right and bottom")
        << box(5, 3, 20, 20) << true << false
        << Lines({"........", "........", "........", ".....ooo", ".....off", ".....off"});
    QTest::newRow("wholly outside") << box(-20, -20, -1, -1) << true << false
                                    << Lines({"........", "........", "........", "........", "........", "........"});
    // All four edges lie off the surface, leaving only fill. Clipping has to come before any size
    // is computed, as INT_MAX - INT_MIN does not fit in an int.
    QTest::newRow("huge coordinates") << box(INT_MIN, INT_MIN, INT_MAX, INT_MAX) << true << false
                                      << Lines(
                                             {"ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff"});
    // A dot falls where x + y is even, so the top row starts with one at x 0 while the bottom row,
    // y 5, has its first at x 1. The gaps keep what was there before.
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
    // No background means text without a box. The hatch must not take over that setting: its gaps
    // are still expected in button face.
    s.setBackground(std::nullopt);
    s.clearSurface(kWhite, dw::FillStyle::DiagonalCrossHatch);
    // Clearing also sends the text position back from (7, 9) to the origin.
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
        // These points satisfy x + y = 8 and run from (8, 0) down to (1, 7), crossing the diagonal
        // of the check above at (4, 4).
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
    // Each of the first three points is just one step outside. With rows of four pixels stored one
    // after another, an unchecked write to (4, 0) would land on (0, 1), which the bounding box
    // below would reveal.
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
    // Guards the later comparisons against a font that yields no real text width.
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
    // The second piece only extends the printed area to the right; its box must not reach back
    // past the start of the first.
    QCOMPARE(ChangedArea(s, kWhite).left(), 5);
    s.endLine();
    QCOMPARE(s.textPosition().x(), 0);
    // The step is at least the height of the printed box, so lines do not overlap, and less than
    // twice that height, so no line is skipped.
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
    // The bottom right pixel of the 20 x 10 surface: the box that starts at (15, 7) is cut at the
    // edges but painted right up to them.
    QCOMPARE(At(s, 19, 9), Rgb(kOutline));
    // From here the text width and the line height both push the position past INT_MAX. It must
    // not wrap round, so y has to be positive even after two endLine calls.
    s.moveTo(INT_MAX - 2, INT_MAX - 2);
    s.printText(QStringLiteral("far away"));
    s.endLine();
    s.endLine();
    QCOMPARE(s.textPosition().x(), 0);
    QVERIFY(s.textPosition().y() > 0);
}

void DrawingSurfaceTest::drawPictureBlendsTransparency() {
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 128));
    picture.setPixel(1, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(2, 0, qRgba(0, 0, 0, 0));
    DrawingSurface s(QSize(4, 2));
    s.drawPicture(picture);
    const QRgb half = At(s, 0, 0);
    // Black at alpha 128 over the button face value 240 leaves 240 * 127 / 255, about 119.5; the
    // tolerance of 1 accepts either rounding.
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
    // At a ratio of 2 a painter would normally shrink these 2 x 2 pixels to a single one. Black at
    // (1, 1) shows they are copied one to one.
    s.drawPicture(dense);
    QCOMPARE(At(s, 1, 1), 0u);
}

void DrawingSurfaceTest::nullSurfaceIgnoresEverything() {
    // A default-constructed surface has no image. Each drawing call must return without effect,
    // and none may create an image on the way, hence the same check at both ends.
    DrawingSurface s;
    QVERIFY(s.image().isNull());
    s.clearSurface(kWhite, dw::FillStyle::DiagonalCrossHatch);
    s.drawBox(0, 0, 10, 10, kOutline, kFill);
    s.setPixel(0, 0, kFill);
    s.printText(QStringLiteral("text"));
    s.endLine();
    s.drawPicture(QImage(2, 2, QImage::Format_RGB32));
    QVERIFY(s.image().isNull());
}

// The application object created here is required for the fonts that printText uses.
QTEST_MAIN(DrawingSurfaceTest)
#include "DrawingSurfaceTest.moc"
