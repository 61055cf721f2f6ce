// "Which layout is this?" in the session: the gallery it shows and what
// picking a reading does to the controls and the canvas.
#include <QTest>

#include "bitmap/FileList.h"
#include "codec/Generator.h"
#include "codec/guess/Drawings.h"
#include "session/SessionFixture.h"

using namespace dw;
using namespace dw::test;

namespace {

// A 32x16 creature as Adafruit GFX code, which has no size header.
QString AdafruitCode(const Bitmap& picture) {
    OutputSettings settings;
    settings.format = OutputFormat::Adafruit;
    CodeOptions options;
    // With the size left out, the text gives no width or height, so a reading has to supply them.
    options.size = false;
    return QString::fromStdString(GenerateCodeText({PictureEntry::of({Frame{picture}})},
                                                   std::string(kPlaceholderEntry) + "\r", kDefaultDefinition, options,
                                                   settings))
        .replace("\r\n", "\n");
}

}  // namespace

class TestSessionGuess : public QObject {
    Q_OBJECT
private slots:
    void pickedReadingSetsTheControlsAndReads();
    void cancelledGalleryChangesNothing();
    void codeWithoutAnArrayIsTold();
};

void TestSessionGuess::pickedReadingSetsTheControlsAndReads() {
    SessionFixture f;
    f.open();
    // The picture's own pixels are inverted, yet the test expects these same pixels back with the
    // invert control off.
    const Bitmap picture = Inverted(Creature(32, 16, 5));
    f.view.code = AdafruitCode(picture);
    // Format and invert both start out wrong, so the checks below pass only if picking a reading
    // overwrites them.
    f.view.controls.output.format = OutputFormat::Gamebuino;
    f.view.controls.output.invert = true;
    // Queued before guessLayout() runs, since the gallery is answered during that call; 0 picks
    // the first entry.
    f.prompts.readingAnswers << 0;
    f.session->guessLayout();
    // QCOMPARE leaves the test on a mismatch, so front() is never reached on an empty list.
    QCOMPARE(f.prompts.galleriesShown.size(), 1);
    const QStringList& gallery = f.prompts.galleriesShown.front();
    // Pins the number of readings and the one ranked first, so a change to the candidates or their
    // order shows up here.
    QCOMPARE(gallery.size(), 12);
    QCOMPARE(gallery.front(), QStringLiteral("Adafruit GFX, 32x16"));
    QCOMPARE(static_cast<int>(f.view.controls.output.format), static_cast<int>(OutputFormat::Adafruit));
    QVERIFY(!f.view.controls.output.invert);
    QCOMPARE(f.view.controls.parseSize.width, 32);
    QCOMPARE(f.view.controls.parseSize.height, 16);
    // Checked before slot 0 is indexed; picking must also read the code into exactly one image.
    QCOMPARE(f.state().imageSlots.size(), std::size_t{1});
    QVERIFY(f.state().imageSlots[0].image() == picture);
}

void TestSessionGuess::cancelledGalleryChangesNothing() {
    SessionFixture f;
    f.open();
    f.view.code = AdafruitCode(Ball(16, 16));
    // A copy taken before the call, so that every control covered by the comparison is checked at
    // once.
    const Options before = f.view.controls;
    // No answer is queued here, which stands for closing the gallery without a pick.
    f.session->guessLayout();
    QCOMPARE(f.prompts.galleriesShown.size(), 1);
    QVERIFY(f.view.controls == before);
    QVERIFY(f.state().imageSlots.empty());
}

void TestSessionGuess::codeWithoutAnArrayIsTold() {
    SessionFixture f;
    f.open();
    f.view.code = QStringLiteral("int x = 3;");
    f.session->guessLayout();
    // Without an array there is nothing to choose from, so the failure goes to the status and no
    // gallery opens.
    QVERIFY(f.prompts.galleriesShown.isEmpty());
    // Only the start of the message is fixed; the full status is printed if the check fails.
    QVERIFY2(f.view.status().startsWith("Syntax Error"), qPrintable(f.view.status()));
}

QTEST_MAIN(TestSessionGuess)
#include "test_session_guess.moc"
