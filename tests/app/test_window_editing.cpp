// Editing in the window: the regenerated code is one undoable edit, a failed
// parse leaves the options alone, and a failure in the status line goes with
// the next success.
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "AppFixture.h"

using namespace dw;
using namespace dw::test;

// Drives the main window through its widgets and checks the code box, the option buttons, the
// status line, the clipboard and the saved file. Each test builds its own AppFixture, so no state
// passes from one to another. Within a test the order matters: undo, the status text and the
// queued save answers all depend on the steps before them.
class TestWindowEditing : public QObject {
    Q_OBJECT
private slots:
    void regenerationIsOneUndoableEdit();
    void failedParseKeepsTheOptions();
    void failureInTheStatusGoesWithTheNextSuccess();
    void copyCodeAndSaveHeader();
};

void TestWindowEditing::regenerationIsOneUndoableEdit() {
    AppFixture app;
    MainWindow& window = app.open(Entries({app.writePicture("dot.png", 3, 2, [](int x, int) { return x == 0; })}));
    AppFixture::settle();
    const QString generated = window.CodeBox->toPlainText();
    QVERIFY(generated.contains("dot[]"));

    // Code of one's own, typed into the box, then a setting regenerates.
    window.CodeBox->selectAll();
    // The typed text replaces the selected code and becomes the state that one undo must bring
    // back.
    QTest::keyClicks(window.CodeBox, "my own code");
    QTest::mouseClick(window.SizeCheck, Qt::LeftButton);
    QVERIFY(!window.CodeBox->toPlainText().contains("my own code"));
    QVERIFY(window.CodeBox->toPlainText().contains("0x"));

    window.CodeBox->setFocus();
    // A single undo must suffice, so regeneration has to go through the box's undo history;
    // replacing the text with setPlainText would clear that history.
    QTest::keyClick(window.CodeBox, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.CodeBox->toPlainText(), QString("my own code"));
    QTest::keyClick(window.CodeBox, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(window.CodeBox->toPlainText().contains("0x"));
}

void TestWindowEditing::failedParseKeepsTheOptions() {
    AppFixture app;
    // The first value is good and the second is not, so the parse fails after binary notation has
    // already been seen; hex must stay chosen all the same.
    MainWindow& window = app.open();
    // A binary table on one line, with a bad value.
    window.CodeBox->setPlainText("x[] = { 8,2, B00000001, Bxx };");
    QTest::mouseClick(window.ParseButton, Qt::LeftButton);
    QCOMPARE(window.StatusLabel->text(), QString("Error, invalid value: Bxx"));
    QVERIFY(window.HexOption->isChecked());
    QVERIFY(!window.BinOption->isChecked());
    QVERIFY(window.SizeCheck->isChecked());
    QVERIFY(window.WrapCheck->isChecked());

    // The same form without the bad value: 8 pixels in 1 row take 1 byte. Now the options do
    // follow the table, binary for its notation and no wrapping for its single line, which shows
    // that the checks above could have failed.
    window.CodeBox->setPlainText("x[] = { 8,1, B00000001 };");
    QTest::mouseClick(window.ParseButton, Qt::LeftButton);
    QCOMPARE(window.StatusLabel->text(), QString("8x1 pixels, 1 bytes"));
    QVERIFY(window.BinOption->isChecked());
    QVERIFY(!window.WrapCheck->isChecked());
}

void TestWindowEditing::failureInTheStatusGoesWithTheNextSuccess() {
    AppFixture app;
    MainWindow& window = app.open(Entries({app.writePicture("dot.png", 3, 2, [](int x, int) { return x == 0; })}));
    AppFixture::settle();
    window.CodeBox->setPlainText("no table here");
    QTest::mouseClick(window.ParseButton, Qt::LeftButton);
    QCOMPARE(window.StatusLabel->text(), QString("Syntax Error: '[]' not found"));
    // Regenerating the code is a success: the failure no longer stands there.
    QTest::mouseClick(window.WrapCheck, Qt::LeftButton);
    QCOMPARE(window.StatusLabel->text(), QString());
}

void TestWindowEditing::copyCodeAndSaveHeader() {
    AppFixture app;
    MainWindow& window = app.open(Entries({app.writePicture("dot.png", 3, 2, [](int x, int) { return x == 0; })}));
    AppFixture::settle();
    // Emptied first, so that text left from earlier cannot pass for the copied code.
    QGuiApplication::clipboard()->clear();
    window.CopyCodeButton->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), window.codeText());
    QCOMPARE(window.StatusLabel->text(), QString("Code copied to clipboard."));

    // A folder that is not there: the reason, and no file.
    app.prompts->saveAnswers << app.path("missing/dot.h");
    // Each save that goes through takes one answer from the queue, so a path is added before the
    // click. The missing folder must not be created on the way.
    window.SaveHeaderButton->click();
    QVERIFY2(window.StatusLabel->text().startsWith("Error: could not save "), qPrintable(window.StatusLabel->text()));
    QVERIFY2(window.StatusLabel->text().contains("dot.h: "), qPrintable(window.StatusLabel->text()));
    QVERIFY(!QFileInfo::exists(app.path("missing/dot.h")));

    app.prompts->saveAnswers << app.path("dot.h");
    window.SaveHeaderButton->click();
    QVERIFY(window.StatusLabel->text().startsWith("Saved as "));
    // Compared byte for byte, line ends included. A row of 3 pixels fits in one byte with the
    // leftmost in bit 7, so column 0 alone gives 0x80 for both rows. The first line records the
    // settings with the name Bmp, while the array takes its name from the picture, dot.
    QCOMPARE(app.readFile("dot.h"),
             QByteArray("// Dotwright: dot.png; Gamebuino, hex, size, wrap, "
                        "\"PROGMEM const unsigned char Bmp[] =\"\n"
                        "#pragma once\n"
                        "#if defined(__AVR__)\n#include <avr/pgmspace.h>\n#endif\n"
                        "#ifndef PROGMEM\n#define PROGMEM\n#endif\n\n"
                        "PROGMEM const unsigned char dot[] =\n{\n  3,2,\n  0x80,\n  0x80,\n};\n"));
    // No answer is queued any more, which the prompt treats as a cancel, so the message of the
    // previous save must still stand.
    window.SaveHeaderButton->click();  // cancelled: nothing changes
    QVERIFY(window.StatusLabel->text().startsWith("Saved as "));
}

QTEST_MAIN(TestWindowEditing)
#include "test_window_editing.moc"
