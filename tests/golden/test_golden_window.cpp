// The window's flow through the session, over a table of cases: pictures
// dropped (or code read back) with the options set as the controls set
// them, then "Save .h...", "Save .xbm...", the canvas menu's BMP file and
// "-> Save prefs"; the code box, the status lines and the saved files
// compared byte for byte with the files under expected/window.
#include <QTest>

#include "Golden.h"
#include "session/Prompts.h"
#include "session/SessionFixture.h"

using namespace dw;
using namespace dw::test;

namespace {

// The formats in the order of the window's list.
const QStringList kFormats{"gamebuino", "arduboy", "arduboy2", "adafruit", "xbm", "ssd1306", "custom"};
const QStringList kMasks{"none", "auto", "plus", "external"};

// Sets the controls from words like the command line's ("bin", "mask=plus",
// "frame=8x8", "custom=columns,low,dark"); false for a word it does not know.
bool SetOption(Options& options, const QString& word) {
    const QString key = word.section(u'=', 0, 0);
    const QString value = word.section(u'=', 1);
    const QStringList size = value.split(u'x');
    if (key == "format" && kFormats.contains(value))
        options.output.format = static_cast<OutputFormat>(kFormats.indexOf(value));
    else if (key == "bin")
        options.code.binary = true;
    else if (key == "no-size")
        options.code.size = false;
    else if (key == "no-wrap")
        options.code.wrap = false;
    else if (key == "definition")
        options.definition = value.toStdString();
    else if (key == "invert")
        options.output.invert = true;
    else if (key == "compress")
        options.output.compress = true;
    else if (key == "constants")
        options.output.constants = true;
    else if (key == "mask" && kMasks.contains(value))
        options.output.mask = static_cast<MaskMode>(kMasks.indexOf(value));
    else if (key == "frame" && size.size() == 2) {
        options.output.frames.width = size[0].toInt();
        options.output.frames.height = size[1].toInt();
    } else if (key == "spacing")
        options.output.frames.spacing = value.toInt();
    else if (key == "custom")
        options.output.custom = {value.contains("columns") ? ByteAxis::Column : ByteAxis::Row,
                                 value.contains("low") ? FirstPixel::LowBit : FirstPixel::HighBit,
                                 !value.contains("dark")};
    else if (key == "screen")
        options.screen = value.toInt();
    else
        return false;
    return true;
}

// Runs the case in its folder, so names shown and written are short and
// the same on every machine.
class InFolder {
public:
    explicit InFolder(const QString& folder) : m_previous(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~InFolder() { QDir::setCurrent(m_previous); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    QString m_previous;
};

void Row(const char* name, const QStringList& pictures, const QStringList& options, const QString& preferences = {},
         const QString& code = {}) {
    QTest::newRow(name) << pictures << options << preferences << code;
}

}  // namespace

class TestGoldenWindow : public QObject {
    Q_OBJECT
private slots:
    void outputs_data();
    void outputs();
};

void TestGoldenWindow::outputs_data() {
    // The preference file, from input/prefs, found at start-up; a code file
    // of input/ put in the code box and read back instead of pictures.
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("preferences");
    QTest::addColumn<QString>("code");

    Row("gamebuino", {"ring.png"}, {});
    Row("arduboy-bin-no-size", {"bars.png"}, {"format=arduboy", "bin", "no-size"});
    Row("arduboy2-sheet-external-mask", {"ball_8x8.png"}, {"format=arduboy2", "mask=external", "constants"});
    Row("arduboy2-compressed-frames", {"hero_8x6_1.png"}, {"format=arduboy2", "compress", "frame=8x3", "spacing=1"});
    Row("adafruit-invert-no-wrap", {"ring.png"}, {"format=adafruit", "invert", "no-wrap"});
    Row("xbm-definition", {"logo.xbm"}, {"format=xbm", "definition=static const uint8_t Bmp[] ="});
    Row("ssd1306-screen", {"screen.png"}, {"format=ssd1306", "screen=2"});
    Row("custom-columns-low-dark", {"bars.png"}, {"format=custom", "custom=columns,low,dark"});
    Row("colour-dialog", {"photo.png"}, {"format=arduboy2"});
    Row("animation", {"blink.gif"}, {"format=arduboy2", "constants"});
    Row("batch", {"ring.png", "notes.png", "check er-1.png", "half.png"}, {"format=arduboy"});
    Row("stored-preferences", {"wide.png", "ring.png"}, {}, "convert.cfg");
    Row("parse-arduboy2", {}, {"format=arduboy2"}, {}, "code/arduboy2-frames.txt");
}

void TestGoldenWindow::outputs() {
    QFETCH(QStringList, pictures);
    QFETCH(QStringList, options);
    QFETCH(QString, preferences);
    QFETCH(QString, code);

    SessionFixture app;
    QVERIFY(CopyInputs(app.dir.path()));
    if (!preferences.isEmpty())
        QVERIFY(QFile::copy(app.path(QStringLiteral("prefs/") + preferences), app.preferencesPath()));
    const auto before = FilesUnder(app.dir.path());
    const InFolder folder(app.dir.path());

    Transcript transcript;
    transcript.line(QStringLiteral("pictures: ") + pictures.join(QStringLiteral(", ")));
    transcript.line(QStringLiteral("options: ") + options.join(QStringLiteral(", ")));
    if (!preferences.isEmpty()) transcript.line(QStringLiteral("preferences: prefs/") + preferences);
    if (!code.isEmpty()) transcript.line(QStringLiteral("code read back: ") + code);
    // The last status line each step shows, or that it shows none.
    qsizetype statusesSeen = 0;
    const auto status = [&](const QString& step) {
        const bool shown = app.view.statuses.size() > statusesSeen;
        statusesSeen = app.view.statuses.size();
        transcript.line(step + QStringLiteral(": ") + (shown ? app.view.status() : QStringLiteral("(no status)")));
    };

    app.open();
    status(QStringLiteral("start"));
    for (const QString& word : options) QVERIFY2(SetOption(app.view.controls, word), qPrintable(word));
    app.session->formatChosen();
    app.session->outputOptionChanged();
    if (!code.isEmpty()) {
        app.view.code = QString::fromUtf8(app.readFile(code));
        app.session->parseCode();
    } else {
        std::vector<std::string> paths;
        for (const QString& picture : pictures) paths.push_back(QFile::encodeName(picture).toStdString());
        app.session->dropFiles(paths);
    }
    SessionFixture::settle();
    transcript.line(QStringLiteral("conversion dialogs: %1").arg(app.prompts.conversionsShown.size()));
    status(QStringLiteral("status"));
    transcript.section(QStringLiteral("code box"), app.view.codeText().toUtf8());

    app.prompts.saveAnswers << "saved.h";
    app.session->saveHeader();
    status(QStringLiteral("Save .h"));
    app.prompts.saveAnswers << "saved.xbm";
    app.session->saveXbm();
    status(QStringLiteral("Save .xbm"));
    app.prompts.saveAnswers << "saved.bmp";
    app.session->exportBitmap(ids::MenuSaveBitmap);
    status(QStringLiteral("Save bitmap"));
    app.session->savePreferences();
    status(QStringLiteral("Save prefs"));
    for (const QString& error : app.prompts.errors) transcript.line(QStringLiteral("message box: ") + error);

    AddWrittenFiles(transcript, app.dir.path(), before);
    CheckGolden(QStringLiteral("window"), QString::fromLatin1(QTest::currentDataTag()), transcript.bytes());
}

QTEST_MAIN(TestGoldenWindow)
#include "test_golden_window.moc"
