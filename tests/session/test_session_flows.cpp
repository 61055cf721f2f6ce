// The session's flows end to end: dropped files, the batch, the load
// button, the clipboard, the zoom and the format switch.
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <cstring>

#include "canvas/DrawCanvas.h"
#include "session/SessionFixture.h"

using namespace dw;
using namespace dw::test;

namespace {
// Sets the pixels whose coordinates add up to an even number. At 3 x 2 the rows are 101 and 010,
// the pattern behind the bytes 0xA0 and 0x40 in the tests below.
bool Checker(int x, int y) { return (x + y) % 2 == 0; }
bool Black(int, int) { return true; }

// Each array written to the code carries the keyword once, so the count tells how many entries
// became arrays; failed entries add nothing.
qsizetype ArrayCount(const QString& code) { return code.count("PROGMEM"); }

// A 1-bit PNG file of stripes one pixel wide: small however large it is, and
// grey once scaled down.
QByteArray StripedPng(int width, int height) {
    // One bit a pixel keeps the largest case, 8192 x 8192, at 8 MB in memory, where 32 bits a
    // pixel would take 256 MB.
    QImage image(width, height, QImage::Format_Mono);
    image.fill(0);
    // 0x55 is 01010101, so neighbouring columns differ while the rows are all alike, which a PNG
    // packs very small. The fill goes line by line because each scan line has its own start and
    // padding.
    for (int y = 0; y < height; ++y)
        std::memset(image.scanLine(y), 0x55, static_cast<std::size_t>(image.bytesPerLine()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before the save, and the format is named because a
    // buffer has no file suffix to take it from.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}
}  // namespace

// Qt Test runs the private slots one by one, and each builds its own SessionFixture, so no session
// state passes between them. The clipboard belongs to the application and is shared, so a test
// that pastes first puts its own content there. Dialog answers are queued in the fixture's prompts
// before the action that asks for them; SessionFixture::settle() then lets the queued work run
// before the checks.
class TestSessionFlows : public QObject {
    Q_OBJECT
private slots:
    void droppedPictureIsConvertedAndNamedAfterItsFile();
    void batchListsItsFailures();
    void batchInTheArduboyFormatKeepsItsFailureTexts();
    void screenOutlinesToggleOnlyOutsideABatch();
    void formatComboOnItsCurrentIndexDoesNothing();
    void formatComboTurnsTheCode();
    void singlePictureErrors_data();
    void singlePictureErrors();
    void cancelledConversionChangesNothing();
    void cancelledBatchPictureIsListed();
    void loadButtonTakesTheChosenFile();
    void saveDialogsProposeThePicturesName();
    void recentFilesAreKept();
    void loadButtonOpensNamesThatAreNotUtf8();
    void commandLinePicturesRunFromTheEventLoop();
    void clipboardText_data();
    void clipboardText();
    void clipboardPictureSizes_data();
    void clipboardPictureSizes();
    void clipboardPictureBytes_data();
    void clipboardPictureBytes();
    void zoomSliderRedrawsAndLabels();
};

void TestSessionFlows::droppedPictureIsConvertedAndNamedAfterItsFile() {
    SessionFixture app;
    app.open();
    const QString file = app.writePicture("my sprite-1.png", 3, 2, Checker);
    app.drop({file});
    QVERIFY(app.state().imageSlots.empty());  // converted only once the event loop runs
    SessionFixture::settle();
    QCOMPARE(app.state().imageSlots.size(), std::size_t(1));
    // The record is width, height, then the rows, each padded to whole bytes with the leftmost
    // pixel in the highest bit: 101 gives 0xA0 and 010 gives 0x40.
    QCOMPARE(HeldRecord(app.state().imageSlots[0]), std::string("\x03\x02\xA0\x40", 4));
    // Each name in the list is closed by a carriage return, the last one too.
    QCOMPARE(app.state().fileList, file.toStdString() + "\r");
    const QString code = app.view.codeText();
    QCOMPARE(ArrayCount(code), 1);
    // The array's name is the file's name without its suffix and without the characters an
    // identifier cannot hold: "my sprite-1.png" becomes mysprite1.
    QVERIFY(
        code.contains("PROGMEM const unsigned char mysprite1[] = \r\n{\r\n  3,2,\r\n  0xA0,\r\n  0x40,\r\n}; \r\n"));
    // Two rows of one byte each; the width and height written ahead of them are not counted.
    QCOMPARE(app.view.status(), QString("3x2 pixels, 2 bytes"));
}

void TestSessionFlows::batchListsItsFailures() {
    SessionFixture app;
    app.open();
    const QString good = app.writePicture("good.png", 8, 1, Black);
    const QString bad = app.writeNotAPicture("bad.png");
    // 300 is over the 255 pixels a side may have in a batch, so this file is readable yet still
    // fails, with a reason of its own.
    const QString wide = app.writePicture("wide.png", 300, 2, Black);
    app.drop({good, bad, wide});
    SessionFixture::settle();
    const ImageSlots& got = app.state().imageSlots;
    // A mismatch here leaves the test at once, so the indexing below cannot run past the end.
    // Failed files keep their place, so slot and file stay in step.
    QCOMPARE(got.size(), std::size_t(3));
    // Eight black pixels fill exactly one byte, 0xFF, after the width 8 and the height 1.
    QCOMPARE(got[0], Held(std::string("\x08\x01\xFF", 3)));
    QCOMPARE(FailureText(got[1]), std::string("ko: bad image (not a picture Dotwright reads)"));
    QCOMPARE(FailureText(got[2]), std::string("ko dim > 255 (300x2)"));
    QCOMPARE(ArrayCount(app.view.codeText()), 1);
    QVERIFY(app.view.codeText().contains("unsigned char good[]"));
    QVERIFY(app.prompts.errors.isEmpty());  // a batch shows no message box
}

void TestSessionFlows::batchInTheArduboyFormatKeepsItsFailureTexts() {
    SessionFixture app;
    app.open();
    // The format is set before the drop, so the batch's code is generated in it from the start.
    app.chooseFormat(1);
    const QString one = app.writePicture("one.png", 3, 2, Checker);
    const QString bad = app.writeNotAPicture("two.gif");
    app.drop({one, bad});
    SessionFixture::settle();
    const ImageSlots& got = app.state().imageSlots;
    QCOMPARE(HeldRecord(got[0]), std::string("\x03\x02\xA0\x40", 4));  // held as it looks, written turned
    QCOMPARE(FailureText(got[1]), std::string("ko: bad image (not a picture Dotwright reads)"));
    // The 3 x 2 picture is written as 2,3 in this format, while the slot checked above still says
    // 3 x 2.
    QVERIFY(app.view.codeText().contains("  2,3,\r\n"));
}

void TestSessionFlows::screenOutlinesToggleOnlyOutsideABatch() {
    SessionFixture app;
    app.open();
    // Two files dropped together make the list a batch, the state in which the first toggle is
    // tried.
    app.drop({app.writePicture("a.png", 2, 2, Black), app.writePicture("b.png", 2, 2, Black)});
    SessionFixture::settle();
    app.session->toggleScreenOutlines();
    QCOMPARE(app.state().showFrames, 1);

    // A cancelled load still resets the list to the single entry "Bmp", which ends the batch; the
    // same toggle then brings the flag to 0.
    app.session->loadButton();  // the scripted dialog is cancelled
    SessionFixture::settle();
    QCOMPARE(app.state().fileList, std::string("Bmp\r"));
    app.session->toggleScreenOutlines();
    QCOMPARE(app.state().showFrames, 0);
}

void TestSessionFlows::formatComboOnItsCurrentIndexDoesNothing() {
    SessionFixture app;
    app.open();
    app.drop({app.writePicture("p.png", 3, 2, Checker)});
    SessionFixture::settle();
    // The text goes straight into the view, behind the session's back. If the call below generated
    // the code again, this text would be overwritten and the comparison would fail.
    app.view.code = "typed by the user";
    app.session->formatChosen();
    QCOMPARE(app.view.code, QString("typed by the user"));
    QCOMPARE(HeldRecord(app.state().imageSlots[0]), std::string("\x03\x02\xA0\x40", 4));
}

void TestSessionFlows::formatComboTurnsTheCode() {
    SessionFixture app;
    app.open();
    app.drop({app.writePicture("p.png", 3, 2, Checker)});
    SessionFixture::settle();
    app.chooseFormat(1);
    QCOMPARE(app.state().outputFormat, 1);
    // Here a byte holds a column of the picture, its top row in bit 0. Column 0 has only the top
    // pixel set, 0x01; column 1 only the lower one, 0x02; column 2 is like column 0.
    QVERIFY(app.view.codeText().contains("  2,3,\r\n  0x01,\r\n  0x02,\r\n  0x01,\r\n"));
    app.chooseFormat(0);
    QVERIFY(app.view.codeText().contains("  3,2,\r\n  0xA0,\r\n  0x40,\r\n"));
    // Both switches generate the code from the same held bitmap, which stays as it was loaded;
    // turning the bitmap itself would make repeated switches add up.
    QCOMPARE(HeldRecord(app.state().imageSlots[0]), std::string("\x03\x02\xA0\x40", 4));
}

// Fills the table for singlePictureErrors. The kind selects how the file is made, %1 stands for
// its path, and an empty message means that the picture must convert.
void TestSessionFlows::singlePictureErrors_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a picture") << "bad"
                                   << "Error loading image: %1: not a picture Dotwright reads";
    QTest::newRow("missing file") << "missing"
                                  << "Error loading image: %1: no such file";
    QTest::newRow("255 x 255") << "largest"
                               << "";
}

void TestSessionFlows::singlePictureErrors() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    SessionFixture app;
    app.open();
    QString file;
    if (kind == "bad") file = app.writeNotAPicture("x.png");
    // The path is only composed and no file is written there, so the open itself has to fail.
    if (kind == "missing") file = app.path("nowhere.png");
    if (kind == "largest") file = app.writePicture("x.png", 255, 255, Checker);
    app.drop({file});
    SessionFixture::settle();
    if (message.isEmpty()) {
        QVERIFY(app.prompts.errors.isEmpty());
        // A row of 255 pixels needs 32 bytes, since 31 hold only 248, and 255 rows of 32 bytes
        // make 8160.
        QCOMPARE(app.view.status(), QString("255x255 pixels, 8160 bytes"));
    } else {
        // Comparing the whole list also proves that the message came up once and not twice.
        QCOMPARE(app.prompts.errors, QStringList{message.arg(file)});
        QVERIFY(app.state().imageSlots.empty());
        QCOMPARE(app.view.codeText(), QString("\r\n/* --resulting code-- */"));
    }
    // Holds for both outcomes: after a conversion or an error, no decoded picture is left waiting
    // in the state.
    QVERIFY(app.state().currentPicture.isNone());
}

void TestSessionFlows::cancelledConversionChangesNothing() {
    SessionFixture app;
    app.open();
    app.drop({app.writePicture("first.png", 3, 2, Checker)});
    SessionFixture::settle();
    const QString before = app.view.codeText();

    const QString colour = app.writeColourPicture("colour.png", 10, 10);
    // Queued before the drop because the question comes up while the event loop runs, inside
    // settle(). False is the answer of a user who cancels.
    app.prompts.convertAnswers << ConvertAnswer{false};
    app.drop({colour});
    SessionFixture::settle();
    // Only the colour picture asked. The first one is pure black and white and was converted
    // without a dialog.
    QCOMPARE(app.prompts.conversionsShown.size(), 1);
    QCOMPARE(HeldRecord(app.state().imageSlots[0]), std::string("\x03\x02\xA0\x40", 4));
    QCOMPARE(app.view.codeText(), before);
    // The list keeps the new entry: the next generation names the array after it.
    QCOMPARE(app.state().fileList, colour.toStdString() + "\r");
    QVERIFY(app.state().currentPicture.isNone());
}

void TestSessionFlows::cancelledBatchPictureIsListed() {
    SessionFixture app;
    app.open();
    const QString good = app.writePicture("good.png", 8, 1, Black);
    const QString colour = app.writeColourPicture("colour.png", 4, 4);
    // One answer is enough for three files, since the black picture needs no dialog either time it
    // appears.
    app.prompts.convertAnswers << ConvertAnswer{false};
    app.drop({good, colour, good});
    SessionFixture::settle();
    QCOMPARE(app.prompts.conversionsShown.size(), 1);
    const ImageSlots& got = app.state().imageSlots;
    QCOMPARE(got.size(), std::size_t(3));
    QCOMPARE(FailureText(got[1]), std::string("ko: cancelled"));
    QCOMPARE(got[0], Held(std::string("\x08\x01\xFF", 3)));
    QCOMPARE(got[2], got[0]);  // the batch goes on after a cancel
    // Three entries but two arrays: the cancelled one takes a slot and a line in the listing, yet
    // gives no code.
    QCOMPARE(ArrayCount(app.view.codeText()), 2);
    QVERIFY(!app.view.codeText().contains("colour"));

    // The listing shows the entry's failure text where a bitmap's size would be.
    DrawingSurface expected(app.view.surface.surfaceSize());
    ImageSlots listed = got;
    // The expected drawing gets the session's own list and zoom, so it can differ from the view
    // only in how the entries are shown.
    DrawCanvas(expected, {app.state().fileList, listed, app.state().zoomFactor, true, {}});
    QCOMPARE(app.view.surface.image(), expected.image());
    // The counter-check: with another failure in the same slot the drawing must differ. Without
    // it, the equality above would also hold if the failure text were never drawn.
    ImageSlots notCancelled = got;
    notCancelled[1] = PictureEntry::failed({kBadImage, {}});
    DrawCanvas(expected, {app.state().fileList, notCancelled, app.state().zoomFactor, true, {}});
    QVERIFY(app.view.surface.image() != expected.image());
}

void TestSessionFlows::loadButtonTakesTheChosenFile() {
    SessionFixture app;
    app.open();
    // Only the last suffix is cut off, and the dot that remains is dropped from the identifier:
    // "Logo.final.bmp" gives Logofinal.
    const QString file = app.writePicture("Logo.final.bmp", 9, 2, Black);
    // The answers are used up in order, one for each load: the good file first, then the one that
    // is no picture.
    app.prompts.openAnswers << file << app.writeNotAPicture("junk.png");
    app.session->loadButton();
    SessionFixture::settle();
    QCOMPARE(app.state().fileList, file.toStdString() + "\r");
    QVERIFY(app.view.codeText().contains("unsigned char Logofinal[]"));

    app.session->loadButton();
    SessionFixture::settle();
    QCOMPARE(app.prompts.errors,
             QStringList{"Error loading image: " + app.path("junk.png") + ": not a picture Dotwright reads"});
    // After a failed load the list names no file any more, while the code made from the earlier
    // bitmap stays as it was.
    QCOMPARE(app.state().fileList, std::string("Bmp\r"));
    QVERIFY(app.view.codeText().contains("unsigned char Logofinal[]"));  // the bitmap stays

    // Several files chosen at once are a batch, in the order chosen.
    const QString second = app.writePicture("second.png", 2, 2, Black);
    // "second.png" comes first although it sorts after "Logo.final.bmp", so a list put in
    // alphabetical order would be noticed.
    app.prompts.openManyAnswers << QStringList{second, file};
    app.session->loadButton();
    SessionFixture::settle();
    QCOMPARE(app.state().fileList, second.toStdString() + "\r" + file.toStdString() + "\r");
    QCOMPARE(app.state().imageSlots.size(), std::size_t(2));
    QVERIFY(app.view.codeText().indexOf("second[]") < app.view.codeText().indexOf("Logofinal[]"));
}

// Each picture opened alone goes first; the list outlives the session.
void TestSessionFlows::recentFilesAreKept() {
    SessionFixture app;
    app.open();
    const QString a = app.writePicture("a.png", 2, 2, Black);
    const QString b = app.writePicture("b.png", 3, 2, Black);
    // Opening a for the second time must move it to the front and not list it twice: the three
    // loads give a, b.
    for (const QString& file : {a, b, a}) {
        app.drop({file});
        SessionFixture::settle();
    }
    // Had the batch been recorded file by file, b would have come last and now stood in front, so
    // the expected order a, b also proves that it was not.
    app.drop({a, b});  // a batch is not
    SessionFixture::settle();
    const std::vector<std::string> expected{a.toStdString(), b.toStdString()};
    QCOMPARE(app.state().recentFiles, expected);

    SessionFixture again;
    // A second session on the first one's preferences path. The first is still alive, so the list
    // must already be on disk and cannot depend on being written when a session ends.
    again.session = std::make_unique<Session>(again.view, again.prompts, app.preferencesPath());
    again.session->start();
    QCOMPARE(again.state().recentFiles, expected);
    // The index counts from 0 at the most recent, so 1 is b; opening it moves it to the front.
    again.session->openRecent(1);
    SessionFixture::settle();
    QCOMPARE(again.state().fileList, b.toStdString() + "\r");
    QVERIFY(again.view.codeText().contains("unsigned char b[]"));
    QCOMPARE(again.state().recentFiles.front(), b.toStdString());
    QVERIFY(again.prompts.errors.isEmpty());

    // The preferences' folder not made yet: it is made for the list.
    SessionFixture fresh;
    // Two levels are missing, so creating just the last folder would not be enough.
    const QString folder = fresh.path("not/made");
    fresh.session = std::make_unique<Session>(fresh.view, fresh.prompts, folder + "/dotwright.cfg");
    fresh.session->start();
    fresh.drop({a});
    SessionFixture::settle();
    QVERIFY(fresh.prompts.errors.isEmpty());
    // The list is a file of its own beside the preferences, named by adding ".recent", with one
    // path to a line.
    QCOMPARE(ReadAll(folder + "/dotwright.cfg.recent"), a.toUtf8() + "\n");
}

// The picture's folder and name with the file's suffix; a pasted picture or
// a batch gives a name alone, for the dialog's folder.
void TestSessionFlows::saveDialogsProposeThePicturesName() {
    SessionFixture app;
    app.open();
    const QString file = app.writePicture("Logo.final.png", 9, 2, Black);
    app.drop({file});
    SessionFixture::settle();
    // None of the three saves has an answer queued; what counts is the name each dialog was
    // offered. The folder and "Logo.final" are kept and only the last suffix changes.
    app.session->exportBitmap(ids::MenuSaveBitmap);
    app.session->saveHeader();
    app.session->saveXbm();
    QCOMPARE(app.prompts.proposals,
             QStringList({app.path("Logo.final.bmp"), app.path("Logo.final.h"), app.path("Logo.final.xbm")}));

    app.prompts.proposals.clear();
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QGuiApplication::clipboard()->setImage(picture);
    // A paste is finished when the call returns, unlike a drop, so the export can follow without
    // settling first.
    app.session->pastePicture();
    app.session->exportBitmap(ids::MenuSaveBitmap);
    app.drop({file, app.writePicture("b.png", 2, 2, Black)});
    SessionFixture::settle();
    app.session->saveHeader();
    QCOMPARE(app.prompts.proposals, QStringList({"bitmap.bmp", "sprites.h"}));
}

// The dialog shows "caf\xe9" as "caf\uFFFD"; the file opens by its bytes,
// folder and file, saves go into that folder, and a name two files could
// stand for opens neither.
void TestSessionFlows::loadButtonOpensNamesThatAreNotUtf8() {
    SessionFixture app;
    app.open();
    // The names are put together as bytes. 0xE9 followed by a plain letter or a dot is not valid
    // UTF-8, so a QString could not carry it to the file system and back.
    const QByteArray root = QFile::encodeName(app.path(QString()));
    const QByteArray folder = root + "/d\xe9j\xe0";
    const QByteArray file = folder + "/caf\xe9.png";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    // The fixture writes the picture under an ordinary name, and the system call then gives it the
    // name that Qt's own functions cannot express.
    QCOMPARE(::rename(QFile::encodeName(app.writePicture("a.png", 3, 2, Black)).constData(), file.constData()), 0);
    // The two names differ in one byte, but both decode to the same text, so the name from the
    // dialog cannot tell which file was meant.
    const QByteArray twin[] = {root + "/tw\xe9.png", root + "/tw\xe8.png"};
    for (const QByteArray& name : twin)
        QCOMPARE(::rename(QFile::encodeName(app.writePicture("b.png", 2, 2, Black)).constData(), name.constData()), 0);

    // decodeName gives the lossy text a file dialog would hand over, with the undecodable bytes
    // already replaced.
    app.prompts.openAnswers << QFile::decodeName(file) << QFile::decodeName(twin[0]);
    app.session->loadButton();
    SessionFixture::settle();
    // Results are copied into locals and compared only after the clean-up. A failing check returns
    // from the test at once and would leave behind files that Qt cannot delete.
    const std::string opened = app.state().fileList;
    const bool converted = app.state().imageSlots.size() == 1 && !app.state().imageSlots[0].isFailure();
    // The saves go into that folder too.
    const QByteArray saved[] = {folder + "/out.bmp", folder + "/out.h", folder + "/out.xbm"};
    for (const QByteArray& name : saved) app.prompts.saveAnswers << QFile::decodeName(name);
    app.session->exportBitmap(ids::MenuSaveBitmap);
    app.session->saveHeader();
    app.session->saveXbm();
    bool written = true;
    // unlink succeeds only if a file exists under exactly these bytes, so one call both proves
    // that the save reached the folder and removes its file.
    for (const QByteArray& name : saved) written = written && ::unlink(name.constData()) == 0;
    app.session->loadButton();
    SessionFixture::settle();
    const QStringList errors = app.prompts.errors;
    for (const QByteArray& name : {file, twin[0], twin[1]}) ::unlink(name.constData());  // Qt cannot remove them
    ::rmdir(folder.constData());

    // The list keeps the bytes of the real name, not the replacement text the dialog showed.
    QCOMPARE(QByteArray::fromStdString(opened), file + "\r");
    QVERIFY(converted);
    QVERIFY(written);
    // The one error belongs to the ambiguous name; the first load and the three saves raised none.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].endsWith(": no such file"), qPrintable(errors[0]));
}

void TestSessionFlows::commandLinePicturesRunFromTheEventLoop() {
    SessionFixture app;
    const QString a = app.writePicture("a.png", 2, 2, Black);
    const QString b = app.writePicture("b.png", 2, 2, Checker);
    // The pictures are written before the session opens, because their paths are handed over at
    // the start. Opening decodes a single picture, and the conversion waits for the event loop.
    app.open(Entries({a}));
    QVERIFY(app.state().imageSlots.empty());
    QVERIFY(!app.state().currentPicture.isNone());  // decoded during set-up
    SessionFixture::settle();
    QCOMPARE(app.state().imageSlots.size(), std::size_t(1));

    SessionFixture app2;
    // The same file given twice is not merged: it takes two slots and gives two arrays.
    app2.open(Entries({a, b, a}));
    SessionFixture::settle();
    QCOMPARE(app2.state().imageSlots.size(), std::size_t(3));
    QCOMPARE(ArrayCount(app2.view.codeText()), 3);
}

void TestSessionFlows::clipboardText_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("LF becomes CR LF") << "a\nb"
                                      << "a\r\nb";
    // One CR LF is enough to leave the whole text alone, including the bare LF further on.
    QTest::newRow("CR LF present: unchanged") << "a\r\nb\nc"
                                              << "a\r\nb\nc";
    QTest::newRow("lone CRs unchanged") << "a\rb"
                                        << "a\rb";
}

void TestSessionFlows::clipboardText() {
    QFETCH(QString, clipboard);
    QFETCH(QString, pasted);
    SessionFixture app;
    app.open();
    app.view.code = "[]";
    // The cursor stands between the brackets, so the result shows that the text was inserted there
    // and nothing around it was replaced.
    app.view.cursor = 1;
    auto* data = new QMimeData;
    data->setText(clipboard);
    data->setImageData(QImage(4, 4, QImage::Format_RGB32));  // text wins over a picture
    // The clipboard takes ownership of the data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    app.session->pasteFromClipboard();
    // The paste also puts the converted text back on the clipboard, as text alone, which is why
    // the picture offered with it is gone.
    QCOMPARE(QGuiApplication::clipboard()->text(), pasted);
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());
    QString inBox = pasted;
    // The box holds plain LF line ends. CR LF must be replaced first: the other way round "a\r\nb"
    // would become "a\n\nb", with an empty line too many.
    inBox.replace("\r\n", "\n").replace('\r', '\n');
    QCOMPARE(app.view.code, "[" + inBox + "]");
    QVERIFY(app.state().imageSlots.empty());
}

void TestSessionFlows::clipboardPictureSizes_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("255 x 255") << QSize(255, 255) << true;
    // Larger, fitted to the screen in use (black stays black: taken at once).
    QTest::newRow("256 x 10") << QSize(256, 10) << true;
    QTest::newRow("10 x 256") << QSize(10, 256) << true;
}

void TestSessionFlows::clipboardPictureSizes() {
    QFETCH(QSize, size);
    QFETCH(bool, accepted);
    SessionFixture app;
    app.open();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QGuiApplication::clipboard()->setImage(image);
    app.session->pasteFromClipboard();
    if (accepted) {
        QVERIFY(app.prompts.errors.isEmpty());
        // A pasted picture has no file, so it is listed, and its array named, as "Bmp".
        QCOMPARE(app.state().fileList, std::string("Bmp\r"));
        QCOMPARE(app.state().imageSlots.size(), std::size_t(1));
        QVERIFY(app.view.codeText().contains("PROGMEM const unsigned char Bmp[] ="));
    } else {
        QCOMPARE(app.prompts.errors, QStringList{QString("Error: image cannot be bigger than 255x255 (it is %1x%2)")
                                                     .arg(size.width())
                                                     .arg(size.height())});
        QVERIFY(app.state().imageSlots.empty());
    }

    QGuiApplication::clipboard()->clear();  // an empty clipboard changes nothing
    const QString before = app.view.codeText();
    app.session->pasteFromClipboard();
    QCOMPARE(app.view.codeText(), before);
}

// Another program's picture comes as a file's bytes, which Qt converts only
// up to its allocation limit (128 MB): the decoder reads them, and the paste
// refuses or scales the picture as a file of it would be.
void TestSessionFlows::clipboardPictureBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("scaleLarge");
    QTest::addColumn<QString>("error");  // the start of the message; empty when converted
    QTest::addColumn<QSize>("bitmap");
    // 8192 x 4882 is 39,993,344 pixels, just under the limit; one more row would make 40,001,536.
    const QByteArray large = StripedPng(8192, 4882);  // 40 megapixels at most
    // Each side is within 8192, but the area is 67,108,864 pixels, so the megapixel limit alone
    // refuses it.
    const QByteArray huge = StripedPng(8192, 8192);
    QTest::newRow("small") << StripedPng(3, 2) << false << QString() << QSize(3, 2);
    // The height decides the scale: 4882 rows become 48, and 8192 x 48 / 4882 is about 80.5,
    // rounded to 81 columns.
    QTest::newRow("8192x4882") << large << false << QString() << QSize(81, 48);
    QTest::newRow("8192x4882, large pictures scaled") << large << true << QString() << QSize(81, 48);
    QTest::newRow("8192x8192") << huge << false
                               << "Error: image cannot be bigger than 8192x8192 or 40 megapixels (it is 8192x8192)"
                               << QSize();
    QTest::newRow("8192x8192, large pictures scaled")
        << huge << true << "Error: image cannot be bigger than 8192x8192 or 40 megapixels (it is 8192x8192)" << QSize();
    // The first 200 bytes still hold the PNG signature and header, so the data is recognised as a
    // picture and fails later, as damaged.
    QTest::newRow("damaged") << large.left(200) << false << "Error loading image: the clipboard: damaged picture"
                             << QSize();
    // The bytes are offered as image/png all the same, so the content decides and not the type it
    // is labelled with.
    QTest::newRow("not a picture") << QByteArray("just text") << false
                                   << "Error loading image: the clipboard: not a picture Dotwright reads" << QSize();
}

void TestSessionFlows::clipboardPictureBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, scaleLarge);
    QFETCH(QString, error);
    QFETCH(QSize, bitmap);
    SessionFixture app;
    app.open();
    app.state().scaleLargePictures = scaleLarge;
    auto* data = new QMimeData;
    // The encoded bytes are set under their type, not as a QImage, so the paste has to decode them
    // itself.
    data->setData("image/png", bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    app.session->pasteFromClipboard();
    if (!error.isEmpty()) {
        QCOMPARE(app.prompts.errors.size(), 1);
        QVERIFY2(app.prompts.errors[0].startsWith(error), qPrintable(app.prompts.errors[0]));
        QVERIFY(app.state().imageSlots.empty());
        // Rows with an error carry no bitmap size, so the checks below do not apply to them.
        return;
    }
    QCOMPARE(app.prompts.errors, QStringList());
    // Stripes scaled down are grey: the dialog asks. Unscaled they are black and white.
    QCOMPARE(app.prompts.conversionsShown.size(), bitmap == QSize(3, 2) ? 0 : 1);
    QCOMPARE(app.state().imageSlots.size(), std::size_t(1));
    const Bitmap& held = app.state().imageSlots[0].image();
    QCOMPARE(QSize(held.width(), held.height()), bitmap);
}

void TestSessionFlows::zoomSliderRedrawsAndLabels() {
    SessionFixture app;
    app.open();
    app.drop({app.writePicture("p.png", 4, 4, Black)});
    SessionFixture::settle();
    // The zoom goes up and then back down, so the last step also checks a redraw at a smaller size
    // than the one before. No settling is needed: label, state and surface are up to date when the
    // call returns.
    for (int zoom : {1, 3, 4, 2}) {
        app.session->zoomMoved(zoom);
        QCOMPARE(app.view.zoomLabel, QString("zoom x%1").arg(zoom));
        QCOMPARE(app.state().zoomFactor, zoom);
        // The black square of pixel (1, 1) starts at (zoom, zoom).
        QCOMPARE(QColor(app.view.surface.image().pixel(zoom, zoom)), QColor(Qt::black));
    }
}

// Creates the application object that the clipboard and the event loop depend on, then runs the
// slots. The moc output is included afterwards because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestSessionFlows)
#include "test_session_flows.moc"
