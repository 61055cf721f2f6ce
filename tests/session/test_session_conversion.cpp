// How the session converts: the dialog only where the user is needed, the
// batch's remembered choices, large pictures, and the dialog's choices in
// the preferences.
#include <QTest>

#include "import/QtPicture.h"
#include "picture/Conversion.h"
#include "session/SessionFixture.h"

using namespace dw;
using namespace dw::test;

namespace {

QString WriteGreys(const PictureFolder& folder, const QString& name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 90));
    const QString file = folder.path(name);
    image.save(file);
    return file;
}

ConversionSettings AtThreshold(int threshold) {
    ConversionSettings settings;
    settings.threshold = threshold;
    return settings;
}

}  // namespace

class TestSessionConversion : public QObject {
    Q_OBJECT
private slots:
    void batchTakesTheRememberedThreshold_data();
    void batchTakesTheRememberedThreshold();
    void blackAndWhiteNeverAsks_data();
    void blackAndWhiteNeverAsks();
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
    for (const ConvertRequest& request : app.prompts.conversionsShown) {
        QVERIFY(request.batch);
        QCOMPARE(request.settings.threshold, 128);  // every dialog starts at 128
    }
    const ImageSlots& got = app.state().imageSlots;
    const QString files[] = {a, b, c};
    for (std::size_t i = 0; i < 3; ++i) {
        const int threshold = i == 0 || tick ? 90 : 128;
        QCOMPARE(got[i],
                 PictureEntry::of({Convert(PictureFromImage(QImage(files[i])), AtThreshold(threshold)).bitmap}));
    }
    QCOMPARE(app.state().batchThreshold, tick ? 90 : -1);

    // A new batch forgets it: its first picture asks again.
    const qsizetype asked = app.prompts.conversionsShown.size();
    app.drop({b, c});
    SessionFixture::settle();
    QCOMPARE(app.prompts.conversionsShown.size(), asked + 2);
    QCOMPARE(app.state().imageSlots[0],
             PictureEntry::of({Convert(PictureFromImage(QImage(b)), AtThreshold(128)).bitmap}));
}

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
    sprite.setPixel(1, 0, 0xFF000000u);
    sprite.save(app.path("sprite.png"));
    app.drop({app.path("sprite.png")});
    SessionFixture::settle();
    QCOMPARE(app.prompts.conversionsShown.size(), asked);
    const char expected = background == int(Background::Black) ? '\xE0' : '\x40';
    QCOMPARE(HeldRecord(app.state().imageSlots.at(0)), std::string("\x03\x01", 2) + expected);
}

void TestSessionConversion::largePictures_data() {
    QTest::addColumn<QString>("scale");  // the last choice
    QTest::addColumn<bool>("scaleLarge");
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("bitmap");  // invalid: refused
    QTest::newRow("no scale: refused") << "none" << false << 0 << QSize();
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
    QVERIFY(ReadScale(scale.toStdString(), app.state().conversion));
    app.state().scaleLargePictures = scaleLarge;
    if (format != 0) app.chooseFormat(format);
    app.drop({WriteGreys(app, "photo.png", 300, 200)});
    SessionFixture::settle();
    if (!bitmap.isValid()) {
        QCOMPARE(app.prompts.errors, QStringList{"Error: image cannot be bigger than 255x255 (it is 300x200)"});
        QVERIFY(app.prompts.conversionsShown.isEmpty());
        return;
    }
    QVERIFY(app.prompts.errors.isEmpty());
    QCOMPARE(app.prompts.conversionsShown.size(), 1);
    // The format's layout turns the slot; its size header says the natural size.
    QVERIFY2(app.view.codeText().contains(QString("  %1,%2,").arg(bitmap.width()).arg(bitmap.height())) ||
                 app.view.codeText().contains(QString("  %2,%1,").arg(bitmap.width()).arg(bitmap.height())),
             qPrintable(app.view.codeText().left(120)));
}

void TestSessionConversion::choicesKeptInThePreferences_data() {
    QTest::addColumn<int>("scale");
    QTest::addColumn<QSize>("box");  // of a custom scale
    QTest::addColumn<QString>("definition");
    QTest::newRow("Arduboy fit") << static_cast<int>(ScaleFit::Arduboy) << QSize() << "const char Bmp[] =";
    QTest::newRow("custom scale of the Gamebuino's box")
        << static_cast<int>(ScaleFit::Custom) << QSize(84, 48) << "const char Bmp[] =";
    QTest::newRow("definition ending in C whitespace")
        << static_cast<int>(ScaleFit::None) << QSize() << "const char Bmp[] =\v\f";
}

void TestSessionConversion::choicesKeptInThePreferences() {
    QFETCH(int, scale);
    QFETCH(QSize, box);
    QFETCH(QString, definition);
    SessionFixture app;
    app.open();
    ConversionSettings chosen;
    chosen.dither = Dither::Bayer8;
    chosen.scale = static_cast<ScaleFit>(scale);
    chosen.scaleWidth = box.isValid() ? box.width() : 0;
    chosen.scaleHeight = box.isValid() ? box.height() : 0;
    chosen.rotation = 180;
    chosen.flipHorizontal = true;
    chosen.background = Background::White;
    app.state().conversion = chosen;
    app.state().scaleLargePictures = true;
    app.view.controls.definition = definition.toStdString();
    app.session->savePreferences();

    SessionFixture::settle();
    app.session->state().conversion = {};
    app.session->state().scaleLargePictures = false;
    app.view.controls.definition.clear();
    app.session->loadPreferencesButton();
    QVERIFY(app.state().conversion == chosen);
    QVERIFY(app.state().scaleLargePictures);
    QCOMPARE(QString::fromStdString(app.view.controls.definition), definition);
}

QTEST_MAIN(TestSessionConversion)
#include "test_session_conversion.moc"
