// How the session converts: the dialog only where the user is needed, the
// batch's remembered choices, large pictures, and the dialog's choices in
// the preferences.
#include <QFile>
#include <QTest>

#include "import/QtPicture.h"
#include "picture/Conversion.h"
#include "session/SessionFixture.h"

using namespace dw;
using namespace dw::test;

namespace {

// Every pixel has blue fixed at 90, so none is pure black or pure white and the picture needs a
// real conversion. Red grows with x and green with y: at w = 9, x = 1 gives 1 * 255 / 9 = 28 and x
// = 8 gives 226. The spread of shades makes results at different thresholds tell apart. The full
// path is returned, ready for drop().
QString WriteGreys(const PictureFolder& folder, const QString& name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 90));
    const QString file = folder.path(name);
    image.save(file);
    return file;
}

// Settings for computing an expected bitmap by a direct call to Convert; whatever is not the
// threshold keeps its default.
ConversionSettings AtThreshold(int threshold) {
    ConversionSettings settings;
    settings.threshold = threshold;
    return settings;
}

}  // namespace

// Qt Test calls the private slots as tests, running a slot once per row of the _data slot that
// shares its name. Each run builds its own SessionFixture, so no choice leaks from one row to the
// next. The pattern is the same throughout: script the prompts or set the state, drop files,
// settle, then compare the dialogs shown and the bitmaps held with what was expected.
class TestSessionConversion : public QObject {
    Q_OBJECT
private slots:
    void batchTakesTheRememberedThreshold_data();
    void batchTakesTheRememberedThreshold();
    void blackAndWhiteNeverAsks_data();
    void blackAndWhiteNeverAsks();
    void blackAndWhiteTakenAsItIs_data();
    void blackAndWhiteTakenAsItIs();
    void largeBlackAndWhiteIsFitted();
    void largePictures_data();
    void largePictures();
    void choicesKeptInThePreferences_data();
    void choicesKeptInThePreferences();
};

void TestSessionConversion::batchTakesTheRememberedThreshold_data() {
    QTest::addColumn<bool>("tick");
    QTest::newRow("ticked at 90") << true;
    QTest::newRow("not ticked") << false;
}

// Three grey pictures are dropped as one batch with a single scripted answer, threshold 90.
// Ticked, that answer serves all three; unticked, it serves the first, and the other two dialogs
// find no scripted answer and must end at 128.
void TestSessionConversion::batchTakesTheRememberedThreshold() {
    QFETCH(bool, tick);
    SessionFixture app;
    app.open();
    const QString a = WriteGreys(app, "a.png", 9, 5);
    const QString b = WriteGreys(app, "b.png", 12, 4);
    const QString c = WriteGreys(app, "c.png", 7, 7);
    app.prompts.convertAnswers << ConvertAnswer{true, 90, tick};
    app.drop({a, b, c});
    SessionFixture::settle();
    QCOMPARE(app.prompts.conversionsShown.size(), tick ? 1 : 3);
    const QString files[] = {a, b, c};
    // Ticked, this checks the one dialog for a.png; unticked, it also checks that the dialogs came
    // in the order of the dropped files.
    for (qsizetype i = 0; i < app.prompts.conversionsShown.size(); ++i) {
        const ConvertRequest& request = app.prompts.conversionsShown[i];
        QVERIFY(request.batch);
        QCOMPARE(request.settings.threshold, 128);                    // every dialog starts at 128
        QCOMPARE(QFile::decodeName(request.path.c_str()), files[i]);  // for its title
    }
    const ImageSlots& got = app.state().imageSlots;
    for (std::size_t i = 0; i < 3; ++i) {
        // Ticked gives 90, 90, 90; unticked gives 90, 128, 128.
        const int threshold = i == 0 || tick ? 90 : 128;
        QCOMPARE(got[i],
                 PictureEntry::of({Convert(PictureFromImage(QImage(files[i])), AtThreshold(threshold)).bitmap}));
    }
    // -1 stands for no remembered threshold, which no real threshold can be mistaken for.
    QCOMPARE(app.state().batchThreshold, tick ? 90 : -1);

    // A new batch forgets it: its first picture asks again.
    const qsizetype asked = app.prompts.conversionsShown.size();
    // No answers are left in the script, so neither dialog can tick anything and both pictures
    // ask: the count goes from 1 to 3 when ticked before, from 3 to 5 when not.
    app.drop({b, c});
    SessionFixture::settle();
    QCOMPARE(app.prompts.conversionsShown.size(), asked + 2);
    // At 128, not 90: the threshold ticked in the earlier batch did not reach this one.
    QCOMPARE(app.state().imageSlots[0],
             PictureEntry::of({Convert(PictureFromImage(QImage(b)), AtThreshold(128)).bitmap}));
}

// The sprite is the same in all rows; only the colour laid under its transparent pixels differs,
// and that decides whether the dialog is needed.
void TestSessionConversion::blackAndWhiteNeverAsks_data() {
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("asked");
    QTest::newRow("transparent over the face: asked") << int(Background::Face) << 1;
    QTest::newRow("transparent over white: taken") << int(Background::White) << 0;
    QTest::newRow("transparent over black: taken") << int(Background::Black) << 0;
}

// Black drawn on transparent, as pixel editors export sprites.
void TestSessionConversion::blackAndWhiteNeverAsks() {
    QFETCH(int, background);
    QFETCH(int, asked);
    SessionFixture app;
    app.open();
    app.state().conversion.background = static_cast<Background>(background);
    QImage sprite(3, 1, QImage::Format_ARGB32);
    sprite.fill(Qt::transparent);
    // Opaque black in the middle; the pixels on both sides keep alpha 0 and take the background.
    sprite.setPixel(1, 0, 0xFF000000u);
    sprite.save(app.path("sprite.png"));
    app.drop({app.path("sprite.png")});
    SessionFixture::settle();
    QCOMPARE(app.prompts.conversionsShown.size(), asked);
    // The row is packed from the high bit down, 1 for black. Over black all three pixels are set,
    // 1110 0000 = 0xE0; otherwise just the middle one, 0100 0000 = 0x40.
    const char expected = background == int(Background::Black) ? '\xE0' : '\x40';
    // The record is width 3, height 1, then the single row byte. The face row ends with the same
    // byte as the white one, though it went through the dialog.
    QCOMPARE(HeldRecord(app.state().imageSlots.at(0)), std::string("\x03\x01", 2) + expected);
}

void TestSessionConversion::blackAndWhiteTakenAsItIs_data() {
    QTest::addColumn<bool>("fromPreferences");  // else left by the dialog of a photo just converted
    QTest::addColumn<bool>("batch");
    QTest::newRow("single, after a photo") << false << false;
    QTest::newRow("batch, after a photo") << false << true;
    QTest::newRow("single, after a restart") << true << false;
    QTest::newRow("batch, after a restart") << true << true;
}

// The choices the last dialog or the preferences remember are for pictures
// that need converting: a 16x16 sprite stays 16x16, unturned, unflipped.
void TestSessionConversion::blackAndWhiteTakenAsItIs() {
    QFETCH(bool, fromPreferences);
    QFETCH(bool, batch);
    SessionFixture app;
    // (x * y) is unchanged when x and y are swapped, so a turn combined with a flip could go
    // unnoticed. The three solid columns on the left break that symmetry.
    const auto pattern = [](int x, int y) { return x < 3 || (x * y) % 7 == 1; };
    const QString sprite = app.writePicture("sprite.png", 16, 16, pattern);
    const QString other = app.writePicture("other.png", 5, 3, pattern);
    if (fromPreferences) {
        // The file has to be there before open(), which is where the session picks the preferences
        // up.
        QFile file(app.preferencesPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Pref]\r\nScale=fit-gamebuino\r\nRotate=90\r\nFlip=h\r\nBackground=black\r\nScale_large=1\r\n");
        file.close();
        app.open();
        // Proves that the preferences were read; with defaults in force the rest of the test would
        // pass without testing anything.
        QCOMPARE(app.state().conversion.scale, ScaleFit::Gamebuino);
    } else {
        app.open();
        // The dialog fits a photo to 128x64, turned and flipped.
        app.state().conversion.scale = ScaleFit::Arduboy;
        app.state().conversion.rotation = 90;
        app.state().conversion.flipHorizontal = true;
        // A grey photo brings up the dialog, which leaves these choices behind as the last ones
        // made.
        app.drop({WriteGreys(app, "photo.png", 200, 100)});
        SessionFixture::settle();
        QCOMPARE(app.prompts.conversionsShown.size(), 1);
    }
    // 0 after a restart, 1 after the photo; the sprites must not add to it.
    const qsizetype asked = app.prompts.conversionsShown.size();
    if (batch)
        app.drop({sprite, other});
    else
        app.drop({sprite});
    SessionFixture::settle();
    QCOMPARE(app.prompts.conversionsShown.size(), asked);
    // Default settings give the expected bitmap, so any remembered scale, turn, flip or background
    // that crept in would make the comparison fail.
    const Bitmap expected = Convert(PictureFromImage(QImage(sprite)), {}).bitmap;
    QCOMPARE(expected.width(), 16);
    QCOMPARE(app.state().imageSlots.front(), PictureEntry::of({expected}));
    // 16 pixels are 2 bytes a row, and 16 rows make 32 bytes.
    if (!batch) QCOMPARE(app.view.status(), QString("16x16 pixels, 32 bytes"));  // nothing said: nothing applied
}

// Above 255x255 a pure black and white picture cannot be taken as it is:
// "scale large pictures" fits it, and the status says so.
void TestSessionConversion::largeBlackAndWhiteIsFitted() {
    SessionFixture app;
    app.open();
    app.state().scaleLargePictures = true;
    app.state().conversion.rotation = 90;  // remembered: not applied
    app.drop({app.writePicture("wide.png", 384, 128, [](int x, int) { return x % 3 == 0; })});
    SessionFixture::settle();
    // The fit makes greys of its stripes: the dialog asks for the threshold.
    QCOMPARE(app.prompts.conversionsShown.size(), 1);
    QCOMPARE(app.prompts.conversionsShown.front().settings.rotation, 0);
    // The height is the tighter side to check: 48 / 128 = 0.375 but 84 / 384 = 0.21875, so the
    // width decides and 128 rows become 28. A row of 84 pixels takes 11 bytes, and 11 * 28 = 308.
    QCOMPARE(app.view.status(), QString("84x28 pixels, 308 bytes; scaled to fit 84x48 (384x128 is over 255x255)"));
}

void TestSessionConversion::largePictures_data() {
    QTest::addColumn<QString>("scale");  // the last choice
    QTest::addColumn<bool>("scaleLarge");
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("bitmap");
    // The dialog opens on the fit to the screen in use: the format's own, or
    // the chosen screen where the format has a screen list (128x64 first).
    QTest::newRow("no scale: fitted to the Gamebuino") << "none" << false << 0 << QSize(72, 48);
    // Into 128x64 the height limits it again: 64 / 200 = 0.32, and 300 * 0.32 = 96.
    QTest::newRow("no scale: fitted to the chosen screen") << "none" << false << 3 << QSize(96, 64);
    // The width limits it here: 200 * 100 / 300 = 66.67, rounded to 67. The last choice wins over
    // the fit to the screen.
    QTest::newRow("a scale chosen") << "100x100" << false << 0 << QSize(100, 67);
    QTest::newRow("large pictures fit the Gamebuino") << "none" << true << 0 << QSize(72, 48);
    QTest::newRow("large pictures fit the Arduboy") << "none" << true << 1 << QSize(96, 64);
}

void TestSessionConversion::largePictures() {
    QFETCH(QString, scale);
    QFETCH(bool, scaleLarge);
    QFETCH(int, format);
    QFETCH(QSize, bitmap);
    SessionFixture app;
    app.open();
    // The scale goes in as text through the parser; a name it refused would otherwise leave the
    // default and blur the rows.
    QVERIFY(ReadScale(scale.toStdString(), app.state().conversion));
    app.state().scaleLargePictures = scaleLarge;
    if (format != 0) app.chooseFormat(format);
    app.drop({WriteGreys(app, "photo.png", 300, 200)});
    SessionFixture::settle();
    QVERIFY(app.prompts.errors.isEmpty());
    QCOMPARE(app.prompts.conversionsShown.size(), 1);
    // Even where the last choice was "none", the dialog must open on some fit, because 300 is over
    // the limit of 255 a side.
    QVERIFY(app.prompts.conversionsShown[0].settings.scale != ScaleFit::None);
    const Bitmap& held = app.state().imageSlots.at(0).image();
    QCOMPARE(QSize(held.width(), held.height()), bitmap);
}

void TestSessionConversion::choicesKeptInThePreferences_data() {
    QTest::addColumn<int>("scale");
    QTest::addColumn<QSize>("box");  // of a custom scale
    QTest::addColumn<QString>("definition");
    QTest::newRow("Arduboy fit") << static_cast<int>(ScaleFit::Arduboy) << QSize() << "const char Bmp[] =";
    // The box has the very size of the Gamebuino fit, so this row fails if a custom scale comes
    // back as the named one.
    QTest::newRow("custom scale of the Gamebuino's box")
        << static_cast<int>(ScaleFit::Custom) << QSize(84, 48) << "const char Bmp[] =";
    // The trailing \v and \f must survive the round trip; trimming whitespace on the way would
    // lose them.
    QTest::newRow("definition ending in C whitespace")
        << static_cast<int>(ScaleFit::None) << QSize() << "const char Bmp[] =\v\f";
}

// A round trip: set the choices, save, wipe them from memory, load, and compare. A setting added
// to ConversionSettings should get a value here too, or its loss may go unseen.
void TestSessionConversion::choicesKeptInThePreferences() {
    QFETCH(int, scale);
    QFETCH(QSize, box);
    QFETCH(QString, definition);
    SessionFixture app;
    app.open();
    ConversionSettings chosen;
    chosen.dither = Dither::Bayer8;
    chosen.scale = static_cast<ScaleFit>(scale);
    // A default QSize is -1x-1 and so not valid; the rows without a box store 0x0 instead.
    chosen.scaleWidth = box.isValid() ? box.width() : 0;
    chosen.scaleHeight = box.isValid() ? box.height() : 0;
    chosen.rotation = 180;
    chosen.flipHorizontal = true;
    chosen.background = Background::White;
    chosen.fit = FitMode::Stretch;
    chosen.gamma = 245;
    chosen.contrast = -100;
    chosen.brightness = 3;
    app.state().conversion = chosen;
    app.state().scaleLargePictures = true;
    app.view.controls.definition = definition.toStdString();
    app.session->savePreferences();

    SessionFixture::settle();
    // Without this reset the comparison below would see the values still in memory, even if
    // nothing had been saved or loaded.
    app.session->state().conversion = {};
    app.session->state().scaleLargePictures = false;
    app.view.controls.definition.clear();
    app.session->loadPreferencesButton();
    QVERIFY(app.state().conversion == chosen);
    QVERIFY(app.state().scaleLargePictures);
    QCOMPARE(QString::fromStdString(app.view.controls.definition), definition);
}

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this .cpp; without it the class's meta-object code would be missing at link time.
QTEST_MAIN(TestSessionConversion)
#include "test_session_conversion.moc"
