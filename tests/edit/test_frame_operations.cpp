// The operations and the selection on a frame: the mask moves with the
// picture, an area is changed and nothing around it, refusals leave the
// frame as it was.
#include <QTest>

#include "BitmapRows.h"
#include "edit/FrameOperations.h"
#include "edit/Shapes.h"

// Draws small frames as text, changes them through the frame functions and compares them as text
// again, so that picture and mask are checked in one go. FrameOf and RowsOf translate between the
// drawing and a Frame. The functions that can refuse return an optional message, where
// std::nullopt means the change was made. Several tests keep working on one frame, so their steps
// depend on the order they stand in.
Q_DECLARE_METATYPE(dw::PixelRect)

using namespace dw;
using dw::test::FromRows;
using dw::test::Rows;

namespace {

// A frame as rows of '1' (set), '0' (clear) and '.' (transparent).
Frame FrameOf(const QStringList& rows) {
    QStringList image = rows;
    QStringList mask = rows;
    for (QString& row : image) row.replace('.', '0');
    // The order matters: '0' becomes '1' before '.' becomes '0'. The other way round the
    // transparent pixels would end up opaque as well. "1.0" gives the image "100" and the mask
    // "101".
    for (QString& row : mask) row.replace('0', '1').replace('.', '0');
    Frame frame(FromRows(image), FromRows(mask));
    DropOpaqueMask(frame);
    return frame;
}

// A transparent pixel whose image bit is still set shows as '!'. No expected drawing contains that
// sign, so an operation that leaves lit pixels under the mask fails its comparison.
QStringList RowsOf(const Frame& frame) {
    QStringList rows = Rows(frame.image);
    if (frame.mask)
        for (int y = 0; y < rows.size(); ++y)
            for (int x = 0; x < rows[y].size(); ++x)
                if (!frame.mask->pixel(x, y)) rows[y][x] = frame.image.pixel(x, y) ? '!' : '.';
    return rows;
}

}  // namespace

class TestFrameOperations : public QObject {
    Q_OBJECT
private slots:
    void paintingKeepsAMaskOnlyWhileNeeded();
    void operations_data();
    void operations();
    void turningAnAreaThatWouldNotFitRefuses();
    void resizeAndCrop();
    void selectionLiftedMovedAndPlaced();
};

void TestFrameOperations::paintingKeepsAMaskOnlyWhileNeeded() {
    Frame frame = FrameOf({"010", "000"});
    PaintPixels(frame, LinePixels({0, 1}, {1, 1}), Ink::Transparent);
    QCOMPARE(RowsOf(frame), (QStringList{"010", "..0"}));
    const std::vector<PixelPoint> inked{{1, 1}, {1, 0}, {0, 1}};
    // Covers both transparent pixels and the lit one. With nothing transparent left, the mask has
    // to go too, not just turn all ones.
    PaintPixels(frame, inked, Ink::Clear);
    QCOMPARE(RowsOf(frame), (QStringList{"000", "000"}));
    QVERIFY(!frame.mask);
    // The point lies outside the 3x2 frame, so it must not bring a mask into being.
    PaintPixels(frame, std::vector<PixelPoint>{{5, 5}}, Ink::Transparent);
    QVERIFY(!frame.mask);
}

void TestFrameOperations::operations_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<PixelRect>("area");
    QTest::addColumn<QStringList>("rows");
    // An empty rectangle stands for the whole frame; operations() turns it into std::nullopt.
    const PixelRect whole{};
    // The sample is "11.", "0.1" over "000", "000" (below) when an area is given.
    QTest::newRow("flip, mask along") << int(Operation::FlipHorizontally) << whole << QStringList{".11", "1.0"};
    // Clockwise: each column, read from the bottom up, becomes a row. The first column, "1" over
    // "0", gives "01", and 3x2 becomes 2x3.
    QTest::newRow("turn 90, mask along") << int(Operation::Turn90) << whole << QStringList{"01", ".1", "1."};
    QTest::newRow("invert leaves transparent pixels") << int(Operation::Invert) << whole << QStringList{"00.", "1.0"};
    // The shift wraps round: the top row comes back at the bottom.
    QTest::newRow("shift up, mask along") << int(Operation::ShiftUp) << whole << QStringList{"0.1", "11."};
    QTest::newRow("flip an area") << int(Operation::FlipVertically) << PixelRect{1, 0, 2, 2}
                                  << QStringList{"1.1", "01.", "000", "000"};
    QTest::newRow("turn a square area") << int(Operation::Turn90) << PixelRect{0, 0, 2, 2}
                                        << QStringList{"01.", ".11", "000", "000"};
    QTest::newRow("an area past the edge is its part inside")
        << int(Operation::Invert) << PixelRect{-5, 1, 7, 9} << QStringList{"11.", "1.1", "110", "110"};
}

void TestFrameOperations::operations() {
    QFETCH(int, operation);
    QFETCH(PixelRect, area);
    QFETCH(QStringList, rows);
    const bool whole = area.isEmpty();
    Frame frame = FrameOf(whole ? QStringList{"11.", "0.1"} : QStringList{"11.", "0.1", "000", "000"});
    QCOMPARE(ApplyOperation(frame, static_cast<Operation>(operation), whole ? std::nullopt : std::optional(area)),
             std::nullopt);
    QCOMPARE(RowsOf(frame), rows);
}

void TestFrameOperations::turningAnAreaThatWouldNotFitRefuses() {
    Frame frame = FrameOf({"1100", "0011", "1111"});
    const Frame before = frame;
    // Turned, the 3x2 area is 2 wide and 3 high. From row 1 it would need rows 1 to 3, but the
    // last row is 2.
    const std::optional<std::string> refusal = ApplyOperation(frame, Operation::Turn90, PixelRect{1, 1, 3, 2});
    QVERIFY(refusal);
    QCOMPARE(QString::fromStdString(*refusal), "the turned selection (2x3 at 1,1) would not fit in the 4x3 bitmap");
    QCOMPARE(frame, before);
    QCOMPARE(ApplyOperation(frame, Operation::Turn90, PixelRect{0, 0, 3, 2}), std::nullopt);
    // The turned piece covers columns 0 and 1 of all three rows. The lit pixel at 2,1 belonged to
    // the area but not to the turned piece, so it is cleared.
    QCOMPARE(RowsOf(frame), (QStringList{"0100", "0101", "1011"}));
    // Column 4 is just past the last one. An area wholly outside is refused, while one partly
    // outside is cut.
    QVERIFY(ApplyOperation(frame, Operation::Invert, PixelRect{4, 0, 2, 2}));
}

void TestFrameOperations::resizeAndCrop() {
    Frame frame = FrameOf({"1.", "01"});
    QCOMPARE(ResizeFrame(frame, {3, 3}, {HorizontalAnchor::Right, VerticalAnchor::Bottom}), std::nullopt);
    // The old 2x2 picture sits at the bottom right, and the added row and column are clear and
    // opaque, not transparent.
    QCOMPARE(RowsOf(frame), (QStringList{"000", "01.", "001"}));
    QCOMPARE(ResizeFrame(frame, {0, 3}, {}), std::optional<std::string>("a side must be 1 to 255 pixels, not 0x3"));
    QCOMPARE(ResizeFrame(frame, {256, 3}, {}), std::optional<std::string>("a side must be 1 to 255 pixels, not 256x3"));
    // Cut to column 2, rows 1 and 2, which leaves a frame 1 wide and 2 high.
    QCOMPARE(CropFrame(frame, {2, 1, 5, 5}), std::nullopt);
    QCOMPARE(RowsOf(frame), (QStringList{".", "1"}));
    QVERIFY(CropFrame(frame, {1, 0, 1, 1}));
    QCOMPARE(ResizeFrame(frame, {1, 1}, {HorizontalAnchor::Left, VerticalAnchor::Bottom}), std::nullopt);
    QCOMPARE(RowsOf(frame), (QStringList{"1"}));
    QVERIFY(!frame.mask);  // the transparent pixel was cut off
}

void TestFrameOperations::selectionLiftedMovedAndPlaced() {
    Frame frame = FrameOf({"1100", "1.00", "0000"});
    FloatingSelection selection = LiftSelection(frame, {0, 0, 2, 2}, Ink::Clear);
    QCOMPARE(RowsOf(frame), (QStringList{"0000", "0000", "0000"}));
    QCOMPARE(RowsOf(selection.piece), (QStringList{"11", "1."}));
    selection.at = {3, 2};  // half off the frame: the rest is lost when placed
    PlaceSelection(frame, selection);
    QCOMPARE(RowsOf(frame), (QStringList{"0000", "0000", "0001"}));
    selection.at = {-1, 1};
    PlaceSelection(frame, selection);
    // Just the piece's right column lands on the frame. Its transparent pixel replaces the clear
    // one at 0,2 and does not let it show through. The piece is still whole although half of it
    // was lost in the placing before.
    QCOMPARE(RowsOf(frame), (QStringList{"0000", "1000", ".001"}));

    const Frame before = frame;
    FloatingSelection copy = CopySelection(frame, {0, 1, 9, 9});
    QCOMPARE(frame, before);
    // The 9x9 request is cut to the frame when copied, so rect() gives the size of the piece and
    // not the one asked for.
    QCOMPARE(copy.rect(), (PixelRect{0, 1, 4, 2}));
    QCOMPARE(RowsOf(copy.piece), (QStringList{"1000", ".001"}));
}

QTEST_APPLESS_MAIN(TestFrameOperations)
#include "test_frame_operations.moc"
