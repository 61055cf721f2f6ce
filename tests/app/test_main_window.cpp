// The main window as it stands after start-up: its controls, their
// captions and states, the three accelerators and the editing keys.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <cstdio>

#include "AppFixture.h"
#include "app/ControlIds.h"
#include "dotwright/Version.h"
#include "ui/SurfaceView.h"

using namespace dw;
using namespace dw::test;

// Opens the main window through an AppFixture and checks how it stands at the start, then how
// keys, format changes and drops act on it. Controls are reached through the window's members or
// by an object name that is their id in decimal. The shortcut tests wait for the window to become
// active before they send keys, since focus and shortcuts depend on it. Dropped and pasted
// pictures are checked after AppFixture::settle has run the event loop. Results are read from
// state(), options() and the widgets themselves.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void controlsKeepTheirCaptions_data();
    void controlsKeepTheirCaptions();
    void controlsKeepTheirOrder();
    void startsWithItsDefaults();
    void acceleratorsActBeforeTheTextBoxes_data();
    void acceleratorsActBeforeTheTextBoxes();
    void pasteOutsideTheTextBoxesIsThePasteCommand();
    void enterInTheDefinitionAppliesIt();
    void ctrlAWithFocusOnAButtonSelectsTheCode();
    void numberFieldsKeepTheirEditingKeys();
    void outlinesToggleFromTheViewMenuOnly();
    void formatShowsTheOptionsItUses_data();
    void formatShowsTheOptionsItUses();
    void hiddenOptionsKeepTheirValues();
    void dropsTakeOnlyLocalFiles();
    void droppedNamesAreBytes();
};

// An ampersand in a caption marks the Alt letter that follows it, so moving one changes a key as
// well as a text.
void TestMainWindow::controlsKeepTheirCaptions_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("caption");
    QTest::newRow("LoadButton") << ids::LoadButton << "&Open picture...";
    QTest::newRow("PasteButton") << ids::PasteButton << "&Paste from clipboard";
    QTest::newRow("CopyCodeButton") << ids::CopyCodeButton << "&Copy code";
    QTest::newRow("SaveHeaderButton") << ids::SaveHeaderButton << "S&ave .h...";
    // This text has to agree with the slider's starting value, which startsWithItsDefaults expects
    // to be 2.
    QTest::newRow("ZoomLabel") << ids::ZoomLabel << "zoom x2";
    QTest::newRow("Definition label") << 2099 << "&Definition :";
    QTest::newRow("DefinitionBox") << ids::DefinitionBox << "PROGMEM const unsigned char Bmp[] =";
    QTest::newRow("Output format") << 2097 << "Output format";
    QTest::newRow("BinOption") << ids::BinOption << "Bin";
    QTest::newRow("HexOption") << ids::HexOption << "Hex";
    QTest::newRow("Table options") << 2098 << "Table options";
    QTest::newRow("SizeCheck") << ids::SizeCheck << "include si&ze";
    QTest::newRow("WrapCheck") << ids::WrapCheck << "&wrap lines";
    QTest::newRow("SavePrefsButton") << ids::SavePrefsButton << "-> &Save prefs";
    QTest::newRow("LoadPrefsButton") << ids::LoadPrefsButton << "<- &Load prefs";
    QTest::newRow("ParseButton") << ids::ParseButton << "&Bitmap <-- Code";
    QTest::newRow("SaveXbmButton") << ids::SaveXbmButton << "Save .&xbm...";
}

void TestMainWindow::controlsKeepTheirCaptions() {
    QFETCH(int, id);
    QFETCH(QString, caption);
    AppFixture app;
    MainWindow& window = app.open();
    // The object name is the id written as a number. A control that loses its name or changes its
    // id fails here, before any caption is compared.
    QWidget* control = window.Body->findChild<QWidget*>(QString::number(id));
    QVERIFY(control);
    QString text;
    // At most one of the four casts fits, as the classes are unrelated. A control of another kind
    // leaves text empty and fails the comparison.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    if (auto* group = qobject_cast<QGroupBox*>(control)) text = group->title();
    if (auto* line = qobject_cast<QLineEdit*>(control)) text = line->text();
    QCOMPARE(text, caption);
}

// The first version's order: the canvas column left of the code column; the
// definition, the two groups, the preference buttons and the code box down it.
void TestMainWindow::controlsKeepTheirOrder() {
    AppFixture app;
    MainWindow& window = app.open();
    // The controls may have different parents, so their own positions cannot be compared. Mapping
    // the top left corner to the window puts them all in one coordinate system.
    const auto at = [&](const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    // The comparisons are strict, so two controls that touch the same row or column of pixels fail
    // as well as two in the wrong order.
    QVERIFY(at(window.LoadButton).bottom() < at(window.CanvasScroll).top());
    QVERIFY(at(window.CanvasScroll).bottom() < at(window.ZoomSlider).top());
    QVERIFY(at(window.CanvasScroll).right() < at(window.CodeBox).left());
    QVERIFY(at(window.DefinitionBox).bottom() < at(window.OutputFormatGroup).top());
    QVERIFY(at(window.OutputFormatGroup).right() < at(window.TableOptionsGroup).left());
    QVERIFY(at(window.TableOptionsGroup).bottom() < at(window.SavePrefsButton).top());
    QVERIFY(at(window.SavePrefsButton).bottom() < at(window.CodeBox).top());
    QVERIFY(at(window.CodeBox).bottom() < at(window.ParseWidthSpin).top());
    QVERIFY(at(window.ParseWidthSpin).bottom() < at(window.StatusLabel).top());
}

void TestMainWindow::startsWithItsDefaults() {
    AppFixture app;
    MainWindow& window = app.open();
    // Its start size, when the contents need no more; never smaller than they need.
    QCOMPARE(window.size(), QSize(720, 652).expandedTo(window.minimumSizeHint()));
    // The least size is tied to what the layout asks for, so a larger font or longer captions
    // raise it without a constant to change.
    QCOMPARE(window.minimumSize(), window.minimumSizeHint());
    // Guards against a window of fixed size; 2000 is just a bound well above the starting size.
    QVERIFY(window.maximumSize().width() > 2000 && window.maximumSize().height() > 2000);
    // Only the start of the title is checked, so the text after the version can change freely.
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("Dotwright (v%1)  ").arg(kVersion)));
    QCOMPARE(window.codeText(), QString("\r\n/* --resulting code-- */"));
    QVERIFY(window.HexOption->isChecked());
    QVERIFY(!window.BinOption->isChecked());
    QVERIFY(window.SizeCheck->isChecked());
    QVERIFY(window.WrapCheck->isChecked());
    QCOMPARE(window.FormatCombo->count(), 8);
    // Arduboy2 before the first version's turned layout; each item holds its stored index.
    const QList<int> stored{0, 2, 1, 3, 4, 5, 6, 7};
    // The place in the list and the stored index differ: place 1 holds 2 and place 2 holds 1. Code
    // that needs the stored index has to read the item's data, not the current index.
    for (int i = 0; i < 8; ++i) QCOMPARE(window.FormatCombo->itemData(i).toInt(), stored[i]);
    const QStringList formats{"Gamebuino",  "Arduboy2",      "Arduboy (turned)", "Adafruit GFX",
                              "XBM / u8g2", "SSD1306 pages", "Custom",           "Arduboy FX"};
    for (int i = 0; i < 7; ++i) QCOMPARE(window.FormatCombo->itemText(i), formats[i]);
    QCOMPARE(window.FormatCombo->currentIndex(), 0);
    QCOMPARE(window.ZoomSlider->minimum(), 1);
    QCOMPARE(window.ZoomSlider->maximum(), 8);
    QCOMPARE(window.ZoomSlider->value(), 2);
    QCOMPARE(window.StatusLabel->text(), QString());
    QCOMPARE(window.state().zoomFactor, 2);
    QCOMPARE(window.state().showFrames, 1);
    QCOMPARE(window.state().outputFormat, 0);
    QVERIFY(window.state().imageSlots.empty());
    // Either answer will do: the first is what the font was asked to be, the second what the font
    // actually found on this system is.
    QVERIFY(window.CodeBox->font().fixedPitch() || QFontInfo(window.CodeBox->font()).fixedPitch());
    QCOMPARE(window.CodeBox->font().pointSize(), 8);
    QCOMPARE(window.DefinitionBox->font(), window.CodeBox->font());
    const QList<QAction*> menu = window.CanvasMenu->actions();
    QCOMPARE(menu.size(), 2);
    QCOMPARE(menu[0]->text(), QString("Save 1-bpp bitmap"));
    QCOMPARE(menu[1]->text(), QString("Copy to clipboard"));
    QVERIFY(window.acceptDrops());
}

void TestMainWindow::acceleratorsActBeforeTheTextBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("CodeBox") << "CodeBox";
    QTest::newRow("DefinitionBox") << "DefinitionBox";
}

// In a text box the editing keys act on its text; a picture alone on the
// clipboard is still pasted as a picture, and Ctrl+O always loads.
void TestMainWindow::acceleratorsActBeforeTheTextBoxes() {
    QFETCH(QString, box);
    AppFixture app;
    MainWindow& window = app.open();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const bool code = box == "CodeBox";
    // The two boxes have different pointer types, so one side is cast to their common base for the
    // conditional to compile.
    QWidget* focus = code ? static_cast<QWidget*>(window.CodeBox) : window.DefinitionBox;
    // Reads the box under test, so the checks below serve both rows of the table.
    const auto text = [&] { return code ? window.CodeBox->toPlainText() : window.DefinitionBox->text(); };
    focus->setFocus();

    // Both boxes are emptied, so that text landing in the wrong one shows up in the check that the
    // other box is still empty.
    window.CodeBox->clear();
    window.DefinitionBox->clear();
    QGuiApplication::clipboard()->setText("ab");
    QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text(), QString("ab"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("ab"));
    QCOMPARE(code ? window.DefinitionBox->text() : window.CodeBox->toPlainText(), QString());
    // Plain text pasted into a box must not be taken for a picture or parsed into a slot.
    QVERIFY(window.state().imageSlots.empty());

    // The same key selects the code when a button has the focus; in a text box it has to stay with
    // that box.
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    if (code)
        QCOMPARE(window.CodeBox->textCursor().selectedText(), QString("ab"));
    else
        QCOMPARE(window.DefinitionBox->selectedText(), QString("ab"));

    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // Setting the image replaces the text put there earlier, so the clipboard now holds a picture
    // alone.
    QGuiApplication::clipboard()->setImage(picture);
    QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
    AppFixture::settle();
    QCOMPARE(window.state().imageSlots.size(), std::size_t(1));
    QVERIFY(window.state().imageSlots.front().hasFrames());

    // Ctrl+O opens the picture dialog (cancelled here: nothing is shown).
    QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
    AppFixture::settle();
    // Bmp is the name of a pasted picture, which has no file to be named after.
    QCOMPARE(window.state().fileList, std::string("Bmp\r"));
    QVERIFY(app.prompts->errors.isEmpty());
}

// Outside the text boxes Ctrl+V is the paste command: text goes into the
// code box with LF turned into CR LF on the clipboard.
void TestMainWindow::pasteOutsideTheTextBoxesIsThePasteCommand() {
    AppFixture app;
    MainWindow& window = app.open();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // A button takes no text, so Ctrl+V goes to the window's own command instead of an editing
    // key.
    window.LoadButton->setFocus();
    QGuiApplication::clipboard()->setText("a\nb");
    window.CodeBox->clear();
    QTest::keyClick(window.LoadButton, Qt::Key_V, Qt::ControlModifier);
    // The code box reports its line breaks as LF whatever was pasted; the CR LF can be seen only
    // on the clipboard.
    QCOMPARE(window.CodeBox->toPlainText(), QString("a\nb"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("a\r\nb"));

    // A picture with text beside it: outside the text boxes the picture is pasted.
    auto* both = new QMimeData;
    both->setText("some text");
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::black);
    both->setImageData(picture);
    // The clipboard takes ownership of the data here, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(both);
    QTest::keyClick(window.LoadButton, Qt::Key_V, Qt::ControlModifier);
    AppFixture::settle();
    QCOMPARE(window.state().imageSlots.size(), std::size_t(1));
    QVERIFY(window.state().imageSlots.front().hasFrames());
    // The text beside the picture must not reach the code box as well.
    QCOMPARE(window.CodeBox->toPlainText().contains("some text"), false);
}

void TestMainWindow::enterInTheDefinitionAppliesIt() {
    AppFixture app;
    MainWindow& window = app.open(Entries({app.writePicture("dot.png", 1, 1, [](int, int) { return true; })}));
    // Lets the picture given at the start be converted, so there is code for the definition to act
    // on.
    AppFixture::settle();
    window.DefinitionBox->setFocus();
    // Setting the text alone changes no code, as the next check shows; the definition is applied
    // when Return is pressed.
    window.DefinitionBox->setText("const uint8_t Bmp[] PROGMEM =");
    QVERIFY(!window.CodeBox->toPlainText().contains("uint8_t"));
    QTest::keyClick(window.DefinitionBox, Qt::Key_Return);
    // The Bmp in the typed definition stands for the name: it is replaced by dot, taken from
    // dot.png, and the rest is kept as typed.
    QVERIFY(window.CodeBox->toPlainText().contains("const uint8_t dot[] PROGMEM = "));
}

void TestMainWindow::ctrlAWithFocusOnAButtonSelectsTheCode() {
    AppFixture app;
    MainWindow& window = app.open();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.LoadButton->setFocus();
    QTest::keyClick(window.LoadButton, Qt::Key_A, Qt::ControlModifier);
    // Lengths are compared and not texts, because Qt returns a selection with paragraph separators
    // where the plain text has LF. Both count one character a break.
    QCOMPARE(window.CodeBox->textCursor().selectedText().size(), window.CodeBox->toPlainText().size());
}

// A click on the canvas leaves the outlines alone (it is for drawing); the
// View menu's switch and its key turn them off and on.
// Ctrl+A, digits and the arrows act in the field; a digit replaces the word.
void TestMainWindow::numberFieldsKeepTheirEditingKeys() {
    AppFixture app;
    MainWindow& window = app.open();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.FormatCombo->setCurrentIndex(window.FormatCombo->findText("Arduboy2"));
    window.command(ids::FormatCombo, ids::NotifySelectionConfirmed);
    for (QSpinBox* box : {window.FrameWidthSpin, window.ParseHeightSpin}) {
        // A spin box keeps its text in a line edit of its own, and the selection can be read only
        // there.
        auto* text = box->findChild<QLineEdit*>();
        box->setFocus();
        // Drops any selection that came with the focus, so the selected text below can only be the
        // work of Ctrl+A.
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // The field starts at its minimum, where a spin box shows its special word in place of a
        // number.
        QCOMPARE(text->selectedText(), box->specialValueText());
        // Ctrl+A must stay in the field and not select the code, as it does with the focus on a
        // button.
        QVERIFY(window.CodeBox->textCursor().selectedText().isEmpty());
        QTest::keyClick(box, Qt::Key_End);  // the word stays until a digit comes
        QTest::keyClicks(box, "12");
        // With the cursor at the end of the word, typing 1 and 2 has to give 12: the word is
        // replaced, not added to.
        QCOMPARE(box->value(), 12);
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->value(), 13);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // Once a number is shown, Ctrl+A selects the digits in the same way as it did the word.
        QCOMPARE(text->selectedText(), QString("13"));
    }
}

void TestMainWindow::outlinesToggleFromTheViewMenuOnly() {
    AppFixture app;
    MainWindow& window = app.open();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(window.Canvas, Qt::LeftButton);
    // A double click is sent as well, since it reaches a widget as an event of its own and could
    // toggle where a single click does not.
    QTest::mouseDClick(window.Canvas, Qt::LeftButton);
    QCOMPARE(window.state().showFrames, 1);
    QAction* outlines = window.action("screenOutlines");
    QVERIFY(outlines->isChecked());
    outlines->trigger();
    QCOMPARE(window.state().showFrames, 0);
    // The check mark and the state have to move together, whether the switch is triggered or its
    // key is pressed.
    QVERIFY(!outlines->isChecked());
    window.LoadButton->setFocus();
    QTest::keyClick(window.LoadButton, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(window.state().showFrames, 1);
    QVERIFY(outlines->isChecked());
}

// The three flags stand for groups of controls: sprites for the mask and compression, custom for
// the byte order of the custom format, screen for the screen list.
void TestMainWindow::formatShowsTheOptionsItUses_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("sprites");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<bool>("screen");
    QTest::newRow("Gamebuino") << "Gamebuino" << false << false << false;
    // Arduboy2 shows the sprite options but no screen list, while Custom shows the screen list and
    // no sprite options, so no flag can be derived from another.
    QTest::newRow("Arduboy2") << "Arduboy2" << true << false << false;
    QTest::newRow("Adafruit GFX") << "Adafruit GFX" << false << false << true;
    QTest::newRow("SSD1306 pages") << "SSD1306 pages" << false << false << true;
    QTest::newRow("Custom") << "Custom" << false << true << true;
}

void TestMainWindow::formatShowsTheOptionsItUses() {
    QFETCH(QString, format);
    QFETCH(bool, sprites);
    QFETCH(bool, custom);
    QFETCH(bool, screen);
    AppFixture app;
    MainWindow& window = app.open();
    // Looked up by caption, because the place in the list is not the stored index of the format.
    window.FormatCombo->setCurrentIndex(window.FormatCombo->findText(format));
    window.command(ids::FormatCombo, ids::NotifySelectionConfirmed);
    // The casts give the list one element type; without them the differing pointers would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(window.MaskCombo), static_cast<QWidget*>(window.CompressCheck)})
        QCOMPARE(w->isVisible(), sprites);
    QCOMPARE(window.CustomBytesCombo->isVisible(), custom);
    QCOMPARE(window.ScreenCombo->isVisible(), screen);
    // What every format uses stays: frames are written in every format.
    for (QWidget* w : {static_cast<QWidget*>(window.InvertCheck), static_cast<QWidget*>(window.ParseWidthSpin),
                       static_cast<QWidget*>(window.SaveXbmButton), static_cast<QWidget*>(window.SizeCheck),
                       static_cast<QWidget*>(window.FrameWidthSpin), static_cast<QWidget*>(window.SpacingSpin),
                       static_cast<QWidget*>(window.ConstantsCheck)})
        QVERIFY(w->isVisible());
}

// A hidden control keeps what it holds, and the options read it still.
void TestMainWindow::hiddenOptionsKeepTheirValues() {
    AppFixture app;
    MainWindow& window = app.open();
    // Changes the index and then sends the notification a user's choice would bring. The index
    // alone would not make the window show or hide the options.
    const auto choose = [&](const char* format) {
        window.FormatCombo->setCurrentIndex(window.FormatCombo->findText(format));
        window.command(ids::FormatCombo, ids::NotifySelectionConfirmed);
    };
    choose("Arduboy2");
    // Both values differ from the starting ones, so a reset on hiding would be noticed.
    window.CompressCheck->setChecked(true);
    window.FrameWidthSpin->setValue(8);
    choose("Gamebuino");
    QVERIFY(!window.CompressCheck->isVisible());
    // options() reads the hidden check box too, so its value counts even in a format that does not
    // show it.
    QVERIFY(window.options().output.compress);
    QCOMPARE(window.options().output.frames.width, 8);
    choose("Arduboy2");
    QVERIFY(window.CompressCheck->isVisible() && window.CompressCheck->isChecked());
    QCOMPARE(window.FrameWidthSpin->value(), 8);
}

void TestMainWindow::dropsTakeOnlyLocalFiles() {
    AppFixture app;
    MainWindow& window = app.open();
    const QString local = app.writePicture("local.png", 3, 2, [](int x, int) { return x == 0; });
    const QUrl remote("https://example.org/remote.png");

    // Only remote addresses: the drag is refused and a drop changes nothing.
    QMimeData remoteOnly;
    remoteOnly.setUrls({remote});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &remoteOnly, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(!enter.isAccepted());
    // The drop is sent although the drag was refused, to show that the drop handler filters the
    // addresses by itself.
    QDropEvent dropRemote(QPointF(50, 50), Qt::CopyAction, &remoteOnly, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropRemote);
    AppFixture::settle();
    // The list is still empty, so the refused drop did not even leave the default entry Bmp.
    QCOMPARE(window.state().fileList, std::string());

    // Mixed: the local file alone is taken, as a single picture.
    QMimeData mixed;
    mixed.setUrls({remote, QUrl::fromLocalFile(local)});
    QDragEnterEvent enterMixed(QPoint(50, 50), Qt::CopyAction, &mixed, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enterMixed);
    // One local file among the addresses is enough for the drag to be accepted.
    QVERIFY(enterMixed.isAccepted());
    QDropEvent dropMixed(QPointF(50, 50), Qt::CopyAction, &mixed, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropMixed);
    AppFixture::settle();
    QCOMPARE(window.state().fileList, local.toStdString() + "\r");
    // The remote address takes no slot, not even a failed one, so the drop counts as a single
    // picture.
    QCOMPARE(window.state().imageSlots.size(), std::size_t(1));
    QVERIFY(window.codeText().contains("unsigned char local[]"));
}

// A dropped file whose name is not UTF-8 opens by its bytes: the URL's
// percent-encoding is taken as it is.
void TestMainWindow::droppedNamesAreBytes() {
    AppFixture app;
    MainWindow& window = app.open();
    const QByteArray written = QFile::encodeName(app.writePicture("drop.png", 3, 2, [](int x, int) { return x == 0; }));
    // Keeps the directory and changes only the file name. The byte 0xE9 opens a three-byte
    // sequence in UTF-8, and the dot after it cannot continue one, so the name is not valid UTF-8.
    const QByteArray latin1 = written.left(written.lastIndexOf('/') + 1) + "caf\xe9.png";
    // The C function takes the bytes as they are; a QString on the way could not hold this name
    // unchanged.
    QCOMPARE(::rename(written.constData(), latin1.constData()), 0);
    QMimeData data;
    // The slashes are left out of the encoding so the path keeps its parts, while 0xE9 becomes %E9
    // in the address.
    data.setUrls({QUrl::fromEncoded("file://" + latin1.toPercentEncoding("/"))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    AppFixture::settle();
    // The results are copied before the file is removed, and checked after it: a failing check
    // returns from the test at once and would leave the file behind.
    const std::string fileList = window.state().fileList;
    const bool converted = window.state().imageSlots.size() == 1 && !window.state().imageSlots[0].isFailure();
    ::unlink(latin1.constData());  // Qt cannot remove a name it cannot decode
    // Compared as bytes, so a 0xE9 replaced or encoded again on the way through the window would
    // show.
    QCOMPARE(QByteArray::fromStdString(fileList), latin1 + "\r");
    QVERIFY(converted);
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
