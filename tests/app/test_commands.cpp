// The code box commands, the canvas menu and the preference buttons, as a
// user drives them.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "AppFixture.h"
#include "WholeFiles.h"
#include "app/ArrayMenuButton.h"
#include "app/ControlIds.h"
#include "bitmap/FileList.h"
#include "codec/Record.h"
#include "ui/SurfaceView.h"

using namespace dw;
using namespace dw::test;

namespace {
// True where x and y add up to an even number, so the corner (0, 0) is set.
bool Checker(int x, int y) { return (x + y) % 2 == 0; }

// contextMenuAt() is given screen positions, so a point 20 pixels inside the canvas is mapped to
// the screen.
QPoint OnCanvas(MainWindow& window) { return window.Canvas->mapToGlobal(QPoint(20, 20)); }

}  // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void parsedCodeBecomesTheBitmap();
    void parseErrorSelectsTheFaultyValue();
    void arrayListPicksTheArrayRead();
    void canvasMenuOnlyForOneBitmapOnTheCanvas();
    void preferencesRoundTrip();
    void preferencesLoadedAtStartUp();
    void controlsGiveBackTheOptionsTheyShow();
};

void TestCommands::parsedCodeBecomesTheBitmap() {
    AppFixture app;
    MainWindow& window = app.open();
    // Two lines of two values and no size in front: the line breaks give the shape, 16 pixels by 2
    // rows.
    QGuiApplication::clipboard()->setText("const char x[] = {\n  B10100000,B11000000,\n  B01000000,B00000001\n};");
    window.CodeBox->clear();
    window.command(ids::PasteButton);
    QTest::mouseClick(window.ParseButton, Qt::LeftButton);
    QCOMPARE(window.StatusLabel->text(), QString("16x2 pixels, 4 bytes"));
    // The options follow the code read: B prefixes choose Bin, the absent size unchecks the size
    // box, and the broken lines check wrapping.
    QVERIFY(window.BinOption->isChecked());
    QVERIFY(!window.SizeCheck->isChecked());
    QVERIFY(window.WrapCheck->isChecked());
    QCOMPARE(window.state().fileList, std::string("Bmp\r"));
    // The record is width 16 (0x10), height 2, then the rows: B10100000 is 0xA0, B11000000 is
    // 0xC0, B01000000 is 0x40, B00000001 is 0x01.
    QCOMPARE(dw::RecordOf(window.state().imageSlots[0].image()), std::string("\x10\x02\xA0\xC0\x40\x01", 6));
    // The parsed picture is on the canvas at zoom 2: pixel (1, 1) is black, (2, 1) white.
    const QImage& canvas = window.Canvas->surface().image();
    // At zoom 2 canvas pixel (2, 2) is the corner of bitmap pixel (1, 1), and (4, 2) that of (2,
    // 1). Row 1 starts 010, so the first is black and the second white.
    QCOMPARE(QColor(canvas.pixel(2, 2)), QColor(Qt::black));
    QCOMPARE(QColor(canvas.pixel(4, 2)), QColor(Qt::white));
    // The user's text stays until an option regenerates it, named "Bmp".
    QVERIFY(window.CodeBox->toPlainText().startsWith("const char x[]"));
    QTest::mouseClick(window.HexOption, Qt::LeftButton);
    QCOMPARE(window.codeText(),
             QString("\r\nPROGMEM const unsigned char Bmp[] = \r\n{\r\n  0xA0,0xC0,\r\n  0x40,0x01,\r\n}; \r\n"));
}

void TestCommands::parseErrorSelectsTheFaultyValue() {
    AppFixture app;
    MainWindow& window = app.open();
    // hasFocus() below is true only in the active window, so the test waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Puts the focus elsewhere, so that finding it in the code box later shows that the error
    // moved it there.
    window.LoadButton->setFocus();
    // 8 and 2 are read as the size; the first value after them fails, G not being a hexadecimal
    // digit.
    window.CodeBox->setPlainText("x[] = {\n  8,2,\n  0xG1,\n  0xFF\n};");
    window.command(ids::ParseButton);
    QCOMPARE(window.StatusLabel->text(), QString("Error, invalid value: 0xG1"));
    QCOMPARE(window.CodeBox->textCursor().selectedText(), QString("0xG1"));
    QVERIFY(window.CodeBox->hasFocus());     // the box takes the focus to show the selection
    QVERIFY(window.SizeCheck->isChecked());  // set before the values were checked
    QVERIFY(window.state().imageSlots.empty());
}

// The list appears with code of several arrays, checks the one read, and a
// pick reads another.
void TestCommands::arrayListPicksTheArrayRead() {
    AppFixture app;
    MainWindow& window = app.open();
    window.CodeBox->setPlainText("a[] = { 8, 1, 0x3C };\nb[] = { 8, 2, 0x3C, 0x42 };\n");
    window.command(ids::ParseButton);
    // isVisibleTo() asks whether the list itself is hidden, whatever the state of the window
    // around it.
    QVERIFY(window.ArrayList->isVisibleTo(&window));
    const QList<QAction*> items = window.ArrayList->menu()->actions();
    QCOMPARE(items.size(), 2);
    // The size counts among the values: 8, 2, 0x3C and 0x42 make 4. Lines are counted from 1.
    QCOMPARE(items[1]->text(), QString("b  (4 values, line 2)"));
    QVERIFY(items[0]->isChecked());
    items[1]->trigger();
    QCOMPARE(window.StatusLabel->text(), QString("8x2 pixels, 2 bytes"));
    // The actions are fetched again, as `items` dates from before the second reading.
    QVERIFY(window.ArrayList->menu()->actions()[1]->isChecked());

    window.CodeBox->setPlainText("a[] = { 8, 1, 0x3C };");
    window.command(ids::ParseButton);
    QVERIFY(!window.ArrayList->isVisibleTo(&window));
}

void TestCommands::canvasMenuOnlyForOneBitmapOnTheCanvas() {
    AppFixture app;
    MainWindow& window = app.open();
    // menusShown counts up over the whole test: the three refusals must leave it at 0, and only
    // the last call may raise it.
    window.contextMenuAt(OnCanvas(window));  // no bitmap yet
    QCOMPARE(app.prompts->menusShown, 0);

    window.dropFiles({app.writePicture("a.png", 3, 2, Checker), app.writePicture("b.png", 3, 2, Checker)});
    AppFixture::settle();
    window.contextMenuAt(OnCanvas(window));  // a batch
    QCOMPARE(app.prompts->menusShown, 0);

    window.dropFiles({app.writePicture("c.png", 3, 2, Checker)});
    AppFixture::settle();
    // One bitmap is shown now, so only the position can be the reason for refusing.
    window.contextMenuAt(window.CodeBox->mapToGlobal(QPoint(5, 5)));  // outside the canvas
    QCOMPARE(app.prompts->menusShown, 0);
    window.contextMenuAt(OnCanvas(window));
    QCOMPARE(app.prompts->menusShown, 1);
}

void TestCommands::preferencesRoundTrip() {
    AppFixture app;
    MainWindow& window = app.open();
    window.HexOption->setChecked(true);
    window.WrapCheck->setChecked(false);
    // The spaces around the definition are dropped on the way to the file, and so do not come back
    // in the second window.
    window.DefinitionBox->setText("  const uint8_t Bmp[] =  ");
    window.ZoomSlider->setValue(3);
    // Picks the format by its text, so its place in the list does not matter. In the file it is
    // Rotate_90d=1.
    window.FormatCombo->setCurrentIndex(window.FormatCombo->findText("Arduboy (turned)"));
    window.command(ids::SavePrefsButton);
    QCOMPARE(window.StatusLabel->text(), QString("Preferences saved."));
    QCOMPARE(ReadAll(app.preferencesPath()),
             QByteArray("[Pref]\r\nHexadecimal=1\r\nSize_header=1\r\nWrap_lines=0\r\n"
                        "Definition=const uint8_t Bmp[] =\r\nZoom_level=3\r\nRotate_90d=1\r\n"));

    // Each fixture has a preferences folder of its own, so the file is copied over before the
    // window opens and loads it.
    AppFixture fresh;  // a new window over the same file
    QVERIFY(WriteAll(fresh.preferencesPath(), ReadAll(app.preferencesPath())));
    MainWindow& second = fresh.open();
    QCOMPARE(second.StatusLabel->text(), QString("Preferences loaded."));
    QVERIFY(second.HexOption->isChecked());
    QVERIFY(!second.WrapCheck->isChecked());
    QCOMPARE(second.DefinitionBox->text(), QString("const uint8_t Bmp[] ="));
    QCOMPARE(second.ZoomSlider->value(), 3);
    QCOMPARE(second.ZoomLabel->text(), QString("zoom x3"));
    QCOMPARE(second.FormatCombo->currentText(), QString("Arduboy (turned)"));
    QCOMPARE(second.state().outputFormat, 1);
    QCOMPARE(second.codeText(), QString("\r\n/* --resulting code-- */"));  // no slots: untouched
}

void TestCommands::preferencesLoadedAtStartUp() {
    AppFixture app;
    QVERIFY(WriteAll(app.preferencesPath(), "[Pref]\r\nZoom_level=9\r\nHexadecimal=0\r\n"));
    MainWindow& window = app.open();
    // 9 lies above the slider's top of 8: state and label keep 9, the slider stops at 8, and
    // saving takes the slider's value, so the file ends with 8.
    QCOMPARE(window.state().zoomFactor, 9);   // values are taken as they are
    QCOMPARE(window.ZoomSlider->value(), 8);  // the slider stops at its top
    QCOMPARE(window.ZoomLabel->text(), QString("zoom x9"));
    QVERIFY(window.BinOption->isChecked());
    QVERIFY(window.SizeCheck->isChecked());  // missing keys give the defaults
    window.command(ids::SavePrefsButton);
    QVERIFY(ReadAll(app.preferencesPath()).contains("Zoom_level=8\r\n"));

    AppFixture none;  // no file: nothing is said
    MainWindow& plain = none.open();
    QCOMPARE(plain.StatusLabel->text(), QString());

    // A hand-edited value other than 0 and 1 selects neither option: the
    // code stays hexadecimal, and the file then keeps 0.
    AppFixture odd;
    QVERIFY(WriteAll(odd.preferencesPath(), "[Pref]\r\nHexadecimal=7\r\n"));
    MainWindow& neither = odd.open();
    QVERIFY(!neither.BinOption->isChecked());
    QVERIFY(!neither.HexOption->isChecked());
    // Only column 0 is set: a row of 3 pixels is 100, filled up with zeros to 10000000, which is
    // 0x80.
    neither.dropFiles({odd.writePicture("p.png", 3, 2, [](int x, int) { return x == 0; })});
    AppFixture::settle();
    QVERIFY(neither.codeText().contains("  0x80,\r\n"));
    neither.command(ids::SavePrefsButton);
    QVERIFY(ReadAll(odd.preferencesPath()).contains("Hexadecimal=0\r\n"));
    // With neither option chosen at first, Bin and then Hex are clicked; Bin must go off again by
    // itself.
    QTest::mouseClick(neither.BinOption, Qt::LeftButton);  // the options are exclusive again
    QTest::mouseClick(neither.HexOption, Qt::LeftButton);
    QVERIFY(!neither.BinOption->isChecked());
}

// Every option the controls hold, away from its default, and the states a
// hand-edited preferences file leaves: neither Bin nor Hex, no format.
void TestCommands::controlsGiveBackTheOptionsTheyShow() {
    AppFixture app;
    MainWindow& window = app.open();
    Options shown;
    shown.code = {true, false, false};
    // The last three escaped bytes before the comment's end are one UTF-8 character, which must
    // survive the way into the text field and back.
    shown.definition = "const uint8_t Bmp[] = /* \xE2\x9C\x93 */";
    shown.output.format = OutputFormat::Custom;
    shown.output.invert = true;
    shown.output.mask = MaskMode::External;
    shown.output.compress = true;
    shown.output.constants = true;
    // Numbers that all differ, so that two fields swapped on the way through the controls would be
    // noticed.
    shown.output.frames = {12, 7, 3};
    shown.output.custom = {ByteAxis::Column, FirstPixel::LowBit, false};
    shown.screen = 2;
    shown.parseSize = {9, 4};
    window.showOptions(shown);
    // Compares everything at once: what showOptions() put into the controls must be what options()
    // reads from them.
    QVERIFY(window.options() == shown);
    QCOMPARE(window.MaskCombo->currentText(), QString("external"));
    QCOMPARE(window.CustomBitCombo->currentText(), QString("first in bit 0"));
    QCOMPARE(window.FormatCombo->currentText(), QString("Custom"));

    Options none;
    none.noRadix = true;
    none.noFormat = true;
    // The format is set beside noFormat: the combo shows no choice, index -1, and options() must
    // still give back an equal value.
    none.output.format = OutputFormat::Arduboy;
    window.showOptions(none);
    QVERIFY(window.options() == none);
    QVERIFY(!window.BinOption->isChecked() && !window.HexOption->isChecked());
    QCOMPARE(window.FormatCombo->currentIndex(), -1);
}

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
