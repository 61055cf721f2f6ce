// The open dialog's filter list: the entries in order, and patterns that
// match whatever case the file name is written in.
#include <QComboBox>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTest>

#include "app/DialogPrompts.h"

using namespace dw;

// Checks the filter strings of the open dialog and the path proposed when saving. PatternsOf cuts
// the wildcard patterns out of a filter, and Matches tries a file name against them, so the tests
// can ask what an entry accepts. Entries are addressed by position, with the collective ones at 0
// and 23, so inserting or moving an entry means adjusting the indices and counts here. Qt Test
// runs a slot once for each row that its _data partner adds.
class TestPrompts : public QObject {
    Q_OBJECT
private slots:
    void filterEntriesInOrder();
    void patternsIgnoreCase_data();
    void patternsIgnoreCase();
    void dialogShowsTheDescriptions();
    void saveProposalKeepsTheLastFolder_data();
    void saveProposalKeepsTheLastFolder();
};

namespace {
// Takes the last parenthesis because a description may hold one itself: in "A (*.b) (*.b *.c)", 17
// characters long, it is at 8, and mid(9, 7) gives "*.b *.c". The filter has to end with the
// closing parenthesis, which the length leaves out.
QStringList PatternsOf(const QString& filter) {
    const qsizetype open = filter.lastIndexOf('(');
    return filter.mid(open + 1, filter.size() - open - 2).split(' ', Qt::SkipEmptyParts);
}

// The expression is anchored, so a pattern must cover the whole name, and it is case sensitive: a
// name in another case matches only if the pattern itself allows for it.
bool Matches(const QString& filter, const QString& name) {
    for (const QString& pattern : PatternsOf(filter))
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
            return true;
    return false;
}
}  // namespace

void TestPrompts::filterEntriesInOrder() {
    const QStringList filters = OpenPictureFilters();
    QCOMPARE(filters.size(), 24);
    QVERIFY(filters[0].startsWith("All Images ("));
    QCOMPARE(PatternsOf(filters[0]).size(), 24);
    QVERIFY(filters[1].startsWith("Windows Bitmap (*.bmp) ("));
    QVERIFY(filters[4].startsWith("JPeg (*.jpg) ("));
    QCOMPARE(PatternsOf(filters[4]).size(), 2);
    QVERIFY(filters[22].startsWith("X Pixmap (*.xpm) ("));
    // Last, every pattern above and the formats without an entry.
    QVERIFY(filters[23].startsWith("All pictures ("));
    QStringList every;
    // Runs from 1 to 22, leaving out both collective entries, so entry 23 is compared with the
    // single formats.
    for (qsizetype i = 1; i < 23; ++i) every << PatternsOf(filters[i]);
    for (const QString& pattern : every) QVERIFY2(PatternsOf(filters[23]).contains(pattern), qPrintable(pattern));
    QVERIFY(Matches(filters[23], "sprite.webp"));
    QVERIFY(Matches(filters[23], "icon.XBM"));
}

void TestPrompts::patternsIgnoreCase_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");
    QTest::newRow("all: lower case png") << 0 << "sprite.png" << true;
    QTest::newRow("all: upper case TIFF") << 0 << "SCAN.TIFF" << true;
    QTest::newRow("all: mixed case Wbmp") << 0 << "x.Wbmp" << true;
    QTest::newRow("all: text file") << 0 << "notes.txt" << false;
    QTest::newRow("bmp: .bmp") << 1 << "a.bmp" << true;
    QTest::newRow("bmp: .png") << 1 << "a.png" << false;
    QTest::newRow("jpeg: .jif") << 4 << "a.JiF" << true;
}

void TestPrompts::patternsIgnoreCase() {
    QFETCH(int, entry);
    QFETCH(QString, name);
    QFETCH(bool, shown);
    QCOMPARE(Matches(OpenPictureFilters()[entry], name), shown);
}

void TestPrompts::dialogShowsTheDescriptions() {
    QFileDialog dialog;
    // The combo box looked up below belongs to Qt's own dialog; a native one would not offer it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(OpenPictureFilters());
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    QVERIFY(types);
    QCOMPARE(types->count(), 24);
    QCOMPARE(types->itemText(0), QString("All Images"));
    // Hiding the details cuts the last parenthesis group, so the "(*.bmp)" in the description
    // stays.
    QCOMPARE(types->itemText(1), QString("Windows Bitmap (*.bmp)"));
    QCOMPARE(types->itemText(22), QString("X Pixmap (*.xpm)"));
}

void TestPrompts::saveProposalKeepsTheLastFolder_data() {
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("lastFolder");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the picture's folder") << "/pics/logo.bmp"
                                          << ""
                                          << "/pics/logo.bmp";
    QTest::newRow("a name alone: the start folder") << "bitmap.bmp"
                                                    << ""
                                                    << "/start/bitmap.bmp";
    // The folder of the proposal is replaced and its file name kept.
    QTest::newRow("the last folder wins") << "/pics/logo.bmp"
                                          << "/out"
                                          << "/out/logo.bmp";
    QTest::newRow("a name in the last folder") << "sprites.h"
                                               << "/out"
                                               << "/out/sprites.h";
}

void TestPrompts::saveProposalKeepsTheLastFolder() {
    QFETCH(QString, proposed);
    QFETCH(QString, lastFolder);
    QFETCH(QString, shown);
    QCOMPARE(SaveProposal(proposed, lastFolder, "/start"), shown);
}

QTEST_MAIN(TestPrompts)
#include "test_prompts.moc"
