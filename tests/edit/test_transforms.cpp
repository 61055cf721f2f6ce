// The Image menu's operations on one bitmap, each against the picture it
// must give, written out by hand.
#include <QTest>

#include "BitmapRows.h"
#include "edit/Transforms.h"

using namespace dw;
using dw::test::FromRows;
using dw::test::Rows;

namespace {

// Three columns by two rows, no two pixels alike under a flip or a turn.
const QStringList kSample{"110", "001"};

}  // namespace

// Runs each bitmap operation on a small hand-drawn picture and compares the outcome as rows of '0'
// and '1', so a failed check prints as readable pictures. Qt Test pairs a slot with the slot of
// the same name ending in _data and calls it once per row the latter adds. The table-driven slots
// start from the shared 3 x 2 sample; the others use a 4 x 3 picture, or an empty one, to check
// rules that hold between operations and at the edges.
class TestTransforms : public QObject {
    Q_OBJECT
private slots:
    void operations_data();
    void operations();
    void turnsAddUp();
    void resizeKeepsThePictureAtTheAnchor_data();
    void resizeKeepsThePictureAtTheAnchor();
    void cropPasteAndFillStayInside();
};

// The operation column is a small language that operations() parses: a name, followed for turns by
// a count of quarter turns and for shifts by "dx,dy". A name that no branch there knows leaves the
// result empty, so the row fails.
void TestTransforms::operations_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("flip horizontally") << "flipH" << QStringList{"011", "100"};
    QTest::newRow("flip vertically") << "flipV" << QStringList{"001", "110"};
    // One quarter turn is clockwise: the left column "1,0", read from the bottom up, becomes the
    // top row "01", and 3 x 2 becomes 2 x 3.
    QTest::newRow("turn 90") << "turn1" << QStringList{"01", "01", "10"};
    QTest::newRow("turn 180") << "turn2" << QStringList{"100", "011"};
    QTest::newRow("turn 270") << "turn3" << QStringList{"01", "10", "10"};
    QTest::newRow("turn -1 is 270") << "turn-1" << QStringList{"01", "10", "10"};
    QTest::newRow("invert") << "invert" << QStringList{"001", "110"};
    QTest::newRow("shift right wraps") << "shift1,0" << QStringList{"011", "100"};
    QTest::newRow("shift left wraps") << "shift-1,0" << QStringList{"101", "010"};
    QTest::newRow("shift down wraps") << "shift0,1" << QStringList{"001", "110"};
    // Shifts count modulo the side: 4 across 3 columns is 1 to the right, and -3 over 2 rows is 1
    // down. "110", "001" moves to "011", "100" and then to "100", "011".
    QTest::newRow("shift by more than a side") << "shift4,-3" << QStringList{"100", "011"};
}

void TestTransforms::operations() {
    QFETCH(QString, operation);
    QFETCH(QStringList, rows);
    const Bitmap sample = FromRows(kSample);
    Bitmap out;
    if (operation == "flipH") out = FlippedHorizontally(sample);
    if (operation == "flipV") out = FlippedVertically(sample);
    if (operation.startsWith("turn")) out = Turned(sample, operation.mid(4).toInt());
    if (operation == "invert") out = Inverted(sample);
    if (operation.startsWith("shift"))
        out = Shifted(sample, operation.mid(5).section(',', 0, 0).toInt(), operation.section(',', 1).toInt());
    QCOMPARE(Rows(out), rows);
    // TurnedSize has to agree with the bitmap really made: 3 x 2 for an even number of turns and 2
    // x 3 for an odd one, with 0 turns standing in for the other operations. The extra parentheses
    // keep the macro from splitting its argument at the comma inside the braces.
    QCOMPARE((PictureSize{out.width(), out.height()}),
             TurnedSize({3, 2}, operation.startsWith("turn") ? operation.mid(4).toInt() : 0));
}

void TestTransforms::turnsAddUp() {
    const Bitmap sample = FromRows({"1100", "0010", "1001"});
    // One turn and three more make a full circle, so width and height must be swapped back as
    // well.
    QCOMPARE(Turned(Turned(sample, 1), 3), sample);
    QCOMPARE(Turned(Turned(sample, 1), 1), Turned(sample, 2));
    QCOMPARE(Turned(sample, 4), sample);
    // An empty bitmap has no side to wrap around or to turn, and must come back empty.
    QCOMPARE(Turned(Bitmap(), 1), Bitmap());
    QCOMPARE(Shifted(Bitmap(), 1, 1), Bitmap());
}

// Both anchors are passed as numbers and cast in the test: 0 is left or top, 1 is the centre, 2 is
// right or bottom.
void TestTransforms::resizeKeepsThePictureAtTheAnchor_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("grown, top left") << 4 << 3 << 0 << 0 << QStringList{"1100", "0010", "0000"};
    QTest::newRow("grown, bottom right") << 4 << 3 << 2 << 2 << QStringList{"0000", "0110", "0001"};
    // One spare column and one spare row halve to 0, so the picture stays at the top left and the
    // spare pixels go to the right and the bottom.
    QTest::newRow("grown by an odd pixel, centred") << 4 << 3 << 1 << 1 << QStringList{"1100", "0010", "0000"};
    QTest::newRow("grown by two, centred") << 5 << 4 << 1 << 1 << QStringList{"00000", "01100", "00010", "00000"};
    // Shrinking drops what lies away from the anchor: the right two columns of the top row "110"
    // remain, "10".
    QTest::newRow("shrunk, right") << 2 << 1 << 2 << 0 << QStringList{"10"};
    QTest::newRow("shrunk, bottom left") << 1 << 1 << 0 << 2 << QStringList{"0"};
}

void TestTransforms::resizeKeepsThePictureAtTheAnchor() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(QStringList, rows);
    const ResizeAnchor anchor{static_cast<HorizontalAnchor>(horizontal), static_cast<VerticalAnchor>(vertical)};
    QCOMPARE(Rows(Resized(FromRows(kSample), {w, h}, anchor)), rows);
}

void TestTransforms::cropPasteAndFillStayInside() {
    const Bitmap sample = FromRows({"1100", "0010", "1001"});
    QCOMPARE(Rows(Cropped(sample, {1, 1, 3, 2})), (QStringList{"010", "001"}));
    // The area covers columns 2 to 10 and rows -1 to 0; of these only columns 2 and 3 of row 0
    // exist.
    QCOMPARE(Rows(Cropped(sample, {2, -1, 9, 2})), (QStringList{"00"}));  // only the part inside
    QVERIFY(Cropped(sample, {4, 0, 1, 1}).isEmpty());
    Bitmap target(3, 2);
    // Pasted one row above the target, the source loses its first row; its second, "01", lands on
    // columns 1 and 2 of row 0.
    PasteOver(target, FromRows({"11", "01"}), {1, -1});
    QCOMPARE(Rows(target), (QStringList{"001", "000"}));
    // Columns -1 to 1 and rows 1 to 5 are cut down to columns 0 and 1 of row 1. Row 0 keeps what
    // was pasted.
    FillArea(target, {-1, 1, 3, 5}, true);
    QCOMPARE(Rows(target), (QStringList{"001", "110"}));
}

QTEST_APPLESS_MAIN(TestTransforms)
#include "test_transforms.moc"
