// The editor driven through the session as the canvas drives it: pointer
// events in bitmap pixels, the Image menu, the selection and the history.
#include <QImage>
#include <QTest>

#include "BitmapRows.h"
#include "codec/OutputLayout.h"
#include "session/SessionFixture.h"

using namespace dw;
using namespace dw::test;

namespace {

// chooseFormat takes the format as an int, hence the cast.
constexpr int kArduboy2 = static_cast<int>(OutputFormat::Arduboy2);

// The first picture of the first slot, which must exist. This is a reference into the session's
// state, so fetch it again after a step instead of holding on to it.
const Bitmap& Shown(SessionFixture& app) { return app.state().imageSlots.front().pictures().front().image; }
// One string per row, '1' for a black pixel and '0' for a white one. A floating selection is
// included, as the tests below rely on.
QStringList ShownRows(SessionFixture& app) { return Rows(Shown(app)); }

// A pencil click: press and release on one pixel.
void Click(SessionFixture& app, PixelPoint at, PointerButton button = PointerButton::Left) {
    app.session->pointerPressed(at, button);
    app.session->pointerReleased(at);
}

// Presses on the first point, moves through the others and releases on the last, with the same
// Shift state throughout. The path needs at least one point, since the first is read unchecked;
// with exactly one there is no move at all.
void Drag(SessionFixture& app, std::initializer_list<PixelPoint> path, PointerButton button = PointerButton::Left,
          bool shift = false) {
    const PixelPoint* p = path.begin();
    app.session->pointerPressed(*p, button, shift);
    for (++p; p != path.end(); ++p) app.session->pointerMoved(*p, shift);
    app.session->pointerReleased(*(path.end() - 1), shift);
}

// A blank bitmap, the first step of nothing: the history starts there.
SessionFixture& Blank(SessionFixture& app, int w, int h) {
    app.open();
    app.session->newBitmap({w, h});
    return app;
}

}  // namespace

// Each test opens its own SessionFixture, usually through Blank, then sends pointer events or menu
// calls to the session and reads back three things: the pixels as rows of text, the generated code
// or status in the view, and the steps in the history. Most bitmaps are a few pixels wide so that
// the expected rows can be checked by eye. The order of calls matters within a test, as later
// expectations build on the pixels and steps left by earlier ones.
class TestSessionEditing : public QObject {
    Q_OBJECT
private slots:
    void strokeIsOneStepAndTheCodeFollowsIt();
    void buttonsPaintInTheFormatsOwnSense();
    void transparentPixelsOnlyWhereTheFormatWritesMasks();
    void lineAndRectangleLeaveOnlyTheirLastShape();
    void fillFillsAndUndoRedoWalkTheSteps();
    void aNewStepAfterUndoDropsTheRedoSteps();
    void aHundredStepsAndMoreAreKept();
    void selectionMovedIsOneStepAndCancelPutsItBack();
    void copiedSelectionPastesAsAFloatingPiece();
    void selectionOperationsAndRefusals();
    void conversionsAndCodeAreSteps();
    void toolsChangeTheCurrentFrameOnly();
    void unsavedEditsAreTold();
    void saveGoesBackIntoThePngAfterAskingOnce();
};

// The press and the move change the picture but not the code; the release closes the stroke, which
// writes the code and records one step.
void TestSessionEditing::strokeIsOneStepAndTheCodeFollowsIt() {
    SessionFixture app;
    Blank(app, 8, 3);
    const QString blankCode = app.view.code;
    app.session->pointerPressed({0, 0}, PointerButton::Left);
    app.session->pointerMoved({7, 2});
    QCOMPARE(app.view.code, blankCode);    // the code waits for the end of the stroke
    QVERIFY(!app.view.lastArea.isNull());  // only where the line shows is redrawn
    app.session->pointerReleased({7, 2});
    // A fast drag is a connected line, not two dots.
    QCOMPARE(ShownRows(app), (QStringList{"11000000", "00111100", "00000011"}));
    QVERIFY(app.view.code != blankCode);
    QCOMPARE(app.state().editor.history.undoSteps(), std::size_t{1});
    QCOMPARE(app.state().editor.history.undoName(), std::string("Pencil"));

    app.session->undo();
    // Undo brings back the code along with the pixels.
    QCOMPARE(app.view.code, blankCode);
    QCOMPARE(app.state().editor.history.redoName(), std::string("Pencil"));
}

// Left paints what the format writes as 1 and Right what it writes as 0, so the same button gives
// opposite colours in the two formats.
void TestSessionEditing::buttonsPaintInTheFormatsOwnSense() {
    SessionFixture app;
    app.open();
    app.chooseFormat(static_cast<int>(OutputFormat::Ssd1306));  // lit pixels are the code's 1s
    app.session->newBitmap({3, 1});
    QCOMPARE(ShownRows(app), QStringList{"111"});  // dark: all black
    Click(app, {1, 0});
    QCOMPARE(ShownRows(app), QStringList{"101"});  // lit: white
    Click(app, {1, 0}, PointerButton::Right);
    QCOMPARE(ShownRows(app), QStringList{"111"});

    app.chooseFormat(static_cast<int>(OutputFormat::Gamebuino));  // dark pixels are the 1s
    // Gamebuino counts dark as 1, so Right paints white here, where it painted black under
    // Ssd1306.
    Click(app, {0, 0}, PointerButton::Right);
    QCOMPARE(ShownRows(app), QStringList{"011"});
}

void TestSessionEditing::transparentPixelsOnlyWhereTheFormatWritesMasks() {
    SessionFixture app;
    Blank(app, 4, 2);
    // The click is refused: no mask is made, the status gives the reason and the history stays
    // empty.
    Click(app, {1, 1}, PointerButton::Middle);  // Gamebuino: no mask
    QVERIFY(!app.state().imageSlots.front().pictures().front().mask);
    QVERIFY(app.view.status().contains("masks"));
    QCOMPARE(app.state().editor.history.undoSteps(), std::size_t{0});

    app.chooseFormat(kArduboy2);
    Click(app, {1, 1}, PointerButton::Middle);
    // With transparent ink on, the left button does what the middle one did just before.
    app.session->setTransparentInk(true);
    Click(app, {3, 0});
    const std::optional<Bitmap>& mask = app.state().imageSlots.front().pictures().front().mask;
    QVERIFY(mask);
    // 0 in the mask means transparent: (3,0) from the left click and (1,1) from the middle one.
    QCOMPARE(Rows(*mask), (QStringList{"1110", "1011"}));
    // The plus mask: a column's image byte then its mask byte, bit 0 on
    // top; the blank bitmap made under Gamebuino is white, lit here.
    QVERIFY(app.view.code.contains("4,2,\n  0x03,0x03,0x01,0x01,0x03,0x03,0x02,0x02,"));
}

void TestSessionEditing::lineAndRectangleLeaveOnlyTheirLastShape() {
    SessionFixture app;
    Blank(app, 5, 4);
    app.session->chooseTool(Tool::Line);
    // The line is pulled to three ends in turn; the pixels of the first two must be gone when it
    // settles on (4,0).
    Drag(app, {{0, 0}, {4, 3}, {2, 3}, {4, 0}});
    QCOMPARE(ShownRows(app), (QStringList{"11111", "00000", "00000", "00000"}));
    app.session->chooseTool(Tool::Rectangle);
    // Pulled back from (4,3) to (3,3), leaving an outline around (2,2), which stays white.
    Drag(app, {{1, 1}, {4, 3}, {3, 3}});
    QCOMPARE(ShownRows(app), (QStringList{"11111", "01110", "01010", "01110"}));
    Drag(app, {{0, 2}, {1, 3}}, PointerButton::Left, true);  // Shift: filled
    // The filled 2x2 block adds (0,2) and (0,3); its other two pixels were already black from the
    // rectangle.
    QCOMPARE(ShownRows(app), (QStringList{"11111", "01110", "11010", "11110"}));
    QCOMPARE(app.state().editor.history.undoName(), std::string("Rectangle"));
    // One step for each of the three drags, however many shapes were shown on the way.
    QCOMPARE(app.state().editor.history.undoSteps(), std::size_t{3});
}

void TestSessionEditing::fillFillsAndUndoRedoWalkTheSteps() {
    SessionFixture app;
    Blank(app, 5, 3);
    app.session->chooseTool(Tool::Line);
    // A wall down column 2, splitting the bitmap into two areas.
    Drag(app, {{2, 0}, {2, 2}});
    app.session->chooseTool(Tool::Fill);
    Click(app, {4, 1});
    // The fill from (4,1) stops at the wall, so columns 0 and 1 stay white.
    QCOMPARE(ShownRows(app), (QStringList{"00111", "00111", "00111"}));
    app.session->chooseTool(Tool::Pencil);
    Click(app, {2, 1}, PointerButton::Right);  // a door in the wall
    app.session->chooseTool(Tool::Fill);
    // The opened pixel (2,1) belongs to the left area now and is filled with it.
    Click(app, {0, 0});
    QCOMPARE(ShownRows(app), (QStringList{"11111", "11111", "11111"}));
    Click(app, {9, 9});  // outside: no step
    // Line, fill, pencil, fill: the click outside added nothing.
    QCOMPARE(app.state().editor.history.undoSteps(), std::size_t{4});
    QCOMPARE(app.state().editor.history.undoName(), std::string("Fill"));

    app.session->undo();
    // Just the last fill is taken back; the door at (2,1) is open again.
    QCOMPARE(ShownRows(app), (QStringList{"00111", "00011", "00111"}));
    app.session->undo();
    app.session->undo();
    // Two more undos close the door and empty the right side, leaving the wall.
    QCOMPARE(ShownRows(app), (QStringList{"00100", "00100", "00100"}));
    app.session->redo();
    app.session->redo();
    app.session->redo();
    QCOMPARE(ShownRows(app), (QStringList{"11111", "11111", "11111"}));
    app.session->redo();  // nothing left to redo
    QCOMPARE(ShownRows(app), (QStringList{"11111", "11111", "11111"}));
}

void TestSessionEditing::aNewStepAfterUndoDropsTheRedoSteps() {
    SessionFixture app;
    Blank(app, 3, 1);
    Click(app, {0, 0});
    Click(app, {1, 0});
    app.session->undo();
    QCOMPARE(app.state().editor.history.redoSteps(), std::size_t{1});
    // The row was 110, then 100 after the undo; this click makes 101 and discards the undone click
    // on (1,0).
    Click(app, {2, 0});
    QCOMPARE(app.state().editor.history.redoSteps(), std::size_t{0});
    // With no redo steps left this must do nothing, not bring (1,0) back.
    app.session->redo();
    QCOMPARE(ShownRows(app), QStringList{"101"});
    app.session->undo();
    QCOMPARE(ShownRows(app), QStringList{"100"});
    Click(app, {0, 0});  // a click on a set pixel changes nothing: no step
    app.session->redo();
    QCOMPARE(ShownRows(app), QStringList{"101"});  // the redo step is still there
}

// 150 clicks make 150 steps, so a history cut off at 100 would leave the first 50 pixels black
// after the undos. One redo fewer than the undos shows that the steps come back one at a time and
// in order: the last pixel stays white.
void TestSessionEditing::aHundredStepsAndMoreAreKept() {
    SessionFixture app;
    Blank(app, 150, 1);
    for (int x = 0; x < 150; ++x) Click(app, {x, 0});
    for (int i = 0; i < 150; ++i) app.session->undo();
    QCOMPARE(ShownRows(app), QStringList{QString(150, '0')});
    for (int i = 0; i < 149; ++i) app.session->redo();
    QCOMPARE(ShownRows(app), QStringList{QString(149, '1') + '0'});
}

void TestSessionEditing::selectionMovedIsOneStepAndCancelPutsItBack() {
    SessionFixture app;
    Blank(app, 5, 3);
    Drag(app, {{0, 0}, {1, 0}});
    app.session->chooseTool(Tool::Select);
    Drag(app, {{0, 0}, {1, 1}});
    // Both corners of the drag are inside the selection: (0,0) to (1,1) is 2 wide and 2 high.
    QCOMPARE(app.state().editor.selection, (PixelRect{0, 0, 2, 2}));
    // From (1,1) to (3,2) is two right and one down. The arrow key then takes one column back, so
    // the piece ends one right and one down, at (1,1).
    Drag(app, {{1, 1}, {2, 1}, {3, 2}});  // taken inside the selection: it moves
    app.session->moveSelection(-1, 0);    // an arrow key
    QCOMPARE(ShownRows(app), (QStringList{"00000", "01100", "00000"}));
    QCOMPARE(app.state().editor.history.undoSteps(), std::size_t{1});  // the line; the move floats still
    // Placing is what turns the floating move into a step; the drag and the arrow key together
    // count as one.
    app.session->placeSelection();
    QCOMPARE(app.state().editor.history.undoName(), std::string("Move selection"));
    QCOMPARE(app.state().editor.selection, (PixelRect{1, 1, 2, 2}));

    app.session->moveSelection(3, 0);  // half off the bitmap, then cancelled
    // The piece starts at column 4, so its second black pixel lies at column 5, outside the
    // bitmap. Cancelling must bring that pixel back too.
    QCOMPARE(ShownRows(app), (QStringList{"00000", "00001", "00000"}));
    app.session->cancelSelection();
    QCOMPARE(ShownRows(app), (QStringList{"00000", "01100", "00000"}));

    // One undo reverts the placed move as a whole, back to the line as it was drawn.
    app.session->undo();
    QCOMPARE(ShownRows(app), (QStringList{"11000", "00000", "00000"}));
}

void TestSessionEditing::copiedSelectionPastesAsAFloatingPiece() {
    SessionFixture app;
    Blank(app, 4, 2);
    Drag(app, {{0, 0}, {0, 1}});
    app.session->chooseTool(Tool::Select);
    Drag(app, {{0, 0}, {1, 1}});
    app.session->copySelection();
    // This drag starts outside the 2x2 selection, so it makes a new one instead of moving the old.
    Drag(app, {{2, 0}, {3, 1}});  // a new selection: where the paste lands
    app.session->pastePicture();  // black and white: taken as it is
    QCOMPARE(ShownRows(app), (QStringList{"1010", "1010"}));
    app.session->moveSelection(0, 1);
    // The floating piece covers the bitmap without changing it: row 0 shows what lay beneath
    // again, and the piece's lower row hangs below the edge.
    QCOMPARE(ShownRows(app), (QStringList{"1000", "1010"}));
    app.session->placeSelection();
    QCOMPARE(app.state().editor.history.undoName(), std::string("Paste"));
    app.session->undo();
    QCOMPARE(ShownRows(app), (QStringList{"1000", "1000"}));
    // The copy is still there after a paste and its undo, so it can be pasted again.
    app.session->pastePicture();
    app.session->cancelSelection();  // Escape: no paste
    QCOMPARE(ShownRows(app), (QStringList{"1000", "1000"}));
}

void TestSessionEditing::selectionOperationsAndRefusals() {
    SessionFixture app;
    Blank(app, 4, 2);
    Drag(app, {{0, 0}, {1, 0}});
    app.session->chooseTool(Tool::Select);
    Drag(app, {{0, 0}, {2, 0}});
    app.session->applyOperation(Operation::FlipHorizontally);
    // The selected three pixels 110 become 011; column 3 is outside the selection and stays as it
    // was.
    QCOMPARE(ShownRows(app), (QStringList{"0110", "0000"}));
    app.session->applyOperation(Operation::Turn90);  // 3x1 turned to 1x3 in a bitmap 2 high
    QCOMPARE(app.view.status(), QString("Cannot rotate 90\u00b0: the turned selection (1x3 at 0,0) would not fit in "
                                        "the 4x2 bitmap"));
    QCOMPARE(ShownRows(app), (QStringList{"0110", "0000"}));
    app.session->deleteSelection();
    QCOMPARE(ShownRows(app), (QStringList{"0000", "0000"}));
    // Takes the deletion back so that there are pixels to crop. The selection must outlast the
    // undo, since the crop right after uses it.
    app.session->undo();
    app.session->cropToSelection();
    QCOMPARE(ShownRows(app), QStringList{"011"});
    app.session->applyOperation(Operation::Turn90);  // no selection after a crop: the whole bitmap turns
    QCOMPARE(ShownRows(app), (QStringList{"0", "1", "1"}));
    // The 1x3 bitmap is held at the bottom right, so the new column appears on the left and the
    // new row on top, both white.
    app.session->resizeCanvas({2, 4}, {HorizontalAnchor::Right, VerticalAnchor::Bottom});
    QCOMPARE(ShownRows(app), (QStringList{"00", "00", "01", "01"}));
    // A side of 0 is refused with a message, and the bitmap stays 2x4 as the next steps expect.
    app.session->resizeCanvas({0, 4}, {});
    QVERIFY(app.view.status().startsWith("Cannot resize the canvas: a side must be 1 to 255"));
    app.session->applyOperation(Operation::ShiftUp);
    app.session->clearBitmap();
    QCOMPARE(ShownRows(app), (QStringList{"00", "00", "00", "00"}));
    QCOMPARE(app.state().editor.history.undoName(), std::string("Clear"));
    app.session->undo();
    QCOMPARE(app.state().editor.history.undoName(), std::string("Shift up"));
    // Undoing the clear shows the shifted rows: each moved up one, with a white row coming in at
    // the bottom.
    QCOMPARE(ShownRows(app), (QStringList{"00", "01", "01", "00"}));
}

void TestSessionEditing::conversionsAndCodeAreSteps() {
    SessionFixture app;
    Blank(app, 2, 1);
    app.view.code = "x[] = {\n  8,1,\n  0x81,\n};";
    app.session->parseCode();
    // The code says 8 wide and 1 high, so it replaces the 2x1 bitmap; 0x81 is 1000 0001.
    QCOMPARE(ShownRows(app), QStringList{"10000001"});
    QCOMPARE(app.view.code, QString("x[] = {\n  8,1,\n  0x81,\n};"));  // kept as typed
    QCOMPARE(app.state().editor.history.undoName(), std::string("Bitmap <-- Code"));

    app.drop({app.writePicture("dots.png", 3, 2, [](int x, int y) { return x == y; })});
    SessionFixture::settle();
    QCOMPARE(ShownRows(app), (QStringList{"100", "010"}));
    QCOMPARE(app.state().editor.history.undoName(), std::string("Open picture"));
    QVERIFY(app.view.code.contains("dots"));
    // The undo covers the name in the code as well as the pixels.
    app.session->undo();
    QCOMPARE(ShownRows(app), QStringList{"10000001"});
    QVERIFY(!app.view.code.contains("dots"));  // named as it was
    app.session->undo();
    // The second undo passes the parsed code and returns to the 2x1 blank, size included.
    QCOMPARE(ShownRows(app), QStringList{"00"});

    // A batch is no bitmap: the history starts again after it.
    app.drop({app.writePicture("a.png", 3, 2, [](int, int) { return true; }),
              app.writePicture("b.png", 3, 2, [](int, int) { return false; })});
    SessionFixture::settle();
    QCOMPARE(app.state().editor.history.undoSteps(), std::size_t{0});
    QVERIFY(!app.session->canEdit());
    // canEdit() is false for a batch, so the click must leave no step behind.
    Click(app, {0, 0});
    QCOMPARE(app.state().editor.history.undoSteps(), std::size_t{0});
}

void TestSessionEditing::toolsChangeTheCurrentFrameOnly() {
    SessionFixture app;
    app.open();
    app.chooseFormat(kArduboy2);
    // An animation put straight into the state: one slot holding two blank 2x1 frames.
    app.state().imageSlots = {PictureEntry::of({Frame(Bitmap(2, 1)), Frame(Bitmap(2, 1))})};
    app.state().fileList = "anim\r";
    app.state().editor.shownFileList = app.state().fileList;
    app.session->chooseFrame(1);
    Click(app, {1, 0}, PointerButton::Right);  // the light format's unlit pixel: black
    const std::vector<Frame>& pictures = app.state().imageSlots.front().pictures();
    // Frame 0 is untouched; the click went to frame 1, the one chosen.
    QCOMPARE(Rows(pictures[0].image), QStringList{"00"});
    QCOMPARE(Rows(pictures[1].image), QStringList{"01"});
    // There is no frame 7 among the two, so the current frame remains 1.
    app.session->chooseFrame(7);
    QCOMPARE(app.session->currentFrame(), std::size_t{1});
}

// Unsaved is measured against the bitmap as it was last opened, made or saved: undoing back to
// that point clears it and redoing sets it again.
void TestSessionEditing::unsavedEditsAreTold() {
    SessionFixture app;
    Blank(app, 2, 2);
    QVERIFY(!app.session->hasUnsavedEdits());
    Click(app, {0, 0});
    QVERIFY(app.session->hasUnsavedEdits());
    app.session->undo();
    QVERIFY(!app.session->hasUnsavedEdits());
    app.session->redo();
    QVERIFY(app.session->hasUnsavedEdits());

    // Another picture asks first: Cancel keeps the bitmap, Save writes it
    // as a picture (a cancelled save is a Cancel), Discard lets it go.
    const QString other = app.writePicture("other.png", 3, 1, [](int, int) { return true; });
    // One answer for each of the two drops. No file name is scripted for the save, which is how
    // its dialog comes to be cancelled.
    app.prompts.unsavedAnswers = {UnsavedEdits::Cancel, UnsavedEdits::Save};
    app.drop({other});
    app.drop({other});  // Save, its dialog cancelled
    SessionFixture::settle();
    QCOMPARE(app.prompts.unsavedAsked, 2);
    // Neither drop got through: the edited 2x2 bitmap is still there.
    QCOMPARE(ShownRows(app), (QStringList{"10", "00"}));
    app.prompts.unsavedAnswers = {UnsavedEdits::Save};
    app.prompts.saveAnswers = {app.path("fixed.png")};
    app.drop({other});
    SessionFixture::settle();
    // The saved file has the size of the edited bitmap; the dropped 3x1 picture replaces it in the
    // session after the save.
    QCOMPARE(QImage(app.path("fixed.png")).size(), QSize(2, 2));
    QCOMPARE(ShownRows(app), QStringList{"111"});
    QVERIFY(!app.session->hasUnsavedEdits());
    Click(app, {1, 0}, PointerButton::Right);
    app.prompts.openAnswers = {other};
    app.session->loadButton();  // Discard, as the scripted prompts answer
    SessionFixture::settle();
    // Two refused drops, the saved one, and this load.
    QCOMPARE(app.prompts.unsavedAsked, 4);
    QCOMPARE(ShownRows(app), QStringList{"111"});
}

// Saving an edited PNG writes to the same file once the user agrees to replace it. The test reads
// the file from disk after each save, since the session's own bitmap could not show whether it was
// written.
void TestSessionEditing::saveGoesBackIntoThePngAfterAskingOnce() {
    SessionFixture app;
    const QString png = app.writePicture("sprite.png", 3, 1, [](int x, int) { return x == 0; });
    app.open();
    app.drop({png});
    SessionFixture::settle();
    Click(app, {2, 0});
    app.prompts.replaceAnswers = {false};
    // A refused save leaves the edit marked as unsaved.
    app.session->save();  // declined: the file stays as it was
    QCOMPARE(app.prompts.replacesAsked, QStringList{png});
    QVERIFY(app.session->hasUnsavedEdits());
    QCOMPARE(QImage(png).pixelColor(2, 0), QColor(Qt::white));
    // The refusal was not remembered, so this save asks a second time; with no answer scripted the
    // prompt agrees.
    app.session->save();
    QVERIFY(!app.session->hasUnsavedEdits());
    QCOMPARE(QImage(png).pixelColor(2, 0), QColor(Qt::black));
    Click(app, {1, 0});
    app.session->save();  // asked once for this file
    // Still 2: the agreement given for the previous save covers this one.
    QCOMPARE(app.prompts.replacesAsked.size(), 2);
    QCOMPARE(QImage(png).pixelColor(1, 0), QColor(Qt::black));
    QVERIFY(app.prompts.saveAnswers.isEmpty());

    // A bitmap that came from no PNG file is saved as a bitmap, as before.
    Blank(app, 2, 2);
    Click(app, {0, 0});
    // The new bitmap no longer belongs to sprite.png, so the save needs a file name.
    app.prompts.saveAnswers = {app.path("out.bmp")};
    app.session->save();
    // "BM" is the signature at the start of a BMP file.
    QVERIFY(app.readFile("out.bmp").startsWith("BM"));
    QCOMPARE(app.prompts.replacesAsked.size(), 2);
}

// As the class is defined in this .cpp, its .moc file has to be included below it.
QTEST_MAIN(TestSessionEditing)
#include "test_session_editing.moc"
