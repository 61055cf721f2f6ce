// The editor in the window, driven as a user does: mouse clicks on the
// canvas and keys. The code is read back with readers written from the
// formats' descriptions: Gamebuino, rows of bytes with the leftmost pixel
// in bit 7, 1 for black; Arduboy2, pages of 8 rows, a byte a column with
// the top pixel in bit 0, 1 for lit (white), after the width and height.
#include <QCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <set>

#include "AppFixture.h"
#include "ui/SurfaceView.h"

using namespace dw;
using namespace dw::test;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The values of the array named `name` (first one when empty).
std::vector<int> ArrayValues(const QString& code, const QString& name = {}) {
    const int at = name.isEmpty() ? 0 : static_cast<int>(code.indexOf(name + "[]"));
    const int open = static_cast<int>(code.indexOf('{', std::max(at, 0)));
    const int close = static_cast<int>(code.indexOf('}', open));
    std::vector<int> values;
    static const QRegularExpression value(QStringLiteral("0x[0-9A-Fa-f]+|\\b[0-9]+\\b"));
    for (const QRegularExpressionMatch& m : value.globalMatch(code.mid(open, close - open)))
        values.push_back(m.captured().toInt(nullptr, 0));
    return values;
}

// Gamebuino: the black pixels.
Pixels GamebuinoBlack(const QString& code) {
    const std::vector<int> v = ArrayValues(code);
    const int w = v[0], h = v[1], rowBytes = (w + 7) / 8;
    Pixels black;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (v[static_cast<std::size_t>(2 + y * rowBytes + x / 8)] & (0x80 >> (x % 8))) black.insert({x, y});
    return black;
}

// Arduboy2 with a plus mask (image byte, mask byte) or an external one: the
// pixels whose mask bit is 0.
Pixels Arduboy2Transparent(const QString& code, bool plus, int w, int h) {
    const std::vector<int> image = ArrayValues(code);
    const std::vector<int> external = plus ? std::vector<int>() : ArrayValues(code, "_mask");
    Pixels transparent;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t byte = static_cast<std::size_t>((y / 8) * w + x);
            const int mask = plus ? image[2 + 2 * byte + 1] : external[byte];
            if (!(mask & (1 << (y % 8)))) transparent.insert({x, y});
        }
    return transparent;
}

struct EditorWindow : AppFixture {
    MainWindow& start(int w, int h) {
        // Under a display server the real pointer stays clear of the window,
        // so that none of its moves joins a stroke.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        MainWindow& shown = open();
        prompts->sizeAnswers.push_back(PictureSize{w, h});
        shown.action("newBitmap")->trigger();
        // The keys go to the active window only.
        shown.activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(&shown)); }();
        return shown;
    }
    // Where pixel (x, y) of the bitmap shows in the canvas widget.
    QPoint cellOf(int x, int y) const {
        const int z = window->state().zoomFactor;
        return QPoint((x + 1) * z + z / 2, (y + 1) * z + z / 2) + window->Canvas->contentsRect().topLeft();
    }
    void click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(window->Canvas, button, Qt::NoModifier, cellOf(x, y));
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->CanvasScroll, key, modifiers);
    }
    void choose(OutputFormat format, MaskMode mask) {
        Options options = window->options();
        options.output.format = format;
        options.output.mask = mask;
        window->showOptions(options);
        window->session().formatChosen();
        window->session().outputOptionChanged();
    }
};

}  // namespace

class TestWindowEditor : public QObject {
    Q_OBJECT
private slots:
    void pencilClickChangesThatPixelAndUndoBringsTheCodeBack();
    void fillFillsFromTheKeyboard();
    void transparentPixelsInTheMasksAndThePicturesAlpha();
};

void TestWindowEditor::pencilClickChangesThatPixelAndUndoBringsTheCodeBack() {
    EditorWindow app;
    MainWindow& window = app.start(10, 3);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString before = window.codeText();
    QCOMPARE(GamebuinoBlack(before), Pixels{});
    app.click(7, 1);
    QCOMPARE(GamebuinoBlack(window.codeText()), (Pixels{{7, 1}}));
    QCOMPARE(window.action("undo")->text(), QString("&Undo Pencil"));
    app.click(7, 1, Qt::RightButton);
    QCOMPARE(GamebuinoBlack(window.codeText()), Pixels{});
    app.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(GamebuinoBlack(window.codeText()), (Pixels{{7, 1}}));
    app.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.codeText(), before);
    app.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(GamebuinoBlack(window.codeText()), (Pixels{{7, 1}}));
}

void TestWindowEditor::fillFillsFromTheKeyboard() {
    EditorWindow app;
    MainWindow& window = app.start(4, 3);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    app.key(Qt::Key_L);  // a line down the second column
    QTest::mousePress(window.Canvas, Qt::LeftButton, Qt::NoModifier, app.cellOf(1, 0));
    QTest::mouseMove(window.Canvas, app.cellOf(1, 2));
    QTest::mouseRelease(window.Canvas, Qt::LeftButton, Qt::NoModifier, app.cellOf(1, 2));
    app.key(Qt::Key_G);
    app.click(3, 0);
    Pixels expected;
    for (int y = 0; y < 3; ++y)
        for (int x = 1; x < 4; ++x) expected.insert({x, y});
    QCOMPARE(GamebuinoBlack(window.codeText()), expected);
    QTest::mouseMove(window.Canvas, app.cellOf(2, 1));
    QVERIFY2(window.StatusLabel->text().endsWith("   (2, 1)"), qPrintable(window.StatusLabel->text()));
}

void TestWindowEditor::transparentPixelsInTheMasksAndThePicturesAlpha() {
    EditorWindow app;
    MainWindow& window = app.start(5, 9);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    app.choose(OutputFormat::Arduboy2, MaskMode::Plus);
    app.click(4, 8, Qt::MiddleButton);
    app.key(Qt::Key_T);  // the tool strip's toggle: the left button paints transparent
    app.click(0, 1);
    const Pixels transparent{{4, 8}, {0, 1}};
    QCOMPARE(Arduboy2Transparent(window.codeText(), true, 5, 9), transparent);
    app.choose(OutputFormat::Arduboy2, MaskMode::External);
    QVERIFY(window.codeText().contains("_mask[]"));
    QCOMPARE(Arduboy2Transparent(window.codeText(), false, 5, 9), transparent);

    app.prompts->saveAnswers << app.path("fixed.png");
    window.action("savePicture")->trigger();
    const QImage saved(app.path("fixed.png"));
    QCOMPARE(saved.size(), QSize(5, 9));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 5; ++x) QCOMPARE(qAlpha(saved.pixel(x, y)) == 0, transparent.count({x, y}) == 1);
}

QTEST_MAIN(TestWindowEditor)
#include "test_window_editor.moc"
