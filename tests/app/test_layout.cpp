// The window's layout in any font: at its least size no control overlaps
// another or is smaller than its text needs, the least size fits the
// screens people use, and the keyboard reaches every control.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>

#include "AppFixture.h"
#include "app/ControlIds.h"
#include "app/FramePreview.h"

using namespace dw;
using namespace dw::test;

namespace {

// The controls the user sees: no containers, nothing inside another control.
QList<QWidget*> VisibleControls(MainWindow& window) {
    QList<QWidget*> controls;
    for (QWidget* w : window.Body->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        const bool leaf = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                          qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                          qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                          qobject_cast<QScrollArea*>(w) || w == window.ZoomSlider;
        bool inner = false;
        for (QWidget* up = w->parentWidget(); up && up != window.Body; up = up->parentWidget())
            inner = inner || qobject_cast<QAbstractSpinBox*>(up) || qobject_cast<QComboBox*>(up) ||
                    qobject_cast<QAbstractScrollArea*>(up);
        if (leaf && !inner) controls << w;
    }
    return controls;
}

QString Name(const QWidget* w) {
    QString text;
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    return w->objectName() + "/" + w->metaObject()->className() + " \"" + text + "\"";
}

QRect InWindow(const QWidget* w, const MainWindow& window) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); }

// Everything wrong with the layout as it stands, one line each.
QStringList Faults(MainWindow& window) {
    QStringList faults;
    const QList<QWidget*> controls = VisibleControls(window);
    const QRect inside = window.rect();
    for (QWidget* w : controls) {
        const QRect r = InWindow(w, window);
        if (!inside.contains(r)) faults << Name(w) + " outside the window";
        // A control with text is as large as its text needs; a box or
        // view at least as large as it can be.
        const bool holdsText = !qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) &&
                               !qobject_cast<QScrollArea*>(w) && w != window.StatusLabel;
        const QSize needed = holdsText ? w->sizeHint() : w->minimumSizeHint();
        if (w->width() < needed.width() || w->height() < needed.height())
            faults << QStringLiteral("%1 %2x%3 under %4x%5")
                          .arg(Name(w))
                          .arg(w->width())
                          .arg(w->height())
                          .arg(needed.width())
                          .arg(needed.height());
    }
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j)
            if (InWindow(controls[i], window).intersects(InWindow(controls[j], window)))
                faults << Name(controls[i]) + " over " + Name(controls[j]);
    // The group boxes hold their options inside their frames.
    for (QGroupBox* group : window.Body->findChildren<QGroupBox*>())
        for (QWidget* w : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible() && !group->contentsRect().contains(w->geometry()))
                faults << Name(w) + " out of its group";
    return faults;
}

// The formats that show the most controls: the sprite options, and the
// custom switches with the screen list.
void ChooseFormat(MainWindow& window, int index) {
    window.FormatCombo->setCurrentIndex(index);
    window.command(ids::FormatCombo, ids::NotifySelectionConfirmed);
    QCoreApplication::processEvents();
}

int FormatIndex(MainWindow& window, const char* caption) { return window.FormatCombo->findText(caption); }

}  // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void leastSizeHoldsEveryControl_data();
    void leastSizeHoldsEveryControl();
    void tabReachesEveryControl();
    void altLettersAreDistinct();
};

void TestLayout::leastSizeHoldsEveryControl_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("screen");  // what the least size must fit, title bar taken off
    QTest::addColumn<bool>("playing");  // a sheet of frames shown: their strip, and the play preview
    const QFont plain = QApplication::font();
    QFont wide(QStringLiteral("DejaVu Sans"), plain.pointSize() + 3);
    wide.setStretch(QFont::SemiExpanded);
    // 1280x1024 at a scale factor of 2 is 640x512 of Qt's pixels.
    for (const char* format : {"Arduboy2", "Custom"}) {
        QTest::addRow("default font, %s", format) << plain << format << QSize(640, 512 - 32) << false;
        QTest::addRow("wide font, %s", format) << wide << format << QSize(1024, 768 - 32) << false;
    }
    QTest::addRow("default font, frames playing") << plain << "Arduboy2" << QSize(640, 512 - 32) << true;
    QTest::addRow("wide font, frames playing") << wide << "Arduboy2" << QSize(1024, 768 - 32) << true;
}

void TestLayout::leastSizeHoldsEveryControl() {
    QFETCH(QFont, font);
    QFETCH(QString, format);
    QFETCH(QSize, screen);
    QFETCH(bool, playing);
    const QFont before = QApplication::font();
    QApplication::setFont(font);
    AppFixture app;
    MainWindow& window = playing ? app.open(Entries({app.writePicture("walk_32x32.png", 128, 32,
                                                                      [](int x, int y) { return (x + y) % 5 == 0; })}))
                                 : app.open();
    ChooseFormat(window, FormatIndex(window, format.toLatin1().constData()));
    if (playing) {
        AppFixture::settle();
        window.action("play")->trigger();
        QVERIFY(window.PlayPreview->isVisible() && window.FrameStripRow->isVisible());
    }
    window.resize(window.minimumSize());
    QTest::qWait(1);
    QApplication::setFont(before);
    const QSize least = window.minimumSize();
    qInfo() << "least size" << least;
    QVERIFY2(least.width() <= screen.width() && least.height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
    QCOMPARE(window.size(), least);
    const QStringList faults = Faults(window);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    // Grown, the canvas and the code take the room.
    const QSize canvas = window.CanvasScroll->size();
    const QSize code = window.CodeBox->size();
    window.resize(least + QSize(400, 300));
    QTest::qWait(1);
    QVERIFY(window.CanvasScroll->width() > canvas.width() + 150 && window.CodeBox->width() > code.width() + 150);
    QVERIFY(window.CanvasScroll->height() > canvas.height() + 250 && window.CodeBox->height() > code.height() + 250);
    QVERIFY2(Faults(window).isEmpty(), qPrintable(Faults(window).join('\n')));
}

// Tab from the first control visits every control that takes the focus,
// the code box included and left again, and comes back to the first.
void TestLayout::tabReachesEveryControl() {
    AppFixture app;
    MainWindow& window = app.open();
    ChooseFormat(window, FormatIndex(window, "Custom"));
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSet<QWidget*> expected;
    for (QWidget* w : window.Body->findChildren<QWidget*>())
        if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled())
            expected.insert(w);
    // Tab stops at one of the two radio buttons; the arrows move between them.
    expected.remove(window.BinOption);
    expected.remove(window.HexOption);
    const QString code = window.CodeBox->toPlainText();
    window.LoadButton->setFocus();
    QSet<QWidget*> reached;
    for (int i = 0; i < 100 && !reached.contains(QApplication::focusWidget()); ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), window.LoadButton);
    QVERIFY(reached.contains(window.BinOption) || reached.contains(window.HexOption));
    QStringList missed;
    for (QWidget* w : expected - reached) missed << Name(w);
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(", ")));
    QCOMPARE(window.CodeBox->toPlainText(), code);  // no tab typed on the way

    // Shift+Tab goes back out of the code box; Ctrl+Tab types a tab.
    window.CodeBox->setFocus();
    QTest::keyClick(window.CodeBox, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), window.GuessButton);
    window.CodeBox->setFocus();
    window.CodeBox->moveCursor(QTextCursor::End);
    QTest::keyClick(window.CodeBox, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(window.CodeBox->toPlainText(), code + "\t");
    QCOMPARE(QApplication::focusWidget(), window.CodeBox);
}

// Each Alt letter in view, the menus' included, reaches one control.
void TestLayout::altLettersAreDistinct() {
    AppFixture app;
    MainWindow& window = app.open();
    for (const char* format : {"Arduboy2", "Custom"}) {
        ChooseFormat(window, FormatIndex(window, format));
        QMap<QChar, QStringList> owners;
        QStringList captions;
        for (QWidget* w : window.Body->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            if (auto* button = qobject_cast<QAbstractButton*>(w)) captions << button->text();
            if (auto* label = qobject_cast<QLabel*>(w)) captions << label->text();
        }
        for (const QAction* menu : window.MenuBar->actions()) captions << menu->text();
        for (const QString& caption : captions) {
            const qsizetype at = caption.indexOf(u'&');
            if (at >= 0 && at + 1 < caption.size()) owners[caption[at + 1].toLower()] << caption;
        }
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.value().join(" / ")));
        QVERIFY(owners.size() >= 15);
    }
}

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
