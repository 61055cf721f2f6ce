// The frames of the entry shown: choosing and editing them, each edit a step
// of the history with its current frame, the tools on the current frame of a
// sheet, and the play preview's timing on a fake clock (each frame's delay,
// or one rate, looping, running on while the frames are edited and undone);
// "Save picture...".
#include <QImageReader>
#include <QTest>
#include <functional>

#include "session/SessionFixture.h"

using dw::Bitmap;
using dw::Frame;
using dw::PictureEntry;
using dw::test::SessionFixture;

namespace {

// A 4 x 2 frame with pixel (f, 0) set, so that each frame is told apart.
Frame Numbered(int f, int delayMs = 0) {
    Bitmap image(4, 2);
    image.setPixel(f % 4, 0);
    if (f >= 4) image.setPixel(f % 4, 1);
    return Frame{image, std::nullopt, delayMs};
}

// Which Numbered frames the entry shown holds, in order (-1 for another).
QList<int> Numbers(const SessionFixture& app) {
    QList<int> numbers;
    for (const Frame& frame : app.session->state().imageSlots.front().frames()) {
        int number = -1;
        for (int f = 0; f < 8; ++f)
            if (frame.image == Numbered(f).image) number = f;
        numbers << number;
    }
    return numbers;
}

void Show(SessionFixture& app, std::vector<Frame> frames) {
    app.state().fileList = "walk.png\r";
    app.state().editor.shownFileList = app.state().fileList;
    app.state().imageSlots = {PictureEntry::of(std::move(frames))};
    app.session->drawCanvas();
    app.session->generateCode();
}

// The surface pixel at the middle of bitmap pixel (x, y) of the drawing.
QPoint SurfaceAt(SessionFixture& app, int x, int y) {
    const int z = app.state().zoomFactor;
    return {z * (x + 1) + z / 2, z * (y + 1) + z / 2};
}

void ClickCanvas(SessionFixture& app, int x, int y, dw::PointerButton button) {
    app.session->canvasPressed(SurfaceAt(app, x, y), button, false);
    app.session->canvasReleased(SurfaceAt(app, x, y), false);
}

}  // namespace

class TestSessionFrames : public QObject {
    Q_OBJECT

private slots:
    void framesAreChosenAndEdited() {
        SessionFixture app;
        app.open();
        app.chooseFormat(static_cast<int>(dw::OutputFormat::Adafruit));
        Show(app, {Numbered(0), Numbered(1), Numbered(2)});
        dw::Session& session = *app.session;
        QCOMPARE(session.currentFrame(), std::size_t{0});
        session.stepFrame(-1);  // Page Up wraps round
        QCOMPARE(session.currentFrame(), std::size_t{2});
        session.stepFrame(2);
        QCOMPARE(session.currentFrame(), std::size_t{1});
        session.chooseFrame(9);  // past the end: the last
        QCOMPARE(session.currentFrame(), std::size_t{2});

        session.chooseFrame(1);
        session.duplicateFrame();
        QCOMPARE(Numbers(app), (QList<int>{0, 1, 1, 2}));
        QCOMPARE(session.currentFrame(), std::size_t{2});
        session.addFrame();  // blank, after the current one
        QCOMPARE(Numbers(app), (QList<int>{0, 1, 1, -1, 2}));
        QCOMPARE(app.state().imageSlots.front().frames()[3].image, Bitmap(4, 2));
        QCOMPARE(session.currentFrame(), std::size_t{3});
        session.moveFrame(-9);  // to the front, no further
        QCOMPARE(Numbers(app), (QList<int>{-1, 0, 1, 1, 2}));
        QCOMPARE(session.currentFrame(), std::size_t{0});
        session.moveFrame(1);
        QCOMPARE(Numbers(app), (QList<int>{0, -1, 1, 1, 2}));
        session.deleteFrame();
        QCOMPARE(Numbers(app), (QList<int>{0, 1, 1, 2}));
        QCOMPARE(session.currentFrame(), std::size_t{1});
        // The code follows every edit.
        QVERIFY(app.view.codeText().contains("// frame 3"));
        QVERIFY(!app.view.codeText().contains("// frame 4"));

        // The last frame stays.
        Show(app, {Numbered(5)});
        session.deleteFrame();
        QCOMPARE(Numbers(app), (QList<int>{5}));
    }

    void frameEditsAreStepsWithTheirCurrentFrame() {
        struct Case {
            const char* name;
            std::function<void(dw::Session&)> edit;
            QList<int> after;
            std::size_t current;
        };
        const Case cases[] = {
            {"Add frame", [](dw::Session& s) { s.addFrame(); }, {0, 1, -1, 2}, 2},
            {"Duplicate frame", [](dw::Session& s) { s.duplicateFrame(); }, {0, 1, 1, 2}, 2},
            {"Delete frame", [](dw::Session& s) { s.deleteFrame(); }, {0, 2}, 1},
            {"Move frame", [](dw::Session& s) { s.moveFrame(1); }, {0, 2, 1}, 2},
        };
        for (const Case& c : cases) {
            SessionFixture app;
            app.open();
            app.chooseFormat(static_cast<int>(dw::OutputFormat::Adafruit));
            Show(app, {Numbered(0), Numbered(1), Numbered(2)});
            dw::Session& session = *app.session;
            session.chooseFrame(1);
            c.edit(session);
            QCOMPARE(Numbers(app), c.after);
            QCOMPARE(session.currentFrame(), c.current);
            QCOMPARE(session.undoName(), std::string(c.name));
            QVERIFY(session.hasUnsavedEdits());
            const QString code = app.view.codeText();

            session.undo();
            QCOMPARE(Numbers(app), (QList<int>{0, 1, 2}));
            QCOMPARE(session.currentFrame(), std::size_t{1});
            QCOMPARE(session.redoName(), std::string(c.name));
            QVERIFY(!session.hasUnsavedEdits());
            QVERIFY(app.view.codeText() != code);

            session.redo();
            QCOMPARE(Numbers(app), c.after);
            QCOMPARE(session.currentFrame(), c.current);
            QCOMPARE(app.view.codeText(), code);
        }
    }

    void toolsActOnTheCurrentFrameOfASheet() {
        SessionFixture app;
        app.open();
        app.chooseFormat(static_cast<int>(dw::OutputFormat::Arduboy2));
        // Three 4 x 2 frames in one sheet, frame f with pixel (f, 0) set.
        app.drop({app.writePicture("walk_4x2.png", 12, 2, [](int x, int y) { return y == 0 && x % 4 == x / 4; })});
        SessionFixture::settle();
        dw::Session& session = *app.session;
        const PictureEntry loaded = app.state().imageSlots.front();
        QCOMPARE(Numbers(app), (QList<int>{0, 1, 2}));
        QCOMPARE(session.currentFrame(), std::size_t{0});

        // A click on the third cell chooses that frame, and paints there only
        // (the right button sets pixels in this light format).
        ClickCanvas(app, 9, 1, dw::PointerButton::Right);
        QCOMPARE(session.currentFrame(), std::size_t{2});
        QCOMPARE(app.state().imageSlots.front().pictures().size(), std::size_t{1});  // still one sheet
        const std::vector<Frame>& drawn = app.state().imageSlots.front().frames();
        QCOMPARE(drawn[0], loaded.frames()[0]);
        QCOMPARE(drawn[1], loaded.frames()[1]);
        Bitmap expected = Numbered(2).image;
        expected.setPixel(1, 1);
        QCOMPARE(drawn[2].image, expected);
        QCOMPARE(session.undoName(), std::string("Pencil"));

        // Over another cell the status line says the pixel there.
        session.canvasMoved(SurfaceAt(app, 2, 1), false);
        QVERIFY(app.view.status().endsWith("(2, 1)"));
        session.canvasMoved(SurfaceAt(app, 9, 0), false);
        QVERIFY(app.view.status().endsWith("(1, 0)"));

        // Undone on another frame: the pixels come back, and the frame they were on.
        session.chooseFrame(0);
        session.undo();
        QCOMPARE(app.state().imageSlots.front(), loaded);
        QCOMPARE(session.currentFrame(), std::size_t{2});
        QVERIFY(!session.hasUnsavedEdits());
        session.chooseFrame(1);
        session.redo();  // redone, on the frame it left
        QCOMPARE(session.currentFrame(), std::size_t{2});
        QCOMPARE(app.state().imageSlots.front().frames()[2].image, expected);

        // A stroke stays on its frame: the frames wait until it ends.
        session.pointerPressed({3, 1}, dw::PointerButton::Right);
        session.stepFrame(1);
        session.addFrame();
        session.pointerReleased({3, 1});
        QCOMPARE(session.currentFrame(), std::size_t{2});
        QCOMPARE(app.state().imageSlots.front().frames().size(), std::size_t{3});
        expected.setPixel(3, 1);
        QCOMPARE(app.state().imageSlots.front().frames()[2].image, expected);
        session.undo();
        expected.clearPixel(3, 1);

        // A turn would change the cell's size: refused, with the reason.
        session.applyOperation(dw::Operation::Turn90);
        QCOMPARE(app.view.status(), QString("Cannot rotate 90\u00b0: a frame of the sheet keeps its size (4x2)"));
        QCOMPARE(app.state().imageSlots.front().frames()[2].image, expected);

        // A selection lifted on one frame is put down there when another is chosen.
        session.chooseTool(dw::Tool::Select);
        session.pointerPressed({0, 0}, dw::PointerButton::Left);
        session.pointerReleased({3, 1});
        session.moveSelection(1, 0);
        session.chooseFrame(1);
        QCOMPARE(app.state().imageSlots.front().frames()[1], loaded.frames()[1]);
        QCOMPARE(app.state().imageSlots.front().frames()[2].image.pixel(3, 0), true);  // (2, 0) moved right
        QCOMPARE(session.undoName(), std::string("Move selection"));

        // A frame edit on the sheet, undone, gives back the sheet cut as it was.
        const PictureEntry edited = app.state().imageSlots.front();
        session.deleteFrame();
        QCOMPARE(app.state().imageSlots.front().frames().size(), std::size_t{2});
        session.undo();
        QCOMPARE(app.state().imageSlots.front(), edited);
        QCOMPARE(session.currentFrame(), std::size_t{1});
    }

    void playFollowsTheDelaysOnAFakeClock() {
        SessionFixture app;
        app.open();
        Show(app, {Numbered(0, 100), Numbered(1, 250), Numbered(2, 70)});
        dw::Session& session = *app.session;
        auto shown = [&app] {
            return app.view.playedFrames.empty() ? -1 : static_cast<int>(app.view.playedFrames.back());
        };

        session.togglePlay(1000);
        QCOMPARE(shown(), 0);
        struct Tick {
            std::int64_t at;
            int frame;
        };
        // Each frame for its own delay, then round again; a long pause is one step.
        for (const Tick& tick : {Tick{1099, 0}, Tick{1100, 1}, Tick{1349, 1}, Tick{1350, 2}, Tick{1420, 0},
                                 Tick{1420 + 420 * 1000 + 100, 1}}) {
            session.playbackTick(tick.at);
            QCOMPARE(shown(), tick.frame);
        }
        // Only the changes are shown.
        QCOMPARE(app.view.playedFrames, (std::vector<std::size_t>{0, 1, 2, 0, 1}));

        // Play runs on while the frames are edited.
        session.chooseFrame(0);
        session.duplicateFrame();
        const std::int64_t now = 1420 + 420 * 1000 + 100;
        session.playbackTick(now + 250);  // frame 1 is now the copy of 0, for 100 ms
        QCOMPARE(shown(), 2);
        // ... and while they are drawn on and the edits undone.
        app.session->pointerPressed({0, 1}, dw::PointerButton::Right);
        app.session->pointerReleased({3, 1});
        session.undo();
        session.undo();
        QCOMPARE(Numbers(app), (QList<int>{0, 1, 2}));
        session.playbackTick(now + 600);
        QVERIFY(app.state().player.playing());
        QVERIFY(shown() >= 0 && shown() < 3);

        // One rate for all: 8 frames a second is 125 ms each.
        Show(app, {Numbered(0, 100), Numbered(1, 250)});
        session.togglePlay(0);  // stop
        app.view.playedFrames.clear();
        session.setPlaybackRate(8, false);
        session.togglePlay(5000);
        session.playbackTick(5124);
        QCOMPARE(shown(), 0);
        session.playbackTick(5125);
        QCOMPARE(shown(), 1);
        session.playbackTick(5250);
        QCOMPARE(shown(), 0);
        // Stopped, the clock moves nothing.
        session.togglePlay(5300);
        session.playbackTick(9000);
        QCOMPARE(app.view.playedFrames, (std::vector<std::size_t>{0, 1, 0}));
    }

    void savePictureWritesASheetOrAnAnimation() {
        SessionFixture app;
        app.open();
        Show(app, {Numbered(0, 100), Numbered(6, 250)});
        app.prompts.saveAnswers = {app.path("walk.png"), app.path("walk.gif")};
        app.session->savePicture();
        // Named by its frame size, so that it loads back as the same frames.
        const QImage sheet(app.path("walk_4x2.png"));
        QCOMPARE(sheet.size(), QSize(8, 2));
        QCOMPARE(qGray(sheet.pixel(0, 0)), 0);  // frame 0's pixel (0, 0), black
        QCOMPARE(qGray(sheet.pixel(6, 1)), 0);  // frame 1's pixel (2, 1)
        QCOMPARE(qGray(sheet.pixel(1, 0)), 255);
        app.session->savePicture();
        QImageReader gif(app.path("walk.gif"));
        QCOMPARE(gif.imageCount(), 2);
        QVERIFY(!gif.read().isNull());
        QCOMPARE(gif.nextImageDelay(), 100);
        QVERIFY(!gif.read().isNull());
        QCOMPARE(gif.nextImageDelay(), 250);
    }
};

QTEST_MAIN(TestSessionFrames)
#include "test_session_frames.moc"
