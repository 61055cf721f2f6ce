// The action table behind the menu bar: every command has a caption, keeps
// the keys the window had, runs its session command, and the buttons run
// the same actions.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <map>

#include "AppFixture.h"
#include "BitmapRows.h"
#include "app/ActionTable.h"

using namespace dw;
using namespace dw::test;

namespace {

// True where x and y add up to an even number: (0, 0) is set, (1, 0) is not.
bool Checker(int x, int y) { return (x + y) % 2 == 0; }

// What a command must have done, seen from outside: set up before, checked after.
struct Effect {
    // Runs on the window that already shows the sprite, just before the action: it scripts the
    // prompts' answers, fills the clipboard or moves the state away from what the action must
    // bring about.
    std::function<void(AppFixture&)> before;
    // Runs after the queued work is done; a false result fails the action's test.
    std::function<bool(AppFixture&)> after;
};

// The keys are the names in the action table, which is how everyActionRunsItsCommand() finds the
// entry for its row. The small factories at the top build the checks that many actions share. The
// lambdas they return are called long after the factory has returned, so they capture their
// arguments by value; a reference would dangle. Actions that come in families (zoom factors, image
// operations, tools) are added by loops after the initial list.
std::map<QString, Effect> Effects() {
    const auto nothing = [](AppFixture&) {};
    // Compares the state and the label, so a zoom that changes one without the other fails.
    const auto zoomIs = [](int factor) {
        return [factor](AppFixture& app) {
            return app.window->state().zoomFactor == factor &&
                   app.window->ZoomLabel->text() == QStringLiteral("zoom x%1").arg(factor);
        };
    };
    // For commands that ask for a path: the save dialog is scripted to answer with `name` in the
    // fixture's folder, and the file found there afterwards must contain `part`.
    const auto saves = [](const char* name, const char* part) {
        return Effect{[name](AppFixture& app) { app.prompts->saveAnswers << app.path(name); },
                      [name, part](AppFixture& app) { return app.readFile(name).contains(part); }};
    };
    // Looks at the first image slot only, which is enough because the test opens a single sprite.
    const auto framesAre = [](std::size_t count) {
        return [count](AppFixture& app) { return app.window->state().imageSlots.front().frames().size() == count; };
    };
    const auto currentIs = [](std::size_t frame) {
        return [frame](AppFixture& app) { return app.window->state().currentFrame == frame; };
    };
    // Two frames, the second current.
    const auto duplicate = [](AppFixture& app) { app.window->action("duplicateFrame")->trigger(); };
    std::map<QString, Effect> effects{
        {"open",
         {[](AppFixture& app) { app.prompts->openAnswers << app.writePicture("other.png", 3, 3, Checker); },
          [](AppFixture& app) { return app.window->codeText().contains("other[]"); }}},
        {"pastePicture",
         {[](AppFixture&) {
              // A picture from the clipboard brings no file name, so the file list must end up
              // holding the stand-by name "Bmp".
              QImage picture(2, 2, QImage::Format_RGB32);
              picture.fill(Qt::black);
              QGuiApplication::clipboard()->setImage(picture);
          },
          [](AppFixture& app) { return app.window->state().fileList == "Bmp\r"; }}},
        {"saveBitmap", saves("out.bmp", "BM")},
        // The picture opened came from a PNG file: it goes back there, after asking.
        {"save",
         {nothing,
          [](AppFixture& app) {
              // Saving over the opened file must ask exactly once; the status line then tells that
              // the write went through.
              return app.prompts->replacesAsked.size() == 1 &&
                     app.window->StatusLabel->text().startsWith(QStringLiteral("Saved as "));
          }}},
        {"saveHeader", saves("out.h", "#pragma once")},
        {"savePicture", saves("out.png", "PNG")},
        {"saveXbm", saves("out.xbm", "#define")},
        {"exportFx",
         {[](AppFixture& app) { app.prompts->saveAnswers << app.path("."); },
          [](AppFixture& app) { return app.readFile("fxdata.h").contains("constexpr uint24_t FX_DATA_BYTES"); }}},
        {"quit", {nothing, [](AppFixture& app) { return !app.window->isVisible(); }}},
        // With the code box's focus its text; the bitmap's steps in the editor's tests.
        {"undo",
         {[](AppFixture& app) {
              // Undo goes by the focus, so the code box must hold it before the action runs;
              // otherwise the step undone would not be the typed text.
              app.focusCode();
              app.window->CodeBox->insertPlainText("typed");
          },
          [](AppFixture& app) { return !app.window->CodeBox->toPlainText().contains("typed"); }}},
        {"redo",
         {[](AppFixture& app) {
              // Types and takes it back, which leaves one step for the action to redo.
              app.focusCode();
              app.window->CodeBox->insertPlainText("typed");
              app.window->CodeBox->undo();
          },
          [](AppFixture& app) { return app.window->CodeBox->toPlainText().contains("typed"); }}},
        {"paste",
         {[](AppFixture&) { QGuiApplication::clipboard()->setText("pasted"); },
          [](AppFixture& app) { return app.window->CodeBox->toPlainText().contains("pasted"); }}},
        {"copyCode",
         {[](AppFixture&) { QGuiApplication::clipboard()->clear(); },
          [](AppFixture& app) { return QGuiApplication::clipboard()->text() == app.window->codeText(); }}},
        {"copyBitmap",
         {[](AppFixture&) { QGuiApplication::clipboard()->clear(); },
          [](AppFixture&) { return QGuiApplication::clipboard()->image().size() == QSize(4, 4); }}},
        {"selectAllCode",
         {nothing,
          [](AppFixture& app) {
              // Only the lengths are compared: selectedText() gives line breaks as U+2029 where
              // toPlainText() gives '\n', so the strings themselves would differ for code of
              // several lines.
              return app.window->CodeBox->textCursor().selectedText().size() ==
                     app.window->CodeBox->toPlainText().size();
          }}},
        {"parse",
         {[](AppFixture& app) {
              // Two lines of two binary bytes without a size in front: 2 x 8 = 16 pixels across
              // and 2 rows, 4 bytes in all.
              app.window->CodeBox->setPlainText(
                  "const char x[] = {\n  B10100000,B11000000,\n  B01000000,B00000001\n};");
          },
          [](AppFixture& app) { return app.window->StatusLabel->text() == "16x2 pixels, 4 bytes"; }}},
        {"guessLayout",
         {[](AppFixture& app) {
              // The values carry no size, so the layout is open to guessing; the scripted prompts
              // count the gallery shown instead of opening one.
              app.window->CodeBox->setPlainText(
                  "const char x[] = {\n  B10100000,B11000000,\n  B01000000,B00000001\n};");
          },
          [](AppFixture& app) { return app.prompts->galleriesShown.size() == 1; }}},
        {"savePrefs", {nothing, [](AppFixture& app) { return QFile::exists(app.preferencesPath()); }}},
        {"loadPrefs",
         {[](AppFixture& app) {
              // Saves while the box is still checked and only then unchecks it, so the check mark
              // can come back from the file alone.
              app.window->action("savePrefs")->trigger();
              app.window->WrapCheck->setChecked(false);
          },
          [](AppFixture& app) { return app.window->WrapCheck->isChecked(); }}},
        {"zoomIn", {nothing, zoomIs(3)}},
        {"zoomOut", {nothing, zoomIs(1)}},
        {"screenOutlines", {nothing, [](AppFixture& app) { return app.window->state().showFrames == 0; }}},
        {"keyboardShortcuts", {nothing, [](AppFixture& app) { return app.prompts->shortcutsShown == 1; }}},
        {"about", {nothing, [](AppFixture& app) { return app.prompts->aboutShown == 1; }}},
        // Named by its frame size, so that it loads back as the same frames.
        {"savePicture",
         {[](AppFixture& app) { app.prompts->saveAnswers << app.path("out.png"); },
          [](AppFixture& app) { return app.readFile("out_4x4.png").startsWith("\x89PNG"); }}},
        {"addFrame", {nothing, framesAre(2)}},
        // The strip stands under the canvas while there are frames to choose from.
        {"frameStrip",
         {[duplicate](AppFixture& app) {
              // The action is a toggle and the strip shows by itself once there are two frames. It
              // is therefore switched off first, and the action under test must bring it back.
              duplicate(app);
              app.window->action("frameStrip")->trigger();  // off
              QVERIFY(!app.window->findChild<QWidget*>(QStringLiteral("FrameStrip"))->isVisible());
          },
          [](AppFixture& app) {
              // The widget is looked up again by its object name, "FrameStrip" with a capital,
              // while the action is "frameStrip".
              const auto* strip = app.window->findChild<QWidget*>(QStringLiteral("FrameStrip"));
              return app.window->state().frameStripShown && strip->isVisible();
          }}},
        {"onionSkin", {nothing, [](AppFixture& app) { return app.window->state().onionSkin; }}},
        {"duplicateFrame", {nothing, framesAre(2)}},
        {"deleteFrame", {duplicate, framesAre(1)}},
        {"previousFrame", {duplicate, currentIs(0)}},
        {"nextFrame", {duplicate, currentIs(0)}},  // round to the first
        {"moveFrameLeft", {duplicate, currentIs(0)}},
        {"moveFrameRight",
         {[duplicate](AppFixture& app) {
              // The copy is current at index 1, the last place, so the test steps back to 0 first;
              // moving right then has room and ends at 1.
              duplicate(app);
              app.window->action("previousFrame")->trigger();
          },
          currentIs(1)}},
        // The rate field under the canvas sets the one rate.
        {"play",
         {[](AppFixture& app) {
              // Sets a rate and turns the frames' own delays off before playing, so that the check
              // can tell that the player took both from the controls.
              app.window->findChild<QSpinBox*>(QStringLiteral("FramesPerSecond"))->setValue(4);
              app.window->findChild<QCheckBox*>(QStringLiteral("OwnDelays"))->setChecked(false);
          },
          [](AppFixture& app) {
              const auto* preview = app.window->findChild<QWidget*>(QStringLiteral("FramePreview"));
              const FramePlayer& player = app.window->state().player;
              return player.playing() && player.framesPerSecond == 4 && !player.ownDelays && preview != nullptr &&
                     preview->isVisible();
          }}},
    };
    // Adds "zoom1" to "zoom8", each expected to set the factor in its name.
    for (int factor = 1; factor <= 8; ++factor)
        effects[QStringLiteral("zoom%1").arg(factor)] = {nothing, zoomIs(factor)};

    // The Image menu on a 3x2 bitmap with its top-left pixel set.
    const auto drawn = [](AppFixture& app) {
        // Press and release at the same pixel leave a single dot, so the operations below start
        // from the rows "100", "000". One dot off the centre makes each flip and turn tell its
        // direction.
        Session& session = app.window->session();
        session.newBitmap({3, 2});
        session.pointerPressed({0, 0}, PointerButton::Left);
        session.pointerReleased({0, 0});
    };
    // Compares the whole bitmap as rows of text, so a wrong width or height fails as well as a
    // wrong pixel.
    const auto becomes = [](QStringList rows) {
        return [rows](AppFixture& app) { return Rows(app.window->state().imageSlots.front().image()) == rows; };
    };
    // Traced from "100", "000": a quarter turn swaps the sides to 2x3, and rotate90 is clockwise,
    // taking the top-left dot to the top right, while rotate270 takes it to the bottom left.
    // Shifts wrap round: shiftLeft moves the dot from column 0 to column 2, and with only two rows
    // shiftUp and shiftDown both land it in row 1.
    const std::pair<const char*, QStringList> operations[] = {
        {"flipHorizontally", {"001", "000"}}, {"flipVertically", {"000", "100"}}, {"rotate90", {"01", "00", "00"}},
        {"rotate180", {"000", "001"}},        {"rotate270", {"00", "00", "10"}},  {"invert", {"011", "111"}},
        {"shiftLeft", {"001", "000"}},        {"shiftRight", {"010", "000"}},     {"shiftUp", {"000", "100"}},
        {"shiftDown", {"000", "100"}},        {"clear", {"000", "000"}},
    };
    for (const auto& [name, rows] : operations) effects[QLatin1String(name)] = {drawn, becomes(rows)};
    // From 3x2 to 4x1, anchored right and top: the new column is added on the left and the lower
    // row is dropped, so the dot moves from column 0 to column 1, giving "0100".
    effects["resizeCanvas"] = {[drawn](AppFixture& app) {
                                   drawn(app);
                                   app.prompts->canvasSizeAnswers.push_back(std::pair{
                                       PictureSize{4, 1}, ResizeAnchor{HorizontalAnchor::Right, VerticalAnchor::Top}});
                               },
                               becomes({"0100"})};
    // The Select tool is chosen after drawing, since a press with it marks an area. The marked
    // area includes both end pixels: from (0, 0) to (1, 0) is 2x1, which leaves "10".
    effects["crop"] = {[drawn](AppFixture& app) {
                           drawn(app);
                           app.window->session().chooseTool(Tool::Select);
                           app.window->session().pointerPressed({0, 0}, PointerButton::Left);
                           app.window->session().pointerReleased({1, 0});
                       },
                       becomes({"10"})};
    // Marking from (0, 0) to (1, 1) covers 2x2 pixels, smaller than the 3x2 bitmap, so the size on
    // the clipboard shows that the selection was copied and not the whole.
    effects["copySelection"] = {[drawn](AppFixture& app) {
                                    drawn(app);
                                    app.window->session().chooseTool(Tool::Select);
                                    app.window->session().pointerPressed({0, 0}, PointerButton::Left);
                                    app.window->session().pointerReleased({1, 1});
                                },
                                [](AppFixture&) {
                                    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
                                    return data->hasFormat("image/bmp") &&
                                           QGuiApplication::clipboard()->image().size() == QSize(2, 2);
                                }};
    effects["newBitmap"] = {[](AppFixture& app) {
                                app.prompts->sizeAnswers.push_back(PictureSize{5, 1});
                            },
                            becomes({"00000"})};
    // Grid and transparent ink are toggles triggered once from a new window, so both checks count
    // on them starting off.
    effects["grid"] = {nothing, [](AppFixture& app) { return app.window->session().gridShown(); }};
    effects["transparentInk"] = {nothing, [](AppFixture& app) { return app.window->session().transparentInk(); }};
    const std::pair<const char*, Tool> tools[] = {{"pencil", Tool::Pencil},
                                                  {"line", Tool::Line},
                                                  {"rectangle", Tool::Rectangle},
                                                  {"fill", Tool::Fill},
                                                  {"select", Tool::Select}};
    for (const auto& [name, tool] : tools)
        effects[QLatin1String(name)] = {
            [tool](AppFixture& app) {
                // Starts from another tool than the one tested, so that the action has a change to
                // make: Pencil is reached from Fill, the others from Pencil.
                app.window->session().chooseTool(tool == Tool::Pencil ? Tool::Fill : Tool::Pencil);
            },
            [tool](AppFixture& app) { return app.window->session().tool() == tool; }};
    return effects;
}

}  // namespace

// Each test opens a window of its own, so settings and bitmaps do not carry over. The system
// clipboard is shared between the runs, which is why the copy entries in Effects() clear it first.
class TestActions : public QObject {
    Q_OBJECT
private slots:
    void everyActionRunsItsCommand_data();
    void everyActionRunsItsCommand();
    void keysTheWindowHad_data();
    void keysTheWindowHad();
    void menusHoldEveryRowInOrder();
    void buttonsRunTheSameActions();
    void bitmapCommandsApplyToOneBitmap();
};

void TestActions::everyActionRunsItsCommand_data() {
    QTest::addColumn<QString>("name");
    // One run for each row of the action table, named after it, so a failure names the action and
    // a row added to the table is tested without a change here.
    for (const ActionRow& row : ActionRows()) QTest::newRow(row.name) << QString::fromLatin1(row.name);
}

// Each from a window showing one 4x4 sprite, its code written.
void TestActions::everyActionRunsItsCommand() {
    QFETCH(QString, name);
    const std::map<QString, Effect> effects = Effects();
    // Kept in a local because `effect` points into it until the end of the test.
    const auto effect = effects.find(name);
    QVERIFY2(effect != effects.end(), "a new action needs its effect here");
    // The name was taken from ActionRows() by the data function, so the lookup finds its row and
    // can be dereferenced.
    const ActionRow& row = *FindActionRow(name.toLatin1().constData());
    QVERIFY(!PlainCaption(row).isEmpty());
    QVERIFY(row.run);

    AppFixture app;
    // The sprite's conversion is queued, not done inside open(); without settling, the action
    // would run before there is a bitmap and code to work on.
    MainWindow& window = app.open(Entries({app.writePicture("sprite.png", 4, 4, Checker)}));
    AppFixture::settle();
    effect->second.before(app);
    window.action(row.name)->trigger();
    // Runs what the preparation and the action both posted, before the effect is looked at.
    AppFixture::settle();
    QVERIFY(effect->second.after(app));
    // A command that reaches its effect but also shows a message box still fails.
    QVERIFY(app.prompts->errors.isEmpty());
}

// Each row pairs an action's name with its key. The first three keys are spelled out here; the
// last two go through the named constants.
void TestActions::keysTheWindowHad_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("open") << "open" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("paste") << "paste" << QKeySequence(Qt::CTRL | Qt::Key_V);
    QTest::newRow("select all") << "selectAllCode" << QKeySequence(Qt::CTRL | Qt::Key_A);
    QTest::newRow("save") << "save" << QKeySequence(kSaveBitmapKey);
    QTest::newRow("copy bitmap") << "copyBitmap" << QKeySequence(kCopyBitmapKey);
}

void TestActions::keysTheWindowHad() {
    QFETCH(QString, name);
    QFETCH(QKeySequence, key);
    AppFixture app;
    MainWindow& window = app.open();
    // Reads the shortcut from the action and presses nothing, so no focus or active window is
    // needed.
    QCOMPARE(window.action(name.toLatin1().constData())->shortcut(), key);
}

void TestActions::menusHoldEveryRowInOrder() {
    AppFixture app;
    MainWindow& window = app.open();
    const QList<QAction*> menus = window.MenuBar->actions();
    QStringList titles;
    for (const QAction* menu : menus) titles << menu->text();
    // '&' marks the letter that opens a menu with Alt, so it belongs to the text compared:
    // "Ima&ge" opens with G.
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "Ima&ge", "Tools", "&Help"}));
    QStringList expected, shown;
    // The caption of the menu goes in front of each item, so an item that lands in the wrong menu
    // shows up in the comparison even if the order is right.
    for (const ActionRow& row : ActionRows())
        expected << MenuCaption(row.menu) + " > " + QString::fromUtf8(row.caption);
    // Separators and submenus such as Open Recent are not rows of the table and are left out; what
    // remains must match it one for one.
    for (const QAction* menu : menus)
        for (const QAction* item : menu->menu()->actions())
            if (!item->isSeparator() && !item->menu()) shown << menu->text() + " > " + item->text();
    QCOMPARE(shown, expected);
    // Open Recent follows Open, greyed while no picture was opened.
    const QList<QAction*> file = menus[0]->menu()->actions();
    QCOMPARE(file[1]->menu(), window.RecentMenu);
    QVERIFY(!window.RecentMenu->isEnabled());
}

void TestActions::buttonsRunTheSameActions() {
    AppFixture app;
    MainWindow& window = app.open();
    // No picture is opened here: the test asks only whether the button reaches the action, not
    // what the command then does. Prompts without a scripted answer count as cancelled, so no
    // dialog waits for a user.
    const std::pair<QPushButton*, const char*> buttons[] = {
        {window.LoadButton, "open"},           {window.PasteButton, "paste"},
        {window.CopyCodeButton, "copyCode"},   {window.SaveHeaderButton, "saveHeader"},
        {window.ParseButton, "parse"},         {window.GuessButton, "guessLayout"},
        {window.SavePrefsButton, "savePrefs"}, {window.LoadPrefsButton, "loadPrefs"},
        {window.SaveXbmButton, "saveXbm"}};
    for (const auto& [button, name] : buttons) {
        // A new spy for each button counts from zero. Exactly one signal is wanted: none means the
        // button is not tied to the action, two that it is tied twice.
        QSignalSpy triggered(window.action(name), &QAction::triggered);
        button->click();
        AppFixture::settle();
        QVERIFY2(triggered.count() == 1, name);
    }
}

// The bitmap's commands stand greyed while no single bitmap is shown, and
// their keys do nothing then.
void TestActions::bitmapCommandsApplyToOneBitmap() {
    AppFixture app;
    MainWindow& window = app.open();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (const char* name : {"saveBitmap", "copyBitmap", "saveXbm"}) QVERIFY2(!window.action(name)->isEnabled(), name);
    // The actions are enabled once the queued conversion has given the window its bitmap, hence
    // the settling before each look.
    window.dropFiles({app.writePicture("a.png", 2, 2, Checker)});
    AppFixture::settle();
    for (const char* name : {"saveBitmap", "copyBitmap", "saveXbm"}) QVERIFY2(window.action(name)->isEnabled(), name);
    QVERIFY(window.action("screenOutlines")->isEnabled());
    // Two files in one drop make a batch, which has no single bitmap to save or copy. The screen
    // outlines, available for one picture, are greyed too.
    window.dropFiles({app.writePicture("b.png", 2, 2, Checker), app.writePicture("c.png", 2, 2, Checker)});
    AppFixture::settle();
    for (const char* name : {"saveBitmap", "copyBitmap", "saveXbm", "screenOutlines"})
        QVERIFY2(!window.action(name)->isEnabled(), name);
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included below it;
// without that the build fails at linking.
QTEST_MAIN(TestActions)
#include "test_actions.moc"
