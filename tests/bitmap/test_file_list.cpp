// The FileList text, the command-line arguments that fill it and the
// shortened paths the listing and the status line show.
#include <QTest>

#include "bitmap/FileList.h"

using namespace dw;

class TestFileList : public QObject {
    Q_OBJECT
private slots:
    void entriesAreCountedByTheirCRs();
    void argumentsBecomeEntries();
    void shortenPath_data();
    void shortenPath();
};

void TestFileList::entriesAreCountedByTheirCRs() {
    const std::string list = "a.png\rb c\t.png\r\r";
    QCOMPARE(EntryCount(list), 3);
    QCOMPARE(Entry(list, 1), std::string("a.png"));
    QCOMPARE(Entry(list, 2), std::string("b c\t.png"));
    QCOMPARE(Entry(list, 3), std::string());
    QCOMPARE(Entry(list, 4), std::string());
    QVERIFY(IsBatch(list));
    QCOMPARE(SinglePath("Bmp\r\r"), std::string("Bmp"));
    QCOMPARE(EntryCount(""), 0);
    QVERIFY(!IsBatch("Bmp\r"));
}

void TestFileList::argumentsBecomeEntries() {
    // The shell has split them: blanks and tabs stay, an empty one is
    // skipped and does not end the list.
    QCOMPARE(FileListFromArguments({"one.png", "", "my pics/two.png", "tab\there.bmp"}),
             std::string("one.png\rmy pics/two.png\rtab\there.bmp\r"));
    QCOMPARE(FileListFromArguments({}), std::string());
    std::string list;
    const std::string longPath = "/" + std::string(400, 'x') + ".png";
    AppendEntry(list, longPath);
    QCOMPARE(SinglePath(list), longPath);  // never cut at 259 characters
}

void TestFileList::shortenPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    const QString of46 = QString(46, 'a');
    const QString of47 = QString(22, 'h') + "MID" + QString(22, 't');
    QTest::newRow("46 characters unchanged") << of46 << of46;
    QTest::newRow("47 characters shortened") << of47 << QString(22, 'h') + "..." + QString(22, 't');
    QTest::newRow("empty") << ""
                           << "";
    // Counted in characters, so a letter beyond ASCII is never cut apart.
    const QString accented = QString(30, QChar(0xE9)) + QString(30, 'z');
    QTest::newRow("UTF-8") << accented << QString(22, QChar(0xE9)) + "..." + QString(22, 'z');
}

void TestFileList::shortenPath() {
    QFETCH(QString, path);
    QFETCH(QString, shown);
    const std::string result = ShortenPath(path.toStdString());
    QCOMPARE(QString::fromStdString(result), shown);
    if (path.size() > 46) QCOMPARE(QString::fromStdString(result).size(), 47);
}

QTEST_APPLESS_MAIN(TestFileList)
#include "test_file_list.moc"
