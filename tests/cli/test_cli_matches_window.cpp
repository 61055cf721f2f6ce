// The same pictures and settings give the same code, byte for byte, in the
// window's code box and from dotwright-cli, and the same header file from
// "Save .h..." and --header.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "CliRunner.h"
#include "app/AppFixture.h"
#include "app/ControlIds.h"
#include "ui/ConvertDialog.h"

using namespace dw;
using namespace dw::test;

namespace {

// The caption the window's format list shows for each --format word.
const QMap<QString, QString> kFormatCaptions{
    {"gamebuino", "Gamebuino"}, {"arduboy", "Arduboy (turned)"}, {"arduboy2", "Arduboy2"}, {"adafruit", "Adafruit GFX"},
    {"xbm", "XBM / u8g2"},      {"ssd1306", "SSD1306 pages"},    {"custom", "Custom"},
};

// The switches of "Custom", as the window's three lists hold them.
struct CustomSwitches {
    bool columns = false;   // "8 rows of a column", else "8 px of a row"
    bool lowFirst = false;  // "first in bit 0", else "first in bit 7"
    bool light = true;      // "1 is light", else "1 is dark"
};

// Where dotwright-cli takes its options from: the command line alone, the
// window's saved preferences with the options on top, or the preferences
// alone.
enum class From { Options, PrefsAndOptions, Prefs };

// Rows name the fields they change with designated initializers, which C++ accepts only in the
// order the fields are declared. Moving a field here breaks the rows that name it together with
// its neighbours, and a new field needs a default so that the other rows keep their meaning.
struct Settings {
    QString format = "gamebuino";
    bool binary = false;
    bool size = true;  // given on both sides: its default differs between formats
    bool wrap = true;
    bool invert = false;
    QString mask = {};  // empty: left at its default on both sides
    bool compress = false;
    bool constants = false;
    // Zero in both sides of the frame means that no --frame is passed; the window's spin boxes are
    // still set to 0.
    int frameWidth = 0;
    int frameHeight = 0;
    int spacing = 0;
    CustomSwitches custom = {};
    ConversionSettings conversion = {};  // the answer to every conversion dialog
    // "Scale large pictures to fit": a choice only the preferences file (and
    // the dialog) gives, so both read it from a file the test writes.
    bool scaleLarge = false;
    From from = From::Options;

    // Spells the settings as command line options. The format, the number base, the size and the
    // wrapping are given every time, the rest where they differ from the defaults above.
    // Settings{.format = "xbm", .frameWidth = 7, .frameHeight = 5} gives --format xbm --hex --size
    // --wrap --frame 7x5. The switches of "Custom" and scaleLarge have no option here, so
    // cliOptions() has to add --prefs for them.
    QStringList options() const {
        QStringList args{"--format", format, binary ? "--bin" : "--hex", size ? "--size" : "--no-size",
                         wrap ? "--wrap" : "--no-wrap"};
        if (invert) args << "--invert";
        if (!mask.isEmpty()) args << "--mask" << mask;
        if (compress) args << "--compress";
        if (constants) args << "--constants";
        // One side that is not zero is enough to pass both, so a row with just a width would send
        // a height of 0.
        if (frameWidth != 0 || frameHeight != 0) args << "--frame" << QString("%1x%2").arg(frameWidth).arg(frameHeight);
        if (spacing != 0) args << "--spacing" << QString::number(spacing);
        return args + conversionOptions();
    }

    // Passes the choices that differ from the values tested here. The window's dialog is set to
    // the threshold and dither in every case, so an omitted option compares the program's own
    // default with the value the dialog was given: 128 and no dither must be its defaults too.
    QStringList conversionOptions() const {
        const ConversionSettings& c = conversion;
        // Indexed by the enum's value, so the words must stand in the order of Dither, and those
        // below in the order of Background. An enumerator put in the middle would shift the words
        // after it.
        static const QStringList dithers{"none", "fs", "atkinson", "bayer4", "bayer8"};
        static const QStringList backgrounds{"face", "white", "black"};
        QStringList args;
        if (c.threshold != 128) args << "--threshold" << QString::number(c.threshold);
        if (c.dither != Dither::None) args << "--dither" << dithers[static_cast<int>(c.dither)];
        if (c.scale == ScaleFit::Gamebuino)
            args << "--scale"
                 << "fit-gamebuino";
        if (c.scale == ScaleFit::Arduboy)
            args << "--scale"
                 << "fit-arduboy";
        // The box goes out as one word: scaledUp, with 30 and 20, gives --scale 30x20.
        // ScaleFit::None matches none of the three tests and passes no --scale.
        if (c.scale == ScaleFit::Custom) args << "--scale" << QString("%1x%2").arg(c.scaleWidth).arg(c.scaleHeight);
        // In degrees, and a multiple of 90, since DialogAnswerer turns the same number into a list
        // index by dividing by 90.
        if (c.rotation != 0) args << "--rotate" << QString::number(c.rotation);
        if (c.flipHorizontal)
            args << "--flip"
                 << "h";
        if (c.flipVertical)
            args << "--flip"
                 << "v";
        if (c.background != Background::Face) args << "--background" << backgrounds[static_cast<int>(c.background)];
        return args;
    }

    // What dotwright-cli is given; "Custom" has its switches only in the preferences.
    QStringList cliOptions() const {
        // Nothing but --prefs: whatever the row sets must come back from the saved file. The
        // conversion choices are not passed either, so the rows that use this leave them at their
        // defaults.
        if (from == From::Prefs) return {"--prefs"};
        // Two kinds of rows land here without asking for it: the "custom" format and scaleLarge,
        // as options() cannot express either. The options still follow, so the file and the
        // command line both state the other choices.
        if (from == From::PrefsAndOptions || format == "custom" || scaleLarge)
            return QStringList{"--prefs"} + options();
        return options();
    }
};

// Picks an entry by its caption, so a renamed or missing caption fails with that text. QVERIFY2
// returns from this function alone; the caller runs on, and sameCode() has to ask whether the test
// has failed.
void Choose(MainWindow& window, QComboBox* combo, int id, const QString& text) {
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    // QComboBox emits activated() for a choice made by the user and not for setCurrentIndex(), so
    // the window is told of the choice by the notification it handles.
    window.command(id, ids::NotifySelectionConfirmed);
}

// For the lists of "Custom", where the position is what counts. There is no check that the index
// exists.
void Choose(MainWindow& window, QComboBox* combo, int id, int index) {
    combo->setCurrentIndex(index);
    window.command(id, ids::NotifySelectionConfirmed);
}

// As the user does: a click where the box does not show the state yet.
void Tick(QAbstractButton* box, bool on) {
    // click() toggles, so clicking a box that is already right would turn it wrong. setChecked()
    // would show the state without emitting clicked(). On a disabled box click() does nothing, and
    // the state stays as it was.
    if (box->isChecked() != on) box->click();
}

// The window's controls, the format first: choosing it must not undo the rest.
void Apply(MainWindow& window, const Settings& settings) {
    // The word is turned into the caption first. One that kFormatCaptions lacks yields an empty
    // caption to search for, so a new format needs its line there too.
    Choose(window, window.FormatCombo, ids::FormatCombo, kFormatCaptions.value(settings.format));
    (settings.binary ? window.BinOption : window.HexOption)->click();
    Tick(window.SizeCheck, settings.size);
    Tick(window.WrapCheck, settings.wrap);
    Tick(window.InvertCheck, settings.invert);
    // The option words "none", "auto", "plus" and "external" serve as the list's captions as well,
    // and findText() compares them exactly, case included.
    if (!settings.mask.isEmpty()) Choose(window, window.MaskCombo, ids::MaskCombo, settings.mask);
    Tick(window.CompressCheck, settings.compress);
    Tick(window.ConstantsCheck, settings.constants);
    window.FrameWidthSpin->setValue(settings.frameWidth);
    window.FrameHeightSpin->setValue(settings.frameHeight);
    window.SpacingSpin->setValue(settings.spacing);
    // Set for every format, not just "custom". In each of the three lists entry 1 stands for true,
    // so the defaults choose 0, 0 and 1.
    Choose(window, window.CustomBytesCombo, ids::CustomBytesCombo, settings.custom.columns ? 1 : 0);
    Choose(window, window.CustomBitCombo, ids::CustomBitCombo, settings.custom.lowFirst ? 1 : 0);
    Choose(window, window.CustomOneCombo, ids::CustomOneCombo, settings.custom.light ? 1 : 0);
}

// The real conversion dialog in place of the scripted answer, so the
// window's code comes through the dialog the user sees.
struct RealDialogPrompts : ScriptedPrompts {
    // Runs modally, so the call does not return until the dialog closes; DialogAnswerer is what
    // closes it. The other prompts stay scripted, which is why the test can still read errors and
    // fill saveAnswers.
    ConvertOutcome convert(const ConvertRequest& request) override { return RunConvertDialog(nullptr, request); }
};

// Sets the choices on every conversion dialog that waits for the user while
// it runs, then presses OK.
class DialogAnswerer {
public:
    // Keeps a copy of the choices and starts watching at once. The timer has an interval of 0, so
    // it fires whenever an event loop has nothing else to do, including the dialog's own nested
    // loop; that is how it gets in while the caller is blocked. Destroying the object destroys the
    // timer and ends the watch.
    explicit DialogAnswerer(const ConversionSettings& choice) : m_choice(choice) {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // With no modal widget open, or one of another class, the cast gives null and the tick
            // does nothing.
            if (auto* dialog = qobject_cast<ConvertDialog*>(QApplication::activeModalWidget())) {
                ++pressed;
                answer(*dialog);
            }
        });
        m_timer.start();
    }
    // How many dialogs were answered, for the test to compare with the row's "dialogs" column.
    int pressed = 0;

private:
    // Fills in the controls and presses OK last, as that ends the dialog with whatever it shows
    // then.
    void answer(ConvertDialog& dialog) const {
        dialog.trackbar()->setValue(m_choice.threshold);
        // The enum's value is used as the index, so the dialog's list must have the order of
        // Dither. The same holds for the scale and background lists below.
        dialog.ditherCombo()->setCurrentIndex(static_cast<int>(m_choice.dither));
        // A picture above 255 a side opens at a fit; "none" leaves what it opened at.
        if (m_choice.scale != ScaleFit::None) dialog.scaleCombo()->setCurrentIndex(static_cast<int>(m_choice.scale));
        // The box is filled in after "Custom" is chosen, so nothing that choice puts in the two
        // fields can replace these numbers.
        if (m_choice.scale == ScaleFit::Custom) {
            dialog.scaleWidth()->setValue(m_choice.scaleWidth);
            dialog.scaleHeight()->setValue(m_choice.scaleHeight);
        }
        // Degrees to list position: 0, 90, 180 and 270 become 0, 1, 2 and 3.
        dialog.rotateCombo()->setCurrentIndex(m_choice.rotation / 90);
        dialog.flipHorizontal()->setChecked(m_choice.flipHorizontal);
        dialog.flipVertical()->setChecked(m_choice.flipVertical);
        dialog.backgroundCombo()->setCurrentIndex(static_cast<int>(m_choice.background));
        dialog.okButton()->click();
    }

    ConversionSettings m_choice;
    QTimer m_timer;
};

QString ColourPicture(const AppFixture& app, const QString& name, int w, int h) {
    // Greys on both sides of 128 and colours whose weighted grey lies near it.
    QImage image(w, h, QImage::Format_RGB32);
    // The three channels run at different rates, so neighbouring pixels differ. In the 10 by 4
    // picture pixel (9, 3) gets red 154, green 638 % 256 = 126 and blue 999 % 256 = 231. In the
    // 300 by 40 picture the green term drops below zero further down; qRgb() keeps the low eight
    // bits, so it still wraps round.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((100 + x * 6) % 256, (255 - y * 40 - x + 512) % 256, (x * y * 37) % 256));
    // The two greys next to the default threshold of 128: one just below it, one exactly on it.
    // Both sides must put them on the same side of the cut. The picture has to be at least 2
    // pixels wide for this.
    image.setPixel(0, 0, qRgb(127, 127, 127));
    image.setPixel(1, 0, qRgb(128, 128, 128));
    return app.save(name, image);
}

QString TranslucentPicture(const AppFixture& app) {
    QImage image(9, 9, QImage::Format_ARGB32);
    // Alpha runs from 0 in the top left corner to (8 + 8) * 15 = 240 in the bottom right one. No
    // pixel is fully opaque, so the background chosen in the dialog has a part in all of them.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) image.setPixel(x, y, qRgba(x * 28, 0, y * 20, (x + y) * 15));
    return app.save("translucent.png", image);
}

// Black and white with see-through pixels: what a sprite with a mask is drawn from.
QString SpritePicture(const AppFixture& app) {
    QImage image(12, 10, QImage::Format_ARGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            // A disc around (6, 5). Pixel (2, 3) is in, with 16 + 4 = 20; (2, 2) is out, with 16 +
            // 9 = 25. The corners therefore stay see-through.
            const bool inside = (x - 6) * (x - 6) + (y - 5) * (y - 5) < 22;
            // Inside the disc every third diagonal is black: (6, 6) is, as 12 divides by 3, and
            // (6, 5) is white. Outside, the colour is black too but with alpha 0, so a reader that
            // ignored alpha would draw the surroundings black.
            image.setPixel(x, y, !inside ? qRgba(0, 0, 0, 0) : (x + y) % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return app.save("sprite.png", image);
}

// Three frames of 8x8 with a pixel of spacing around them, each frame
// different; the spacing see-through when `transparent`.
QString SheetPicture(const AppFixture& app, const QString& name, bool transparent) {
    // Three frames of 8 and four gaps of 1 make 28 across; one frame and two gaps make 10 down.
    QImage image(28, 10, QImage::Format_ARGB32);
    image.fill(transparent ? qRgba(0, 0, 0, 0) : qRgb(255, 255, 255));
    for (int frame = 0; frame < 3; ++frame)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // A falling diagonal, a rising one and a scattered pattern, so frames that were
                // swapped or repeated would change the code.
                const bool dark = frame == 0 ? x == y : frame == 1 ? x + y == 7 : (x * y + frame) % 3 == 0;
                // Holes within the frames, placed differently in each. They win over dark: in
                // frame 0 pixel (0, 0) lies on the diagonal, yet it is clear. Without
                // `transparent` the sheet is pure black and white and opens no dialog.
                const bool clear = transparent && (x + y + frame) % 5 == 0;
                // Frames start 9 apart, at columns 1, 10 and 19; the last one ends at 26 and
                // leaves column 27 as spacing.
                image.setPixel(1 + frame * 9 + x, 1 + y,
                               clear  ? qRgba(0, 0, 0, 0)
                               : dark ? qRgb(0, 0, 0)
                                      : qRgb(255, 255, 255));
            }
    return app.save(name, image);
}

// The other choices keep the defaults of ConversionSettings.
ConversionSettings Chosen(int threshold, Dither dither) {
    ConversionSettings c;
    c.threshold = threshold;
    c.dither = dither;
    return c;
}

}  // namespace

// Lets addColumn and QFETCH carry a Settings. The macro specializes a template of Qt's and so has
// to stand outside the namespace above.
Q_DECLARE_METATYPE(Settings)

class TestCliMatchesWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the two by name: sameCode_data() fills the table, then sameCode() runs once
    // for each row.
    void sameCode_data();
    void sameCode();
};

void TestCliMatchesWindow::sameCode_data() {
    QTest::addColumn<Settings>("settings");
    // Keys of the `files` map in sameCode(), separated by commas without spaces, as the text is
    // split at the comma and used as it is.
    QTest::addColumn<QString>("pictures");  // which of the test's pictures, in order
    // A black and white picture that must be fitted opens a dialog as well: "photo,wide,checker"
    // with scaleLarge expects 2, for photo and wide.
    QTest::addColumn<int>("dialogs");       // pictures that are not black and white
    QTest::addColumn<QString>("shows");     // in the code, so that the row tests what it says

    // "notes" is no picture and "wide" too wide: the batches fail in part.
    const QString batch = "checker,colour,notes,translucent,wide,tall";
    // Two of the four have see-through pixels, sprite and ghosts, so a row with this list expects
    // two dialogs.
    const QString sprites = "checker,sprite,sheet,ghosts";
    // The values are columns, lowFirst and light, in that order. This one packs 8 rows of a
    // column, the first in bit 0, with 1 for light.
    const CustomSwitches pages{true, true, true};
    const CustomSwitches darkLowRows{false, true, false};
    const CustomSwitches darkHighColumns{true, false, false};

    ConversionSettings turned;
    turned.threshold = 90;
    turned.dither = Dither::Atkinson;
    turned.rotation = 90;
    turned.flipHorizontal = true;
    turned.background = Background::Black;
    ConversionSettings scaledUp;
    scaledUp.dither = Dither::Bayer4;
    scaledUp.scale = ScaleFit::Custom;
    scaledUp.scaleWidth = 30;
    scaledUp.scaleHeight = 20;
    scaledUp.rotation = 270;
    scaledUp.flipVertical = true;
    // A square box for a picture that is 300 by 40, so the width is the side that limits it.
    ConversionSettings boxed;
    boxed.scale = ScaleFit::Custom;
    boxed.scaleWidth = 40;
    boxed.scaleHeight = 40;
    ConversionSettings overWhite;
    overWhite.background = Background::White;
    overWhite.rotation = 180;

    // Every format, hexadecimal and binary, with and without the size.
    QTest::newRow("gamebuino, hex, batch") << Settings{} << batch << 2 << QString();
    QTest::newRow("gamebuino, binary, no size, batch")
        << Settings{.binary = true, .size = false} << batch << 2 << QString();
    QTest::newRow("arduboy, hex, batch") << Settings{.format = "arduboy"} << batch << 2 << QString();
    QTest::newRow("arduboy, binary, batch") << Settings{.format = "arduboy", .binary = true} << batch << 2 << QString();
    QTest::newRow("arduboy, binary, no size, no wrap, batch")
        << Settings{.format = "arduboy", .binary = true, .size = false, .wrap = false} << batch << 2 << QString();
    QTest::newRow("arduboy2, hex, batch") << Settings{.format = "arduboy2"} << batch << 2 << QString();
    QTest::newRow("arduboy2, binary, no size")
        << Settings{.format = "arduboy2", .binary = true, .size = false} << "checker" << 0 << QString();
    QTest::newRow("adafruit, hex, size, batch") << Settings{.format = "adafruit"} << batch << 2 << QString();
    QTest::newRow("adafruit, hex, no size")
        << Settings{.format = "adafruit", .size = false} << "checker" << 0 << QString();
    QTest::newRow("adafruit, binary, no size, no wrap, batch")
        << Settings{.format = "adafruit", .binary = true, .size = false, .wrap = false} << batch << 2 << QString();
    QTest::newRow("xbm, hex, size") << Settings{.format = "xbm"} << "tall" << 0 << QString();
    QTest::newRow("xbm, hex, no size, batch") << Settings{.format = "xbm", .size = false} << batch << 2 << QString();
    QTest::newRow("xbm, binary, no size")
        << Settings{.format = "xbm", .binary = true, .size = false} << "checker" << 0 << QString();
    QTest::newRow("ssd1306, hex, size, batch") << Settings{.format = "ssd1306"} << batch << 2 << QString();
    QTest::newRow("ssd1306, hex, no size") << Settings{.format = "ssd1306", .size = false} << "tall" << 0 << QString();
    QTest::newRow("ssd1306, binary, no size, no wrap")
        << Settings{.format = "ssd1306", .binary = true, .size = false, .wrap = false} << "checker" << 0 << QString();
    // Leaves the three switches at their defaults. The program gets them from the saved
    // preferences, as cliOptions() adds --prefs for this format.
    QTest::newRow("custom as the window starts, hex, batch") << Settings{.format = "custom"} << batch << 2 << QString();
    QTest::newRow("custom pages, binary, no size")
        << Settings{.format = "custom", .binary = true, .size = false, .custom = pages} << "checker" << 0 << QString();
    QTest::newRow("custom dark rows from bit 0, hex, no size, batch")
        << Settings{.format = "custom", .size = false, .custom = darkLowRows} << batch << 2 << QString();
    QTest::newRow("custom dark columns from bit 7, binary, size")
        << Settings{.format = "custom", .binary = true, .custom = darkHighColumns} << "tall" << 0 << QString();

    // The other pixels set.
    QTest::newRow("gamebuino, inverted") << Settings{.invert = true} << "checker" << 0 << QString();
    QTest::newRow("arduboy, inverted, batch")
        << Settings{.format = "arduboy", .invert = true} << batch << 2 << QString();
    QTest::newRow("arduboy2, inverted, sprites")
        << Settings{.format = "arduboy2", .invert = true} << sprites << 2 << QString();
    QTest::newRow("xbm, inverted, no size")
        << Settings{.format = "xbm", .size = false, .invert = true} << "checker" << 0 << QString();
    QTest::newRow("custom dark rows from bit 0, inverted")
        << Settings{.format = "custom", .invert = true, .custom = darkLowRows} << "checker" << 0 << QString();

    // Sheets: cut by the frame fields, or by a name_WxH_S file name.
    QTest::newRow("arduboy2, frame fields")
        << Settings{.format = "arduboy2", .frameWidth = 8, .frameHeight = 8, .spacing = 1} << "sheet" << 0
        << QString("// frame 2");
    // No frame fields here: the cut comes from the file name hero_8x8_1.png, and the expected name
    // is plain "hero", without the size and spacing.
    QTest::newRow("arduboy2, sheet by its name, constants")
        << Settings{.format = "arduboy2", .constants = true} << "hero" << 0 << QString("hero_frames = 3;");
    QTest::newRow("arduboy2, frame fields, binary, no size, constants") << Settings{.format = "arduboy2",
                                                                                    .binary = true,
                                                                                    .size = false,
                                                                                    .constants = true,
                                                                                    .frameWidth = 8,
                                                                                    .frameHeight = 8,
                                                                                    .spacing = 1}
                                                                        << "sheet" << 0 << QString("sheet_frames = 3;");
    QTest::newRow("ssd1306, frame fields, constants") << Settings{.format = "ssd1306",
                                                                  .size = false,
                                                                  .constants = true,
                                                                  .frameWidth = 8,
                                                                  .frameHeight = 8,
                                                                  .spacing = 1}
                                                      << "sheet" << 0 << QString("sheet_frames =");
    QTest::newRow("adafruit, sheet by its name, constants")
        << Settings{.format = "adafruit", .constants = true} << "hero" << 0 << QString("_frames =");
    // Frames of 7 by 5 fill the 28 by 10 sheet exactly, four across and two down, but cut through
    // the drawn ones. That does not matter here, as long as both sides cut alike.
    QTest::newRow("xbm, frame fields without spacing")
        << Settings{.format = "xbm", .frameWidth = 7, .frameHeight = 5} << "sheet" << 0 << QString();
    QTest::newRow("custom pages, sheet by its name")
        << Settings{.format = "custom", .size = false, .custom = pages} << "hero" << 0 << QString();
    QTest::newRow("gamebuino, sheet by its name") << Settings{} << "hero" << 0 << QString();
    QTest::newRow("arduboy, frame fields")
        << Settings{.format = "arduboy", .frameWidth = 8, .frameHeight = 8, .spacing = 1} << "sheet" << 0 << QString();
    // The one frame size applies to each picture of the batch. The sprite, 12 by 10, gives 3 * 2 =
    // 6 frames, which is the count the row looks for; the checker, 11 by 9, does not divide
    // evenly.
    QTest::newRow("arduboy2, frame fields over a batch of sprites")
        << Settings{.format = "arduboy2", .constants = true, .frameWidth = 4, .frameHeight = 5} << sprites << 2
        << QString("sprite_frames = 6;");

    // Masks, and the compressed stream.
    QTest::newRow("arduboy2, no mask") << Settings{.format = "arduboy2", .mask = "none"} << "sprite" << 1 << QString();
    // This row and the next use the same "auto" on a picture with see-through pixels and on one
    // without.
    QTest::newRow("arduboy2, automatic mask, see-through")
        << Settings{.format = "arduboy2", .mask = "auto"} << "sprite" << 1 << QString();
    QTest::newRow("arduboy2, automatic mask, opaque")
        << Settings{.format = "arduboy2", .mask = "auto"} << "checker" << 0 << QString();
    QTest::newRow("arduboy2, plus mask") << Settings{.format = "arduboy2", .mask = "plus"} << "sprite" << 1
                                         << QString();
    QTest::newRow("arduboy2, plus mask of an opaque picture")
        << Settings{.format = "arduboy2", .mask = "plus"} << "checker" << 0 << QString();
    QTest::newRow("arduboy2, external mask, binary")
        << Settings{.format = "arduboy2", .binary = true, .mask = "external"} << "sprite" << 1
        << QString("sprite_mask[]");
    QTest::newRow("arduboy2, plus mask of a sheet by its name")
        << Settings{.format = "arduboy2", .mask = "plus", .constants = true} << "ghosts" << 1
        << QString("ghosts_frames = 3;");
    // The frame fields are set, so the file name is not what cuts the sheet and its 8x8_1 stays in
    // the array's name. Compare the row above, where the name does the cutting and "ghosts" is
    // left.
    QTest::newRow("arduboy2, external mask of a sheet, no size") << Settings{.format = "arduboy2",
                                                                             .size = false,
                                                                             .mask = "external",
                                                                             .frameWidth = 8,
                                                                             .frameHeight = 8,
                                                                             .spacing = 1}
                                                                 << "ghosts" << 1 << QString("ghosts_8x8_1_mask[]");
    QTest::newRow("arduboy2, compressed")
        << Settings{.format = "arduboy2", .compress = true} << "checker" << 0 << QString();
    QTest::newRow("arduboy2, compressed, no size, no wrap")
        << Settings{.format = "arduboy2", .size = false, .wrap = false, .compress = true} << "tall" << 0 << QString();
    QTest::newRow("arduboy2, compressed with an external mask")
        << Settings{.format = "arduboy2", .mask = "external", .compress = true} << "sprite" << 1
        << QString("sprite_mask[]");
    QTest::newRow("arduboy2, compressed with a plus mask")
        << Settings{.format = "arduboy2", .mask = "plus", .compress = true} << "sprite" << 1 << QString();
    QTest::newRow("arduboy2, compressed sheet, external mask, constants, inverted")
        << Settings{.format = "arduboy2", .invert = true, .mask = "external", .compress = true, .constants = true}
        << "ghosts" << 1 << QString("ghosts_mask_frames[]");
    // The checker is in both lists, so the same file is given twice in one run. The four dialogs
    // are for colour, translucent, sprite and ghosts.
    QTest::newRow("arduboy2, compressed batch, automatic mask")
        << Settings{.format = "arduboy2", .mask = "auto", .compress = true} << batch + "," + sprites << 4 << QString();

    // Pictures the conversion dialog is answered for.
    QTest::newRow("gamebuino, colour at the dialog's defaults") << Settings{} << "colour" << 1 << QString();
    QTest::newRow("arduboy, colour, threshold and dither")
        << Settings{.format = "arduboy", .conversion = Chosen(150, Dither::FloydSteinberg)} << "colour" << 1
        << QString();
    QTest::newRow("arduboy2, colour turned, flipped, over black")
        << Settings{.format = "arduboy2", .conversion = turned} << "colour" << 1 << QString();
    QTest::newRow("ssd1306, colour scaled into a box, turned, flipped")
        << Settings{.format = "ssd1306", .size = false, .conversion = scaledUp} << "colour" << 1 << QString();
    // No --scale is passed: the fit comes from the preference. 300 by 40 brought to a width of 84
    // has a height of 40 * 84 / 300 = 11.2, hence "84,11,".
    QTest::newRow("gamebuino, a large picture fitted to its screen")
        << Settings{.scaleLarge = true} << "photo" << 1 << QString("84,11,");
    // The box set in the dialog takes the place of the fit it opened with: 40 * 40 / 300 = 5.3
    // gives a height of 5.
    QTest::newRow("xbm, a large picture fitted, the dialog's own box")
        << Settings{.format = "xbm", .conversion = boxed, .scaleLarge = true} << "photo" << 1 << QString("40,5,");
    // Here the width becomes 128 and the height 40 * 128 / 300 = 17.07, so 17. "wide", which fails
    // in the other batches at 256 pixels, is fitted too, so this row expects exit code 0.
    QTest::newRow("arduboy2, a large batch fitted")
        << Settings{.format = "arduboy2", .scaleLarge = true} << "photo,wide,checker" << 2 << QString("128,17,");
    QTest::newRow("adafruit, translucent over white, turned")
        << Settings{.format = "adafruit", .conversion = overWhite} << "translucent" << 1 << QString();
    QTest::newRow("arduboy2, sprite over white, plus mask")
        << Settings{.format = "arduboy2", .mask = "plus", .conversion = overWhite} << "sprite" << 1 << QString();
    QTest::newRow("custom pages, batch, threshold and dither")
        << Settings{.format = "custom", .custom = pages, .conversion = Chosen(70, Dither::Bayer8)} << batch << 2
        << QString();
    QTest::newRow("arduboy, binary, translucent")
        << Settings{.format = "arduboy", .binary = true} << "translucent" << 1 << QString();

    // What the window's "Save prefs" keeps, read back by --prefs.
    QTest::newRow("arduboy2 from the preferences alone")
        << Settings{.format = "arduboy2",
                    .binary = true,
                    .size = false,
                    .invert = true,
                    .mask = "external",
                    .compress = true,
                    .constants = true,
                    .frameWidth = 8,
                    .frameHeight = 8,
                    .spacing = 1,
                    .from = From::Prefs}
        << "ghosts,sheet" << 1 << QString("ghosts_8x8_1_mask_frames[]");
    QTest::newRow("custom from the preferences alone")
        << Settings{.format = "custom", .wrap = false, .custom = darkHighColumns, .from = From::Prefs} << batch << 2
        << QString();
    QTest::newRow("xbm from the preferences alone") << Settings{.format = "xbm",
                                                                .size = false,
                                                                .constants = true,
                                                                .frameWidth = 8,
                                                                .frameHeight = 8,
                                                                .spacing = 1,
                                                                .from = From::Prefs}
                                                    << "sheet,checker" << 0 << QString("sheet_frames =");
    // The saved file and the options say the same, so the row shows that giving both does not
    // disturb the result.
    QTest::newRow("ssd1306 from the preferences, options on top")
        << Settings{.format = "ssd1306", .binary = true, .from = From::PrefsAndOptions} << "checker,tall" << 0
        << QString();
}

// One row from end to end: write the pictures, set up the window, save its preferences if the
// program is to read them, drop the files and answer the dialogs, then run the program on the same
// paths and compare. The window's code is taken before the program runs, and the header is
// compared last with the same options and environment.
void TestCliMatchesWindow::sameCode() {
    QFETCH(Settings, settings);
    QFETCH(QString, pictures);
    QFETCH(int, dialogs);
    QFETCH(QString, shows);

    AppFixture app;  // its own preferences path: no real preferences file is read
    // The sizes sit on edges. The checker, 11 by 9, and tall, 17 by 255, have sides that are no
    // multiple of 8, so some bytes are partly filled. Tall is 255 high, the most that is taken
    // unscaled, and wide is one pixel over that. "check er-1.png" has a space and a dash, which a
    // C identifier cannot hold.
    const QMap<QString, QString> files{
        {"checker", app.writePicture("check er-1.png", 11, 9, [](int x, int y) { return (x * y + x) % 3 == 0; })},
        {"colour", ColourPicture(app, "colour.png", 10, 4)},
        {"photo", ColourPicture(app, "photo.png", 300, 40)},
        {"notes", app.writeNotAPicture("notes.png")},
        {"translucent", TranslucentPicture(app)},
        {"wide", app.writePicture("wide.png", 256, 3, [](int x, int) { return x % 2 == 0; })},
        {"tall", app.writePicture("tall.png", 17, 255, [](int x, int y) { return x == y % 17; })},
        {"sprite", SpritePicture(app)},
        {"sheet", SheetPicture(app, "sheet.png", false)},
        {"hero", SheetPicture(app, "hero_8x8_1.png", false)},
        {"ghosts", SheetPicture(app, "ghosts_8x8_1.png", true)},
    };
    QStringList paths;
    // Keeps the row's order, which is the order of the output. A key missing from the map would
    // give an empty path rather than an error.
    for (const QString& name : pictures.split(',')) paths << files[name];

    // Written before the window opens, so that it starts with the setting. "Save prefs" later
    // writes the preferences the program reads, and the setting must survive that for the two to
    // agree.
    if (settings.scaleLarge) app.writeFile("dotwright.cfg", "[Pref]\r\nScale_large=1\r\n");
    MainWindow& window = app.open({}, std::make_unique<RealDialogPrompts>());
    Apply(window, settings);
    // A failed check in Choose() left just that function. Without this the test would go on with
    // half the controls set and report a misleading difference.
    if (QTest::currentTestFailed()) return;
    // Asked of cliOptions() itself, so the decision to save cannot drift from the decision to
    // read.
    const bool prefs = settings.cliOptions().contains("--prefs");
    if (prefs) {
        // After Apply(), so that the file holds this row's choices.
        window.SavePrefsButton->click();
        QCOMPARE(window.StatusLabel->text(), QStringLiteral("Preferences saved."));
    }
    // Must exist before the files are dropped: a conversion dialog blocks until somebody presses
    // OK, and nobody else will.
    DialogAnswerer answerer(settings.conversion);
    window.dropFiles(paths);
    AppFixture::settle();
    // Checked after settle(), when the window has worked through the dropped files. Too few means
    // a picture was taken without asking, too many that one asked needlessly.
    QCOMPARE(answerer.pressed, dialogs);
    QVERIFY(app.prompts->errors.isEmpty());
    const QByteArray windowCode = window.codeText().toUtf8();
    // Two empty results would be equal as well; this makes sure there is code to compare.
    QVERIFY(windowCode.contains("PROGMEM"));
    QVERIFY2(windowCode.contains(shows.toUtf8()), windowCode.constData());

    // Has a directory of its own. Without --prefs the program's TEMP points there and not at the
    // window's directory, so the window's preferences stay out of its reach.
    CliFixture cli;
    // --prefs reads the file the window saved.
    const QMap<QString, QString> environment{{"TEMP", prefs ? app.dir.path() : cli.dir.path()}};
    const QStringList options = settings.cliOptions();
    // The "--" ends the options, so whatever follows is taken as a file.
    const CliRun run = cli.run(options + QStringList{"--"} + paths, {}, environment);
    // Tested apart from the exact code below so that a refused command line shows the program's
    // own message.
    QVERIFY2(run.exitCode != 2, run.err.constData());
    // 1 says that some picture failed while the others were still written. In this table, the
    // batches where "wide" is too wide also have "notes", so looking for that one name is enough.
    QCOMPARE(run.exitCode, pictures.contains("notes") ? 1 : 0);
    QCOMPARE(run.out, windowCode);

    // "Save .h..." and --header write the same header file.
    app.prompts->saveAnswers << app.path("sprites.h");
    // The click asks for a file name, and the answer has to be waiting in saveAnswers by then.
    window.SaveHeaderButton->click();
    QVERIFY2(window.StatusLabel->text().startsWith("Saved as "), qPrintable(window.StatusLabel->text()));
    // --header goes before the "--"; after it, it would be taken for a picture's name. The program
    // prints the header, while the window writes it to sprites.h.
    const CliRun header = cli.run(options + QStringList{"--header", "--"} + paths, {}, environment);
    QCOMPARE(header.exitCode, run.exitCode);
    QCOMPARE(app.readFile("sprites.h"), header.out);
    QVERIFY(header.out.startsWith("// Dotwright: "));
    // Plain line feeds and no blank at the end of a line. Comparing the two sides would not show
    // this, as both could have the same stray characters.
    QVERIFY(!header.out.contains('\r') && !header.out.contains(" \n"));
}

// Creates the QApplication that the window and the dialogs need. The .moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestCliMatchesWindow)
#include "test_cli_matches_window.moc"
