// The code box commands, the canvas menu and the preference buttons, run on
// the session.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "bitmap/FileList.h"
#include "session/SessionFixture.h"

using namespace dw;
using namespace dw::test;

namespace {
bool Checker(int x, int y) { return (x + y) % 2 == 0; }

const QPoint kOnCanvas(20, 20);
}  // namespace

class TestSessionCommands : public QObject {
    Q_OBJECT
private slots:
    void arduboy2SpriteSheet();
    void frameFieldsChangedAfterTheLoadCutTheSheetAnew();
    void displayFormatsAndXbmFile();
    void sizeBoxFollowsTheChosenFormat();
    void parseErrorSelectsTheFaultyValue();
    void arrayPickedIsReadAgainForTheSameText();
    void canvasMenuOnlyForOneBitmap();
    void fxDataOfABatch();
    void savedBitmapIsTheNaturalPicture();
    void failedSaveIsReportedAsFailure();
    void copiedBitmapIsWxH();
    void preferencesButtonTurnsTheCode();
    void preferencesAreNotReadFromElsewhere();
};

void TestSessionCommands::parseErrorSelectsTheFaultyValue() {
    SessionFixture app;
    app.open();
    // The controls keep their settings, not the shape of the table that failed.
    app.view.controls.code = CodeOptions{true, false, false};
    app.view.code = "x[] = {\n  8,2,\n  0xG1,\n  0xFF\n};";
    app.session->parseCode();
    QCOMPARE(app.view.status(), QString("Error, invalid value: 0xG1"));
    QCOMPARE(app.view.selectedText(), QString("0xG1"));
    QCOMPARE(app.view.controls.code, (CodeOptions{true, false, false}));
    QVERIFY(app.state().imageSlots.empty());

    // Positions count characters, not the bytes of their UTF-8 form.
    app.view.code = "/* \u00e9\u00e9 */ x[] = {\n  8,1,\n  0xZZ,\n};";
    app.session->parseCode();
    QCOMPARE(app.view.selectedText(), QString("0xZZ"));
}

// A sound table, an image and its mask: the list names all three, the image
// is read with its mask, and a pick holds for that very text only.
void TestSessionCommands::arrayPickedIsReadAgainForTheSameText() {
    SessionFixture app;
    app.open();
    Options options = app.view.controls;
    options.output.format = OutputFormat::Arduboy2;
    app.view.controls = options;
    const QString code =
        "const uint16_t song[] = { 262, 4 };\n"
        "const uint8_t ball[] = { 8, 8, 0x00, 0x3C, 0x42, 0x81, 0x81, 0x42, 0x3C, 0x00 };\n"
        "const uint8_t ballMask[] = { 0x00, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x00 };\n";
    app.view.code = code;
    app.session->parseCode();
    QCOMPARE(app.view.arrays, (std::vector<ArrayChoice>{{"song", 2, 1}, {"ball", 10, 2}, {"ballMask", 8, 3}}));
    QCOMPARE(app.view.currentArray, 1);
    QVERIFY(app.state().imageSlots.front().frames().front().mask.has_value());

    app.session->arrayPicked(2);  // the mask on its own, 8 values as one 8x8 page
    QCOMPARE(app.view.currentArray, 2);
    QCOMPARE(app.view.status(), QString("Error: unknown dimensions (WxH)"));
    app.session->parseCode();
    QCOMPARE(app.view.currentArray, 2);

    app.view.code = code + "\n";  // another text: the picture again
    app.session->parseCode();
    QCOMPARE(app.view.currentArray, 1);

    app.view.code = "const uint8_t ball[] = { 8, 1, 0x3C };";
    app.session->parseCode();
    QVERIFY(app.view.arrays.empty());
}

void TestSessionCommands::canvasMenuOnlyForOneBitmap() {
    SessionFixture app;
    app.open();
    app.session->canvasMenu(kOnCanvas);  // no bitmap yet
    QCOMPARE(app.prompts.menusShown, 0);

    app.drop({app.writePicture("a.png", 3, 2, Checker), app.writePicture("b.png", 3, 2, Checker)});
    SessionFixture::settle();
    app.session->canvasMenu(kOnCanvas);  // a batch
    QCOMPARE(app.prompts.menusShown, 0);

    app.drop({app.writePicture("c.png", 3, 2, Checker)});
    SessionFixture::settle();
    app.session->canvasMenu(kOnCanvas);
    QCOMPARE(app.prompts.menusShown, 1);
}

// A batch's pictures, named as their arrays are, the sheet cut by its name.
void TestSessionCommands::fxDataOfABatch() {
    SessionFixture app;
    app.open();
    app.session->exportFxData();  // nothing to export: no folder asked for
    QVERIFY(app.prompts.saveAnswers.isEmpty());
    app.drop({app.writePicture("run_3x2.png", 6, 2, Checker), app.writePicture("run.png", 3, 2, Checker)});
    SessionFixture::settle();
    QVERIFY(QDir().mkpath(app.path("fx")));
    app.prompts.saveAnswers << app.path("fx");
    app.session->exportFxData();
    QVERIFY2(app.view.status().startsWith("FX data (17 bytes) saved in "), qPrintable(app.view.status()));
    const QByteArray header = app.readFile("fx/fxdata.h");
    QVERIFY2(header.contains("constexpr uint24_t run = 0x000000;\n") &&
                 header.contains("constexpr uint8_t  run_frames = 2;\n") &&
                 header.contains("constexpr uint24_t run_2 = 0x00000A;\n"),
             header.constData());
    QCOMPARE(app.readFile("fx/fxdata-data.bin").size(), 17);
    QCOMPARE(app.readFile("fx/fxdata.bin").size(), 256);
}

void TestSessionCommands::savedBitmapIsTheNaturalPicture() {
    SessionFixture app;
    app.open();
    app.chooseFormat(1);
    app.drop({app.writePicture("p.png", 3, 2, Checker)});
    SessionFixture::settle();
    const std::string turned = HeldRecord(app.state().imageSlots[0]);

    const QString target = app.path("out.bmp");
    app.prompts.menuAnswers << ids::MenuSaveBitmap;
    app.prompts.saveAnswers << target;
    app.session->canvasMenu(kOnCanvas);
    QCOMPARE(app.view.status(), "Saved as " + QString::fromStdString(ShortenPath(target.toStdString())));
    const QImage saved(target);
    QCOMPARE(saved.size(), QSize(3, 2));
    QCOMPARE(QColor(saved.pixel(0, 0)), QColor(Qt::black));
    QCOMPARE(QColor(saved.pixel(1, 0)), QColor(Qt::white));
    QCOMPARE(QColor(saved.pixel(1, 1)), QColor(Qt::black));
    QCOMPARE(app.readFile("out.bmp").size(), 1098);
    QCOMPARE(HeldRecord(app.state().imageSlots[0]), turned);  // the held picture is untouched
}

void TestSessionCommands::failedSaveIsReportedAsFailure() {
    SessionFixture app;
    app.open();
    app.drop({app.writePicture("p.png", 3, 2, Checker)});
    SessionFixture::settle();
    // A folder that does not exist cannot take the file, even for root.
    app.prompts.menuAnswers << ids::MenuSaveBitmap;
    app.prompts.saveAnswers << app.path("no/such/folder/x.bmp");
    app.session->canvasMenu(kOnCanvas);
    QVERIFY(app.view.status().startsWith("Error: could not save "));

    app.prompts.menuAnswers << ids::MenuSaveBitmap;  // a cancelled save dialog does nothing
    const qsizetype shown = app.view.statuses.size();
    app.session->canvasMenu(kOnCanvas);
    QCOMPARE(app.view.statuses.size(), shown);
}

void TestSessionCommands::copiedBitmapIsWxH() {
    SessionFixture app;
    app.open();
    app.drop({app.writePicture("p.png", 9, 3, Checker)});
    SessionFixture::settle();
    app.prompts.menuAnswers << ids::MenuCopyToClipboard;
    app.session->canvasMenu(kOnCanvas);
    QCOMPARE(app.view.status(), QString("1-bpp bitmap copied to clipboard."));
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(9, 3));
    QCOMPARE(copied.depth(), 32);
    QCOMPARE(QColor(copied.pixel(0, 0)), QColor(Qt::black));
    QCOMPARE(QColor(copied.pixel(8, 1)), QColor(Qt::white));
}

void TestSessionCommands::preferencesButtonTurnsTheCode() {
    SessionFixture app;
    app.open();
    app.drop({app.writePicture("p.png", 3, 2, Checker)});
    SessionFixture::settle();
    app.writeFile("dotwright.cfg", "[Pref]\r\nRotate_90d=1\r\n");
    app.session->loadPreferencesButton();
    QCOMPARE(app.view.controls.output.format, OutputFormat::Arduboy);
    QCOMPARE(app.state().outputFormat, 1);
    QVERIFY(app.view.codeText().contains("  2,3,\r\n  0x01,\r\n  0x02,\r\n  0x01,\r\n"));
    QCOMPARE(app.view.status(), QString("Preferences loaded."));
}

void TestSessionCommands::preferencesAreNotReadFromElsewhere() {
    // Only the injected path counts: a file in TEMP is not the session's.
    SessionFixture app;
    PictureFolder other;
    qputenv("TEMP", other.dir.path().toLocal8Bit());
    other.writeFile("test_session_commands.cfg", "[Pref]\r\nZoom_level=3\r\n");
    app.open();
    QCOMPARE(app.state().zoomFactor, 2);
    QVERIFY(app.view.statuses.isEmpty());
    app.session->savePreferences();
    QCOMPARE(app.view.status(), QString("Preferences saved."));
    QVERIFY(app.readFile("dotwright.cfg").startsWith("[Pref]\r\n"));
    QVERIFY(other.readFile("test_session_commands.cfg").contains("Zoom_level=3"));
    qunsetenv("TEMP");
}

// A transparent sheet named with its frame size, in the Arduboy2 format:
// frames, the plus mask, the compressed count, the code read back, and the
// sprite options kept in the preferences.
void TestSessionCommands::arduboy2SpriteSheet() {
    SessionFixture app;
    app.open();
    app.chooseFormat(2);
    QImage sheet(16, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            sheet.setPixel(x, y, x % 8 == 0 ? 0x00000000u : (x + y) % 3 == 0 ? 0xFFFFFFFFu : 0xFF000000u);
    const QString file = app.path("ball_8x8.png");
    QVERIFY(sheet.save(file));
    app.state().conversion.background = Background::Black;  // pure black and white once composed: no dialog
    app.drop({file});
    SessionFixture::settle();
    QVERIFY(app.prompts.conversionsShown.isEmpty());
    const QString code = app.view.codeText();
    QVERIFY(code.contains("unsigned char ball[] = \r\n{\r\n  8,8,\r\n  // frame 0\r\n  0x00,0x00,"));
    QVERIFY(code.contains("  // frame 1\r\n"));
    // Two frames, image and mask; the remembered background was used.
    QCOMPARE(app.view.status(), QString("16x8 pixels, 32 bytes; composed over black"));

    app.view.controls.output.compress = true;
    app.session->outputOptionChanged();
    QCOMPARE(app.view.status(), QString("16x8 pixels, 36 bytes (32 uncompressed); composed over black"));
    QVERIFY(app.view.codeText().contains("unsigned char ball_mask_1[] ="));

    // Read back: two frames of their own, the same code but for the name.
    const QString compressed = app.view.codeText();
    app.view.code = app.view.code.replace(QStringLiteral("ball"), QStringLiteral("Bmp"));
    app.session->parseCode();
    QCOMPARE(app.state().imageSlots.size(), std::size_t{1});
    QCOMPARE(app.state().imageSlots[0].pictures().size(), std::size_t{2});
    app.session->generateCode();
    QCOMPARE(app.view.codeText(), QString(compressed).replace(QStringLiteral("ball"), QStringLiteral("Bmp")));

    app.session->savePreferences();
    const QByteArray saved = app.readFile("dotwright.cfg");
    QVERIFY(saved.contains("Rotate_90d=2\r\n"));
    QVERIFY(saved.contains("Compress=1\r\n"));
    QVERIFY(!saved.contains("Invert="));  // untouched options stay out of the file
    SessionFixture again;
    again.writeFile("dotwright.cfg", saved);
    again.open();
    QCOMPARE(again.view.controls.output.format, OutputFormat::Arduboy2);
    QVERIFY(again.view.controls.output.compress);
}

// The sheet is cut when it comes in; fields changed afterwards cut it anew
// from the whole picture, as a load with those fields would.
void TestSessionCommands::frameFieldsChangedAfterTheLoadCutTheSheetAnew() {
    SessionFixture app;
    app.open();
    app.chooseFormat(2);
    app.view.controls.output.constants = true;
    const QString sheet = app.writePicture("hero_8x8.png", 16, 8, Checker);
    app.drop({sheet});
    SessionFixture::settle();
    QVERIFY(app.view.codeText().contains("hero_frames = 2;"));  // the file name's grid
    QCOMPARE(app.view.status(), QString("16x8 pixels, 16 bytes"));

    app.view.controls.output.frames = {4, 4, 0};
    app.session->outputOptionChanged();
    QVERIFY(app.view.codeText().contains("hero_8x8_frames = 8;"));  // the fields win over the name
    QCOMPARE(app.view.status(), QString("16x8 pixels, 32 bytes"));
    const PictureEntry& entry = app.state().imageSlots.at(0);
    QCOMPARE(entry.frames().size(), std::size_t{8});
    QCOMPARE(entry.pictures().size(), std::size_t{1});
    const QString recut = app.view.codeText();

    SessionFixture loaded;
    loaded.open();
    loaded.chooseFormat(2);
    loaded.view.controls.output.constants = true;
    loaded.view.controls.output.frames = {4, 4, 0};
    loaded.drop({sheet});
    SessionFixture::settle();
    QCOMPARE(loaded.view.codeText(), recut);

    app.view.controls.output.frames = {};
    app.session->outputOptionChanged();
    QVERIFY(app.view.codeText().contains("hero_frames = 2;"));
    QCOMPARE(app.state().imageSlots.at(0).frames().size(), std::size_t{2});
}

void TestSessionCommands::displayFormatsAndXbmFile() {
    SessionFixture app;
    app.open();
    app.drop({app.writePicture("p.png", 3, 2, Checker)});
    SessionFixture::settle();
    // Custom: 8 rows of a column, the top in bit 7, 1 a dark pixel.
    app.view.controls.output.custom = {ByteAxis::Column, FirstPixel::HighBit, false};
    app.chooseFormat(6);
    QVERIFY(app.view.codeText().contains("  3,2,\r\n  0x80,0x40,0x80,\r\n"));
    QCOMPARE(app.view.status(), QString("3x2 pixels, 3 bytes"));

    app.prompts.saveAnswers << app.path("checker.xbm");
    app.session->saveXbm();
    QCOMPARE(app.view.status().left(9), QString("Saved as "));
    const QImage read(app.path("checker.xbm"));
    QCOMPARE(read.size(), QSize(3, 2));
    QCOMPARE(qGray(read.pixel(0, 0)) < 128, true);  // the checker's black corner
    QCOMPARE(qGray(read.pixel(1, 0)) < 128, false);

    app.view.controls.screen = 1;
    app.session->savePreferences();
    const QByteArray saved = app.readFile("dotwright.cfg");
    QVERIFY(saved.contains("Rotate_90d=6\r\nCustom_columns=1\r\nCustom_one_light=0\r\nScreen=1\r\n"));
    SessionFixture again;
    again.writeFile("dotwright.cfg", saved);
    again.open();
    QCOMPARE(again.view.controls.output.custom, (LayoutSwitches{ByteAxis::Column, FirstPixel::HighBit, false}));
    QCOMPARE(again.view.controls.screen, 1);
}

// Choosing a format whose library takes the size as arguments unticks
// "include size", and choosing one that reads it from the data ticks it; among
// formats alike the box keeps what the user chose, and stored preferences
// keep theirs.
void TestSessionCommands::sizeBoxFollowsTheChosenFormat() {
    SessionFixture app;
    app.open();
    app.drop({app.writePicture("p.png", 3, 2, Checker)});
    SessionFixture::settle();
    const auto choose = [&](OutputFormat format) { app.chooseFormat(static_cast<int>(format)); };
    const auto tick = [&](bool on) {
        app.view.controls.code.size = on;
        app.session->optionClicked();
    };
    choose(OutputFormat::Xbm);
    QVERIFY(!app.view.controls.code.size);
    QVERIFY(app.view.codeText().contains("{\r\n  0x02,\r\n  0x05,\r\n}"));  // drawXBM reads from the first byte
    tick(true);
    QVERIFY(app.view.codeText().contains("{\r\n  3,2,\r\n  0x02,"));
    choose(OutputFormat::Adafruit);
    QVERIFY(app.view.controls.code.size);
    tick(false);
    choose(OutputFormat::Arduboy2);
    QVERIFY(app.view.controls.code.size);
    QVERIFY(app.view.codeText().contains("{\r\n  3,2,"));
    tick(false);
    choose(OutputFormat::Gamebuino);
    QVERIFY(!app.view.controls.code.size);

    app.writeFile("dotwright.cfg", "[Pref]\r\nSize_header=1\r\nRotate_90d=5\r\n");
    app.session->loadPreferencesButton();
    QCOMPARE(app.view.controls.output.format, OutputFormat::Ssd1306);
    QVERIFY(app.view.controls.code.size);
    QVERIFY(app.view.codeText().contains("{\r\n  3,2,"));
}

QTEST_MAIN(TestSessionCommands)
#include "test_session_commands.moc"
