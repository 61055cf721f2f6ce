// The main window's flows end to end: dropped files, the batch, the load
// button, the clipboard, the zoom and the format switch.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "AppFixture.h"
#include "app/ControlIds.h"
#include "canvas/SurfaceView.h"

using namespace dw;
using namespace dw::test;

namespace {
// Drives a MainWindow through whole user actions and checks what they leave in its state, its code
// box and its scripted prompts. A test opens the window through an AppFixture, which also writes
// the sample pictures, then acts by dropFiles, by command with a control's id, or on a widget.
// Dropped and loaded files are converted from the event loop, so AppFixture::settle has to run
// before their results are checked. Dialog answers wait in queues in app.prompts and must be put
// there before the action that asks. The 3x2 Checker picture serves several tests as a bitmap with
// known bytes.
bool Checker(int x, int y) { return (x + y) % 2 == 0; }
bool Black(int, int) { return true; }

// Fills the picture with one colour that is neither black nor white, so dropping it brings up the
// conversion dialog that the black and white samples pass by. The file format follows the
// extension in the name.
QString ColourPicture(AppFixture& app, const QString& name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 90));
    const QString file = app.path(name);
    image.save(file);
    return file;
}

// The default definition holds PROGMEM once, so counting that word counts the arrays. A definition
// without it, or with it twice, would throw the result off.
qsizetype ArrayCount(const QString& code) { return code.count("PROGMEM"); }
}  // namespace

// QTest runs the private slots as tests, and a slot ending in _data fills the table for its
// namesake, which then runs once per row. Each test makes its own AppFixture, while the clipboard
// is shared by the whole process.
class TestFlows : public QObject {
    Q_OBJECT
private slots:
    void droppedPictureIsConvertedAndNamedAfterItsFile();
    void batchListsItsFailures();
    void batchInTheArduboyFormatKeepsItsFailureTexts();
    void canvasClickTogglesFramesOnlyOutsideABatch();
    void formatComboOnItsCurrentIndexDoesNothing();
    void formatComboTurnsTheSlots();
    void singlePictureErrors_data();
    void singlePictureErrors();
    void cancelledConversionChangesNothing();
    void loadButtonTakesTheChosenFile();
    void commandLineRunsOnceTheWindowIsShown();
    void clipboardText_data();
    void clipboardText();
    void clipboardPictureSizes_data();
    void clipboardPictureSizes();
    void zoomSliderRedrawsAndLabels();
};

void TestFlows::droppedPictureIsConvertedAndNamedAfterItsFile() {
    AppFixture app;
    MainWindow& window = app.open();
    // The space, the hyphen and the extension are there to be dropped: the array has to be called
    // mysprite1.
    const QString file = app.writePicture("my sprite-1.png", 3, 2, Checker);
    window.dropFiles({file});
    QVERIFY(window.state().imageSlots.empty());  // converted only once the event loop runs
    AppFixture::settle();
    QCOMPARE(window.state().imageSlots.size(), std::size_t(1));
    // Width 3 and height 2 come first, then one byte a row with the leftmost pixel in the top bit:
    // row 0 is 1 0 1, giving 0xA0, and row 1 is 0 1 0, giving 0x40.
    QCOMPARE(window.state().imageSlots[0].text, std::string("\x03\x02\xA0\x40", 4));
    QCOMPARE(window.state().fileList, file.toStdString() + "\r");
    const QString code = window.codeText();
    QCOMPARE(ArrayCount(code), 1);
    QVERIFY(
        code.contains("PROGMEM const unsigned char mysprite1[] = \r\n{\r\n  3,2,\r\n  0xA0,\r\n  0x40,\r\n}; \r\n"));
    // The byte count covers the rows alone; the two size bytes at the front of the slot are left
    // out.
    QCOMPARE(window.StatusLabel->text(), QString("3x2 pixels, 2 bytes"));
}

void TestFlows::batchListsItsFailures() {
    AppFixture app;
    MainWindow& window = app.open();
    const QString good = app.writePicture("good.png", 8, 1, Black);
    const QString bad = app.writeNotAPicture("bad.png");
    const QString wide = app.writePicture("wide.png", 300, 2, Black);
    window.dropFiles({good, bad, wide});
    AppFixture::settle();
    const ImageSlots& got = window.state().imageSlots;
    QCOMPARE(got.size(), std::size_t(3));
    // Slots keep the order of the drop, so a failure takes up its own place. Here eight black
    // pixels fill one byte, 0xFF, after the sizes 8 and 1.
    QCOMPARE(got[0], Slot::Bitmap(std::string("\x08\x01\xFF", 3)));
    QCOMPARE(got[1], Slot::Failure("ko: bad image"));
    QCOMPARE(got[2], Slot::Failure("ko dim > 255"));
    // A failed slot yields no array, so three slots make one array.
    QCOMPARE(ArrayCount(window.codeText()), 1);
    QVERIFY(window.codeText().contains("unsigned char good[]"));
    QVERIFY(app.prompts->errors.isEmpty());  // a batch shows no message box
}

void TestFlows::batchInTheArduboyFormatKeepsItsFailureTexts() {
    AppFixture app;
    MainWindow& window = app.open();
    window.FormatCombo->setCurrentIndex(1);
    // Qt does not treat an index set from code as a choice by the user, so the test sends the
    // notification itself.
    window.command(ids::FormatCombo, ids::NotifySelectionConfirmed);
    const QString one = app.writePicture("one.png", 3, 2, Checker);
    const QString bad = app.writeNotAPicture("two.gif");
    window.dropFiles({one, bad});
    AppFixture::settle();
    const ImageSlots& got = window.state().imageSlots;
    // Each data byte is a column of the upright picture with its top pixel in bit 0: the columns 1
    // 0, 0 1 and 1 0 give 1, 2 and 1. The sizes swap to 2 by 3.
    QCOMPARE(got[0].text, std::string("\x02\x03\x01\x02\x01", 5));  // turned a quarter clockwise
    QCOMPARE(got[1], Slot::Failure("ko: bad image"));
    QVERIFY(window.codeText().contains("  2,3,\r\n"));
}

void TestFlows::canvasClickTogglesFramesOnlyOutsideABatch() {
    AppFixture app;
    MainWindow& window = app.open();
    window.dropFiles({app.writePicture("a.png", 2, 2, Black), app.writePicture("b.png", 2, 2, Black)});
    AppFixture::settle();
    // Two slots make this a batch, so the click has to leave showFrames at 1.
    QTest::mouseClick(window.Canvas, Qt::LeftButton);
    QCOMPARE(window.state().showFrames, 1);

    window.command(ids::LoadButton);  // the scripted dialog is cancelled
    AppFixture::settle();
    // Cancelling still replaces the two entries with the single entry Bmp. The window is then out
    // of the batch, and the next click is expected to toggle the frames.
    QCOMPARE(window.state().fileList, std::string("Bmp\r"));
    QTest::mouseClick(window.Canvas, Qt::LeftButton);
    QCOMPARE(window.state().showFrames, 0);
}

void TestFlows::formatComboOnItsCurrentIndexDoesNothing() {
    AppFixture app;
    MainWindow& window = app.open();
    window.dropFiles({app.writePicture("p.png", 3, 2, Checker)});
    AppFixture::settle();
    // Text that no generation would produce: if the code were written again, this marker would be
    // lost.
    window.CodeBox->setPlainText("typed by the user");
    window.command(ids::FormatCombo, ids::NotifySelectionConfirmed);
    QCOMPARE(window.CodeBox->toPlainText(), QString("typed by the user"));
    QCOMPARE(window.state().imageSlots[0].text, std::string("\x03\x02\xA0\x40", 4));
}

void TestFlows::formatComboTurnsTheSlots() {
    AppFixture app;
    MainWindow& window = app.open();
    window.dropFiles({app.writePicture("p.png", 3, 2, Checker)});
    AppFixture::settle();
    window.FormatCombo->setCurrentIndex(1);
    window.command(ids::FormatCombo, ids::NotifySelectionConfirmed);
    QCOMPARE(window.state().outputFormat, 1);
    QCOMPARE(window.state().imageSlots[0].text, std::string("\x02\x03\x01\x02\x01", 5));
    QVERIFY(window.codeText().contains("  2,3,\r\n  0x01,\r\n  0x02,\r\n  0x01,\r\n"));
    window.FormatCombo->setCurrentIndex(0);
    window.command(ids::FormatCombo, ids::NotifySelectionConfirmed);
    // Switching back has to restore the first bytes exactly, so the turn loses nothing in either
    // direction.
    QCOMPARE(window.state().imageSlots[0].text, std::string("\x03\x02\xA0\x40", 4));
}

// The rows name a kind of file instead of a path, because paths come from the AppFixture that each
// run makes for itself.
void TestFlows::singlePictureErrors_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a picture") << "bad"
                                   << "Error loading image";
    QTest::newRow("missing file") << "missing"
                                  << "Error loading image";
    QTest::newRow("256 wide") << "wide"
                              << "Error: image cannot be bigger than 255x255 (it is 256x3)";
    QTest::newRow("256 high") << "high"
                              << "Error: image cannot be bigger than 255x255 (it is 3x256)";
    // An empty message marks the row that must succeed, with both sides at the limit.
    QTest::newRow("255 x 255") << "largest"
                               << "";
}

void TestFlows::singlePictureErrors() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    AppFixture app;
    MainWindow& window = app.open();
    QString file;
    if (kind == "bad") file = app.writeNotAPicture("x.png");
    // Nothing is written under this name, so there is no file to load.
    if (kind == "missing") file = app.path("nowhere.png");
    if (kind == "wide") file = app.writePicture("x.png", 256, 3, Black);
    if (kind == "high") file = app.writePicture("x.png", 3, 256, Black);
    if (kind == "largest") file = app.writePicture("x.png", 255, 255, Checker);
    window.dropFiles({file});
    AppFixture::settle();
    if (message.isEmpty()) {
        QVERIFY(app.prompts->errors.isEmpty());
        // A row of 255 pixels takes 32 bytes (255 / 8 rounded up), and 255 such rows make 8160.
        QCOMPARE(window.StatusLabel->text(), QString("255x255 pixels, 8160 bytes"));
    } else {
        // Comparing the whole list also shows that the message came just once.
        QCOMPARE(app.prompts->errors, QStringList{message});
        QVERIFY(window.state().imageSlots.empty());
        QCOMPARE(window.codeText(), QString("\r\n/* --resulting code-- */"));
    }
    // Holds for both outcomes: no source picture stays behind after a conversion or after a
    // failure.
    QVERIFY(window.state().currentPicture.isNone());
}

void TestFlows::cancelledConversionChangesNothing() {
    AppFixture app;
    MainWindow& window = app.open();
    window.dropFiles({app.writePicture("first.png", 3, 2, Checker)});
    AppFixture::settle();
    const QString before = window.codeText();

    const QString colour = ColourPicture(app, "colour.png", 10, 10);
    // The answer has to be queued before the drop, since the dialog asks for it while settle runs.
    // This one cancels.
    app.prompts->convertAnswers << ConvertAnswer{false};
    window.dropFiles({colour});
    AppFixture::settle();
    // One dialog over both drops means that the black and white picture was converted without
    // asking.
    QCOMPARE(app.prompts->conversionsShown.size(), 1);
    QCOMPARE(window.state().imageSlots[0].text, std::string("\x03\x02\xA0\x40", 4));
    QCOMPARE(window.codeText(), before);
    // The list keeps the new entry: the next generation names the array after it.
    QCOMPARE(window.state().fileList, colour.toStdString() + "\r");
    QVERIFY(window.state().currentPicture.isNone());
}

void TestFlows::loadButtonTakesTheChosenFile() {
    AppFixture app;
    MainWindow& window = app.open();
    const QString file = app.writePicture("Logo.final.bmp", 9, 2, Black);
    // Each opened dialog uses up one answer: the bitmap serves the first load, the junk file the
    // second.
    app.prompts->openAnswers << file << app.writeNotAPicture("junk.png");
    window.command(ids::LoadButton);
    AppFixture::settle();
    QCOMPARE(window.state().fileList, file.toStdString() + "\r");
    // Only the last extension is cut; the other dot is just left out, so Logo.final.bmp gives
    // Logofinal.
    QVERIFY(window.codeText().contains("unsigned char Logofinal[]"));

    window.command(ids::LoadButton, ids::NotifyAccelerator);
    AppFixture::settle();
    QCOMPARE(app.prompts->errors, QStringList{"Error loading image"});
    // A failed load leaves the default entry Bmp in the list, not the path of the junk file. The
    // code still shows the earlier name because it is not generated again.
    QCOMPARE(window.state().fileList, std::string("Bmp\r"));
    QVERIFY(window.codeText().contains("unsigned char Logofinal[]"));  // the bitmap stays
}

void TestFlows::commandLineRunsOnceTheWindowIsShown() {
    AppFixture app;
    const QString a = app.writePicture("a.png", 2, 2, Black);
    const QString b = app.writePicture("b.png", 2, 2, Checker);
    MainWindow& single = app.open(Entries({a}));
    QVERIFY(single.state().imageSlots.empty());
    QVERIFY(!single.state().currentPicture.isNone());  // decoded during set-up
    AppFixture::settle();
    QCOMPARE(single.state().imageSlots.size(), std::size_t(1));

    AppFixture app2;
    // The repeated file is not merged with its first entry: a, b, a gives three slots and three
    // arrays.
    MainWindow& batch = app2.open(Entries({a, b, a}));
    AppFixture::settle();
    QCOMPARE(batch.state().imageSlots.size(), std::size_t(3));
    QCOMPARE(ArrayCount(batch.codeText()), 3);
}

void TestFlows::clipboardText_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("LF becomes CR LF") << "a\nb"
                                      << "a\r\nb";
    // One CR LF anywhere is enough to leave the text as it is, so the lone LF before c stays.
    QTest::newRow("CR LF present: unchanged") << "a\r\nb\nc"
                                              << "a\r\nb\nc";
    QTest::newRow("lone CRs unchanged") << "a\rb"
                                        << "a\rb";
}

void TestFlows::clipboardText() {
    QFETCH(QString, clipboard);
    QFETCH(QString, pasted);
    AppFixture app;
    MainWindow& window = app.open();
    window.CodeBox->setPlainText("[]");
    QTextCursor cursor = window.CodeBox->textCursor();
    // The cursor stands between the brackets, so the final check can tell an insertion at the
    // cursor from an append or a replacement.
    cursor.setPosition(1);
    window.CodeBox->setTextCursor(cursor);
    // The clipboard takes ownership in setMimeData, so the test must not delete this object.
    auto* data = new QMimeData;
    data->setText(clipboard);
    data->setImageData(QImage(4, 4, QImage::Format_RGB32));  // text wins over a picture
    QGuiApplication::clipboard()->setMimeData(data);
    window.command(ids::PasteButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), pasted);
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());
    QString inBox = pasted;
    // The text box reports each line break as LF. CR LF has to be replaced first, or its CR would
    // turn into a second break.
    inBox.replace("\r\n", "\n").replace('\r', '\n');
    QCOMPARE(window.CodeBox->toPlainText(), "[" + inBox + "]");
    QVERIFY(window.state().imageSlots.empty());
}

void TestFlows::clipboardPictureSizes_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("255 x 255") << QSize(255, 255) << true;
    QTest::newRow("256 x 10") << QSize(256, 10) << false;
    QTest::newRow("10 x 256") << QSize(10, 256) << false;
}

void TestFlows::clipboardPictureSizes() {
    QFETCH(QSize, size);
    QFETCH(bool, accepted);
    AppFixture app;
    MainWindow& window = app.open();
    QImage image(size, QImage::Format_RGB32);
    // Black needs no conversion dialog, and the paste is done when command returns, so no settle
    // is needed here.
    image.fill(Qt::black);
    QGuiApplication::clipboard()->setImage(image);
    window.command(ids::PasteButton, ids::NotifyAccelerator);
    if (accepted) {
        QVERIFY(app.prompts->errors.isEmpty());
        QCOMPARE(window.state().fileList, std::string("Bmp\r"));
        QCOMPARE(window.state().imageSlots.size(), std::size_t(1));
        QVERIFY(window.codeText().contains("PROGMEM const unsigned char Bmp[] ="));
    } else {
        QCOMPARE(app.prompts->errors, QStringList{QString("Error: image cannot be bigger than 255x255 (it is %1x%2)")
                                                      .arg(size.width())
                                                      .arg(size.height())});
        QVERIFY(window.state().imageSlots.empty());
    }

    QGuiApplication::clipboard()->clear();  // an empty clipboard changes nothing
    const QString before = window.codeText();
    window.command(ids::PasteButton);
    QCOMPARE(window.codeText(), before);
}

void TestFlows::zoomSliderRedrawsAndLabels() {
    AppFixture app;
    MainWindow& window = app.open();
    window.dropFiles({app.writePicture("p.png", 4, 4, Black)});
    AppFixture::settle();
    // A slider signals only a real change of value, so no zoom in this list equals the one before
    // it.
    for (int zoom : {1, 3, 4, 2}) {
        window.ZoomSlider->setValue(zoom);
        QCOMPARE(window.ZoomLabel->text(), QString("zoom x%1").arg(zoom));
        QCOMPARE(window.state().zoomFactor, zoom);
        // The black square of pixel (1, 1) starts at (zoom, zoom).
        QCOMPARE(QColor(window.Canvas->surface().image().pixel(zoom, zoom)), QColor(Qt::black));
    }
}

// Supplies main with a QApplication. The moc include after it is needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(TestFlows)
#include "test_flows.moc"
