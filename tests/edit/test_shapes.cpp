// The pixels a line, a rectangle and a fill touch, against slow references:
// the line against the nearest pixel to the ideal line in each column (or
// row), the fill against growing the area until nothing joins it.
#include <QTest>
#include <cmath>
#include <random>
#include <set>

#include "BitmapRows.h"
#include "edit/Shapes.h"

// Compares the pixel lists of LinePixels, RectanglePixels and FillPixels with simple references or
// with drawn rows. Lines are compared pixel by pixel in order; rectangles and fills are painted on
// a bitmap first, which hides order and repeats, so repeats are looked for separately with a set.
// The fill is tried on a drawn example and then on random bitmaps, with and without a mask.
Q_DECLARE_METATYPE(dw::PixelPoint)

using namespace dw;
using dw::test::FromRows;
using dw::test::Rows;

namespace {

// The minor coordinate at step `i` of a line: the nearest whole number to
// the ideal line, a tie going the line's way.
int NearestOnLine(int from, int to, int i, int steps) {
    // A line of one pixel has no steps, and the division below would be 0 by 0.
    if (steps == 0) return from;
    const double ideal = from + static_cast<double>(to - from) * i / steps;
    // Rounds down, not towards zero, since coordinates can be negative. From -1 to 0 in 4 steps,
    // step 1 is at -0.75: the floor is -1 and the rest 0.25, so -1 is the nearest.
    const double below = std::floor(ideal);
    if (ideal - below < 0.5) return static_cast<int>(below);
    if (ideal - below > 0.5) return static_cast<int>(below) + 1;
    // Exactly halfway. From 0 to 1 in two steps the middle goes to 1, from 1 to 0 it goes to 0, so
    // a line drawn backwards may touch other pixels.
    return to > from ? static_cast<int>(below) + 1 : static_cast<int>(below);
}

std::vector<PixelPoint> ReferenceLine(PixelPoint a, PixelPoint b) {
    std::vector<PixelPoint> line;
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    // Steps along the longer side, x for a diagonal, so that there is one pixel for each step and
    // no gap. From 0,0 to 4,2 the rows are 0, 1, 1, 2, 2.
    if (std::abs(dx) >= std::abs(dy)) {
        const int steps = std::abs(dx);
        for (int i = 0; i <= steps; ++i) line.push_back({a.x + (dx < 0 ? -i : i), NearestOnLine(a.y, b.y, i, steps)});
    } else {
        const int steps = std::abs(dy);
        for (int i = 0; i <= steps; ++i) line.push_back({NearestOnLine(a.x, b.x, i, steps), a.y + (dy < 0 ? -i : i)});
    }
    return line;
}

Bitmap Painted(int w, int h, const std::vector<PixelPoint>& pixels) {
    Bitmap bitmap(w, h);
    for (const PixelPoint p : pixels) bitmap.setPixel(p.x, p.y);
    return bitmap;
}

// Grows the area from `start` one sweep of the whole bitmap at a time.
Bitmap ReferenceFill(const Bitmap& image, const Bitmap* mask, PixelPoint start) {
    Bitmap area(image.width(), image.height());
    // With a mask, both bits must equal those of the start: a clear pixel and a transparent one
    // with the same image bit are different colours.
    const auto same = [&](int x, int y) {
        return image.pixel(x, y) == image.pixel(start.x, start.y) &&
               (!mask || mask->pixel(x, y) == mask->pixel(start.x, start.y));
    };
    area.setPixel(start.x, start.y);
    // Ends after a sweep that adds nothing. A pixel added in a sweep can already join those to its
    // right and below; spreading left or up may take further sweeps.
    for (bool grew = true; grew;) {
        grew = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (area.pixel(x, y) || !same(x, y)) continue;
                // Only the four direct neighbours count, so areas touching at a corner stay apart.
                // At the border this also asks for pixels outside the bitmap, which have to read
                // as not set.
                if (area.pixel(x - 1, y) || area.pixel(x + 1, y) || area.pixel(x, y - 1) || area.pixel(x, y + 1)) {
                    area.setPixel(x, y);
                    grew = true;
                }
            }
    }
    return area;
}

// The draw is 0 to 99, so percentSet 0 sets nothing and 100 sets everything. The generator is
// passed by reference: each call goes on with its sequence, and a picture and its mask differ.
Bitmap RandomBitmap(std::mt19937& random, int w, int h, int percentSet) {
    Bitmap bitmap(w, h);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bitmap.setPixel(x, y, percent(random) < percentSet);
    return bitmap;
}

}  // namespace

class TestShapes : public QObject {
    Q_OBJECT
private slots:
    void linesAreTheNearestPixelsAndConnected();
    void rectangles_data();
    void rectangles();
    void fillStopsAtOtherColoursAndCorners();
    void fillMatchesGrowingTheArea();
};

// Every line between two pixels of a 9 x 9 square, both ways.
void TestShapes::linesAreTheNearestPixelsAndConnected() {
    for (int a = 0; a < 81; ++a)
        for (int b = 0; b < 81; ++b) {
            const PixelPoint from{a % 9 - 1, a / 9 - 1};  // from -1: off the bitmap too
            const PixelPoint to{b % 9 - 1, b / 9 - 1};
            const std::vector<PixelPoint> line = LinePixels(from, to);
            const std::vector<PixelPoint> expected = ReferenceLine(from, to);
            // Comparing whole lists also fixes the order from start to end and the choice at ties,
            // not just which pixels are touched.
            if (line != expected)
                QFAIL(qPrintable(QStringLiteral("line (%1,%2)-(%3,%4)").arg(from.x).arg(from.y).arg(to.x).arg(to.y)));
            QCOMPARE(line.back(), to);
            // Neither coordinate may jump by more than one, so the stroke has no holes.
            for (std::size_t i = 1; i < line.size(); ++i) {
                QVERIFY(std::abs(line[i].x - line[i - 1].x) <= 1);
                QVERIFY(std::abs(line[i].y - line[i - 1].y) <= 1);
            }
        }
}

void TestShapes::rectangles_data() {
    QTest::addColumn<PixelPoint>("a");
    QTest::addColumn<PixelPoint>("b");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("outline") << PixelPoint{1, 0} << PixelPoint{3, 3} << false
                             << QStringList{"01110", "01010", "01010", "01110"};
    QTest::newRow("corners in any order")
        << PixelPoint{3, 3} << PixelPoint{1, 0} << false << QStringList{"01110", "01010", "01010", "01110"};
    QTest::newRow("filled") << PixelPoint{0, 1} << PixelPoint{2, 2} << true
                            << QStringList{"00000", "11100", "11100", "00000"};
    // The left and right sides fall on the same column here, which is where an outline could
    // easily list pixels twice.
    QTest::newRow("one pixel wide") << PixelPoint{4, 0} << PixelPoint{4, 3} << false
                                    << QStringList{"00001", "00001", "00001", "00001"};
    QTest::newRow("one pixel") << PixelPoint{2, 2} << PixelPoint{2, 2} << false
                               << QStringList{"00000", "00000", "00100", "00000"};
    // The rectangle reaches to 7,9, but the bitmap is 5x4. Just the top and left sides show: its
    // right and bottom sides must not be pulled in to the edge.
    QTest::newRow("past the edge") << PixelPoint{3, 2} << PixelPoint{7, 9} << false
                                   << QStringList{"00000", "00000", "00011", "00010"};
}

void TestShapes::rectangles() {
    QFETCH(PixelPoint, a);
    QFETCH(PixelPoint, b);
    QFETCH(bool, filled);
    QFETCH(QStringList, rows);
    const std::vector<PixelPoint> pixels = RectanglePixels(a, b, filled);
    QCOMPARE(Rows(Painted(5, 4, pixels)), rows);
    // No pixel twice: an outline painted transparent or inverted stays as drawn.
    std::set<std::pair<int, int>> distinct;
    for (const PixelPoint p : pixels) distinct.insert({p.x, p.y});
    QCOMPARE(distinct.size(), pixels.size());
}

void TestShapes::fillStopsAtOtherColoursAndCorners() {
    const Bitmap image = FromRows({"00100", "01000", "10011", "00010"});
    // The lit pixels at 2,0, 1,1 and 0,2 touch only at corners, yet they hold the fill to three
    // pixels. Starting from the other side, it must not leak back through either.
    QCOMPARE(Rows(Painted(5, 4, FillPixels(image, nullptr, {0, 0}))),
             (QStringList{"11000", "10000", "00000", "00000"}));
    QCOMPARE(Rows(Painted(5, 4, FillPixels(image, nullptr, {4, 0}))),
             (QStringList{"00011", "00111", "01100", "11100"}));
    // A transparent pixel is a colour of its own.
    const Bitmap mask = FromRows({"11111", "11111", "11111", "10111"});
    // The masked pixel at 1,3 stops the fill and so cuts off 0,3 behind it, which was reached
    // without the mask.
    QCOMPARE(Rows(Painted(5, 4, FillPixels(image, &mask, {4, 0}))), (QStringList{"00011", "00111", "01100", "00100"}));
    // Column 5 is just outside, so there is no colour to start from and the list is empty.
    QVERIFY(FillPixels(image, nullptr, {5, 0}).empty());
}

void TestShapes::fillMatchesGrowingTheArea() {
    // A fixed seed gives the same numbers on each run, so a failing round can be repeated.
    std::mt19937 random(22);
    for (int round = 0; round < 300; ++round) {
        const int w = 1 + round % 9;
        // The width runs through 1 to 9 and the height goes up after each nine rounds, so 63
        // rounds meet each size from 1x1 to 9x7 once.
        const int h = 1 + round / 9 % 7;
        const Bitmap image = RandomBitmap(random, w, h, 45);
        const Bitmap mask = RandomBitmap(random, w, h, 80);
        // Sizes repeat after 63 rounds, an odd number, so a size met with a mask comes back
        // without one.
        const Bitmap* maskOrNone = round % 2 == 0 ? &mask : nullptr;
        // The remainders keep the start inside the bitmap for any size while moving it about.
        const PixelPoint start{round % w, round / 3 % h};
        const std::vector<PixelPoint> reached = FillPixels(image, maskOrNone, start);
        QCOMPARE(Rows(Painted(w, h, reached)), Rows(ReferenceFill(image, maskOrNone, start)));
        std::set<std::pair<int, int>> distinct;
        for (const PixelPoint p : reached) distinct.insert({p.x, p.y});
        QCOMPARE(distinct.size(), reached.size());
    }
}

QTEST_APPLESS_MAIN(TestShapes)
#include "test_shapes.moc"
