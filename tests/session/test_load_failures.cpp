// Every reason the decoder gives for a file without a picture, as the batch
// listing shows it and as the window's message says it; the saves keep the
// system's reason too.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "import/QtPicture.h"
#include "picture/LoadFailure.h"
#include "session/Prompts.h"
#include "session/SessionFixture.h"

using namespace dw;
using namespace dw::test;

// QTest keeps each data column in a QVariant, so Failure has to be a registered metatype before
// addColumn<Failure> and QFETCH(Failure, ...) compile.
Q_DECLARE_METATYPE(dw::Failure)

class TestLoadFailures : public QObject {
    Q_OBJECT
private slots:
    // QTest runs each private slot as a test, and a slot named with the suffix _data fills the
    // rows for the test of the same name instead of running as one.
    void reasons_data();
    void reasons();
    void everyReasonHasItsText_data();
    void everyReasonHasItsText();
    void savesKeepTheSystemsReason_data();
    void savesKeepTheSystemsReason();
    void refusedPreferencesSayWhy();
};

// The texts are compared as prefixes, so a row may stop where the decoder's own words begin:
// "damaged" leaves its bracket open for that reason. An empty message marks a file that raises no
// message box when it is dropped alone.
void TestLoadFailures::reasons_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("slot");     // the batch listing's text
    QTest::addColumn<QString>("message");  // the message box for the picture alone; %1 the path
    QTest::newRow("missing") << "missing"
                             << "ko: cannot read (no such file)"
                             << "Error loading image: %1: no such file";
    QTest::newRow("permission denied") << "unreadable"
                                       << "ko: cannot read (permission denied)"
                                       << "Error loading image: %1: permission denied";
    QTest::newRow("folder") << "folder"
                            << "ko: cannot read (is a folder)"
                            << "Error loading image: %1: is a folder";
    QTest::newRow("FIFO") << "fifo"
                          << "ko: cannot read (is a FIFO, not a regular file)"
                          << "Error loading image: %1: is a FIFO, not a regular file";
    QTest::newRow("unknown format") << "text"
                                    << "ko: bad image (not a picture Dotwright reads)"
                                    << "Error loading image: %1: not a picture Dotwright reads";
    QTest::newRow("empty") << "empty"
                           << "ko: bad image (the file is empty)"
                           << "Error loading image: %1: the file is empty";
    QTest::newRow("damaged") << "damaged"
                             << "ko: bad image (damaged picture"
                             << "Error loading image: %1: damaged picture";
    // Alone, it goes to the dialog fitted to the screen (taken: it stays white).
    QTest::newRow("too large") << "large"
                               << "ko dim > 255 (300x200)"
                               << "";
    // One byte over the limit is the smallest size refused, and both texts must quote exactly that
    // count.
    const QString bytes = QString::number(kMaxPictureFileBytes + 1);
    QTest::newRow("too many bytes to read") << "huge"
                                            << "ko: too large (" + bytes + " bytes)"
                                            << "Error loading image: %1: too large (" + bytes + " bytes)";
}

// Puts something different at x.png for each kind, then drops it twice: behind a good picture,
// where the failure is kept in the batch's slot, and alone, where it is told in a message box.
void TestLoadFailures::reasons() {
    QFETCH(QString, kind);
    QFETCH(QString, slot);
    QFETCH(QString, message);
    SessionFixture app;
    app.open();
    // This only forms the path. For "missing" no branch below matches, so nothing ever exists
    // there.
    QString file = app.path("x.png");
    if (kind == "unreadable") {
        // Root ignores the permission bits, so the file would load after all; the skip drops this
        // row alone.
        if (geteuid() == 0) QSKIP("root reads every file");
        app.writePicture("x.png", 2, 2, [](int, int) { return true; });
        // The picture itself is valid and merely loses its read bits, so permission is the only
        // reason left to refuse it.
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
    }
    if (kind == "folder") QVERIFY(QDir().mkpath(file));
    // Nothing ever writes to this FIFO, so an ordinary open for reading would block and hang the
    // test; the reason has to come from the file's type.
    if (kind == "fifo") QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    if (kind == "text") app.writeNotAPicture("x.png");
    if (kind == "empty") app.writeFile("x.png", {});
    if (kind == "damaged") {
        // A real PNG is written, read back and cut. The signature and header chunk take 33 bytes,
        // so 60 bytes still show the format but cannot hold the whole picture.
        app.writePicture("x.png", 40, 40, [](int x, int y) { return (x * y) % 7 == 0; });
        app.writeFile("x.png", app.readFile("x.png").left(60));  // the header, then the data cut short
    }
    if (kind == "large") app.writePicture("x.png", 300, 200, [](int, int) { return false; });
    if (kind == "huge") {
        app.writePicture("x.png", 2, 2, [](int, int) { return true; });
        // The file still begins with a valid picture, so only its size can refuse it.
        QVERIFY(QFile(file).resize(qint64{kMaxPictureFileBytes} + 1));  // sparse: nothing is read
    }

    const QString good = app.writePicture("good.png", 1, 1, [](int, int) { return true; });
    // Two paths make a batch, and the good one goes first so that the file under test is slot 1.
    app.drop({good, file});
    SessionFixture::settle();
    QCOMPARE(app.state().imageSlots.size(), std::size_t(2));
    // FailureText gives an empty string for an entry that did load, so a wrongly accepted file
    // fails the comparison below instead of dereferencing a missing failure.
    const std::string listed = FailureText(app.state().imageSlots[1]);
    QVERIFY2(QString::fromStdString(listed).startsWith(slot), listed.c_str());

    app.drop({file});
    SessionFixture::settle();
    // With no scripted answer the conversion dialog is confirmed at threshold 128, so the picture
    // ends up as the one loaded entry.
    if (message.isEmpty()) {
        QVERIFY(app.prompts.errors.isEmpty());
        QCOMPARE(app.state().imageSlots.size(), std::size_t(1));
        QVERIFY(app.state().imageSlots[0].hasFrames());
        return;
    }
    // The errors add up over both drops, so a count of one also shows that the batch raised no
    // message box.
    QCOMPARE(app.prompts.errors.size(), 1);
    QVERIFY2(app.prompts.errors[0].startsWith(message.arg(file)), qPrintable(app.prompts.errors[0]));
}

// Each reason as the decoder states it, also those a test cannot bring
// about (root opens any file; an I/O error): the listing's text and the
// reason the window's message gives.
void TestLoadFailures::everyReasonHasItsText_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char* name, const Failure& failure, const char* text, const char* shown) {
        QTest::newRow(name) << failure << QString(text) << QString(shown);
    };
    row("missing", CannotReadFailure("no such file"), "ko: cannot read (no such file)", "no such file");
    row("device", CannotReadFailure("is a device, not a regular file"),
        "ko: cannot read (is a device, not a regular file)", "is a device, not a regular file");
    row("I/O error", CannotReadFailure("Input/output error"), "ko: cannot read (Input/output error)",
        "Input/output error");
    // Without words from the system the failure falls back to "cannot be read", so the brackets
    // are never empty.
    row("no words", CannotReadFailure({}), "ko: cannot read (cannot be read)", "cannot be read");
    row("unknown format", NotAPictureFailure(), "ko: bad image (not a picture Dotwright reads)",
        "not a picture Dotwright reads");
    row("damaged", DamagedFailure("Image data is truncated"),
        "ko: bad image (damaged picture: Image data is truncated)", "damaged picture: Image data is truncated");
    row("damaged, no words", DamagedFailure(), "ko: bad image (damaged picture)", "damaged picture");
    row("plugin refused", NotInstalledFailure({"/lib/x.so", "no such file"}),
        "ko: bad image (the decoder for this format is not installed (/lib/x.so: no such file))",
        "the decoder for this format is not installed (/lib/x.so: no such file)");
    row("file too large", TooLargeFileFailure(300000000), "ko: too large (300000000 bytes)",
        "too large (300000000 bytes)");
    // Here the shown reason is the bare size; the "ko dim > 255" part belongs to the listing
    // alone.
    row("too large from the header", TooLargeFailure(kTooLarge, PixelSize(9000, 20)), "ko dim > 255 (9000x20)",
        "9000x20");
}

void TestLoadFailures::everyReasonHasItsText() {
    QFETCH(Failure, failure);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(failure.text()), text);
    QCOMPARE(QString::fromStdString(ShownReason(failure)), shown);
}

void TestLoadFailures::savesKeepTheSystemsReason_data() {
    QTest::addColumn<QString>("save");
    // The name serves as row title and as value, and the test picks its save by comparing with it,
    // so the spellings must match there.
    for (const char* save : {"BMP", ".h", ".xbm", "preferences", "FX data"}) QTest::newRow(save) << save;
}

// Every save says it alike: "Error: could not save NAME: reason".
void TestLoadFailures::savesKeepTheSystemsReason() {
    QFETCH(QString, save);
    SessionFixture app;
    app.open();
    app.drop({app.writePicture("p.png", 3, 2, [](int x, int) { return x == 1; })});
    SessionFixture::settle();
    // The parent folders are never made, so writing fails even for root.
    const QString into = app.path("no/such/folder/x");
    // The FX export takes this answer as a folder and the picture saves take it as a file; the
    // preferences save leaves it unused, as its path was fixed when the session opened.
    app.prompts.saveAnswers << into;
    if (save == "BMP") app.session->exportBitmap(ids::MenuSaveBitmap);
    if (save == ".h") app.session->saveHeader();
    if (save == ".xbm") app.session->saveXbm();
    if (save == "FX data") app.session->exportFxData();
    if (save == "preferences") {
        QVERIFY(QDir().mkpath(app.preferencesPath()));  // a folder where the file would go
        app.session->savePreferences();
    }
    const QString status = app.view.status();
    // The name expected is that of the file being written: the last part of the path for a picture
    // save, but a file inside the chosen folder for FX data.
    const QString name = save == "preferences" ? "dotwright.cfg" : save == "FX data" ? "fxdata-data.bin" : "x";
    QVERIFY2(status.startsWith("Error: could not save ") && status.contains(name + ": "), qPrintable(status));
    // After the name come ": " and at least three more characters: "x: abc" has 6 characters, more
    // than 0 + 1 + 4, while "x: ab" has 5 and fails.
    QVERIFY2(status.size() > status.indexOf(name + ": ") + name.size() + 4, qPrintable(status));  // a reason
    if (save == "preferences") QVERIFY(status.endsWith("dotwright.cfg: not a regular file"));
}

// "<- Load prefs" says why it took nothing from the file; the settings stay.
void TestLoadFailures::refusedPreferencesSayWhy() {
    SessionFixture app;
    app.open();
    // A marker set in memory only; it must outlive both refused loads below.
    app.state().conversion.rotation = 90;
    // The fixture's folder is new and nothing was saved, so there is no file yet.
    app.session->loadPreferencesButton();
    QCOMPARE(app.view.status(), "Error: could not load " + app.preferencesPath() + ": no such file");

    // The same path now exists as a folder, so the second load must give another reason.
    QVERIFY(QDir().mkpath(app.preferencesPath()));
    app.session->loadPreferencesButton();
    QVERIFY2(app.view.status().startsWith("Error: could not load ") &&
                 app.view.status().endsWith("dotwright.cfg: is a folder"),
             qPrintable(app.view.status()));
    QCOMPARE(app.state().conversion.rotation, 90);
}

QTEST_MAIN(TestLoadFailures)
#include "test_load_failures.moc"
