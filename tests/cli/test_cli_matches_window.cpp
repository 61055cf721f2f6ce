// The same pictures and settings give the same code, byte for byte, in the
// window's code box and from dotwright-cli, and the same header file from
// "Save .h..." and --header.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "CliRunner.h"
#include "app/AppFixture.h"
#include "app/ControlIds.h"
#include "ui/ConvertDialog.h"

using namespace dw;
using namespace dw::test;

namespace {

struct Settings {
    int format = 0;
    bool binary = false;
    bool size = true;
    bool wrap = true;

    QStringList options() const {
        QStringList args{"--format", format == 0 ? "gamebuino" : "arduboy", binary ? "--bin" : "--hex",
                         size ? "--size" : "--no-size", wrap ? "--wrap" : "--no-wrap"};
        return args;
    }
};

void Apply(MainWindow& window, const Settings& settings) {
    (settings.binary ? window.BinOption : window.HexOption)->setChecked(true);
    window.SizeCheck->setChecked(settings.size);
    window.WrapCheck->setChecked(settings.wrap);
    window.FormatCombo->setCurrentIndex(settings.format);
    window.command(ids::FormatCombo, ids::NotifySelectionConfirmed);
}

// The real conversion dialog in place of the scripted answer, so the
// window's code comes through the dialog the user sees.
struct RealDialogPrompts : ScriptedPrompts {
    ConvertOutcome convert(const ConvertRequest& request) override { return RunConvertDialog(nullptr, request); }
};

// Presses OK, at the trackbar's default, on every conversion dialog that
// waits for the user while it runs.
class DialogAnswerer {
public:
    DialogAnswerer() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<ConvertDialog*>(QApplication::activeModalWidget())) {
                ++pressed;
                dialog->okButton()->click();
            }
        });
        m_timer.start();
    }
    int pressed = 0;

private:
    QTimer m_timer;
};

QString ColourPicture(AppFixture& app) {
    // Greys on both sides of 128 and colours whose weighted grey lies near it.
    QImage image(10, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) image.setPixel(x, y, qRgb(100 + x * 6, 255 - y * 40 - x, (x * y * 37) % 256));
    image.setPixel(0, 0, qRgb(127, 127, 127));
    image.setPixel(1, 0, qRgb(128, 128, 128));
    const QString file = app.path("colour.png");
    image.save(file);
    return file;
}

QString TranslucentPicture(AppFixture& app) {
    QImage image(9, 9, QImage::Format_ARGB32);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) image.setPixel(x, y, qRgba(x * 28, 0, y * 20, (x + y) * 15));
    const QString file = app.path("translucent.png");
    image.save(file);
    return file;
}

}  // namespace

Q_DECLARE_METATYPE(Settings)

class TestCliMatchesWindow : public QObject {
    Q_OBJECT
private slots:
    void sameCode_data();
    void sameCode();
};

void TestCliMatchesWindow::sameCode_data() {
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("pictures");  // which of the test's pictures, in order
    QTest::addColumn<int>("dialogs");       // pictures that are not black and white

    const QString batch = "checker,colour,notes,translucent,wide,tall";
    QTest::newRow("gamebuino, hex, batch") << Settings{0, false} << batch << 2;
    QTest::newRow("gamebuino, binary, batch") << Settings{0, true} << batch << 2;
    QTest::newRow("arduboy, hex, batch") << Settings{1, false} << batch << 2;
    QTest::newRow("arduboy, binary, batch") << Settings{1, true} << batch << 2;
    QTest::newRow("arduboy, binary, no size, no wrap, batch") << Settings{1, true, false, false} << batch << 2;
    QTest::newRow("gamebuino, hex, black and white") << Settings{0, false} << "checker" << 0;
    QTest::newRow("gamebuino, binary, colour") << Settings{0, true} << "colour" << 1;
    QTest::newRow("arduboy, hex, colour") << Settings{1, false} << "colour" << 1;
    QTest::newRow("arduboy, binary, translucent") << Settings{1, true} << "translucent" << 1;
}

void TestCliMatchesWindow::sameCode() {
    QFETCH(Settings, settings);
    QFETCH(QString, pictures);
    QFETCH(int, dialogs);

    AppFixture app;  // its own preferences path: no real preferences file is read
    const QMap<QString, QString> files{
        {"checker", app.writePicture("check er-1.png", 11, 9, [](int x, int y) { return (x * y + x) % 3 == 0; })},
        {"colour", ColourPicture(app)},
        {"notes", app.writeNotAPicture("notes.png")},
        {"translucent", TranslucentPicture(app)},
        {"wide", app.writePicture("wide.png", 256, 3, [](int x, int) { return x % 2 == 0; })},
        {"tall", app.writePicture("tall.png", 17, 255, [](int x, int y) { return x == y % 17; })},
    };
    QStringList paths;
    for (const QString& name : pictures.split(',')) paths << files[name];

    MainWindow& window = app.open({}, std::make_unique<RealDialogPrompts>());
    Apply(window, settings);
    window.dropFiles(paths);
    DialogAnswerer answerer;
    AppFixture::settle();
    QCOMPARE(answerer.pressed, dialogs);
    QVERIFY(app.prompts->errors.isEmpty());
    const QByteArray windowCode = window.codeText().toUtf8();
    QVERIFY(windowCode.contains("PROGMEM"));

    CliFixture cli;
    const CliRun run = cli.run(settings.options() + QStringList{"--"} + paths);
    // Some pictures of the batch fail; the single ones all convert.
    QCOMPARE(run.exitCode, paths.size() > 1 ? 1 : 0);
    QCOMPARE(run.out, windowCode);

    // "Save .h..." and --header write the same header file.
    app.prompts->saveAnswers << app.path("sprites.h");
    window.SaveHeaderButton->click();
    QVERIFY2(window.StatusLabel->text().startsWith("Saved as "), qPrintable(window.StatusLabel->text()));
    const CliRun header = cli.run(settings.options() + QStringList{"--header", "--"} + paths);
    QCOMPARE(header.exitCode, run.exitCode);
    QCOMPARE(app.readFile("sprites.h"), header.out);
    QVERIFY(header.out.startsWith("// Dotwright: "));
    QVERIFY(!header.out.contains('\r') && !header.out.contains(" \n"));
}

QTEST_MAIN(TestCliMatchesWindow)
#include "test_cli_matches_window.moc"
