// The BMP file on disk and the clipboard picture, from a bitmap.
#include <unistd.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "BitmapRows.h"
#include "WholeFiles.h"
#include "export/BitmapExport.h"
#include "export/BmpFile.h"
#include "export/FileSizeLimit.h"

namespace {

using dw::test::FromRows;

// 3 x 2, top row black-white-black, bottom row white-black-white.
const dw::Bitmap kThreeByTwo = FromRows({"101", "010"});

// The BMP file writer on a path as Qt holds it; the reason of a failure, or
// empty.
std::string Save(const QString& path, const dw::Bitmap& bitmap) {
    // The writer takes the path as bytes, so the Qt string is put into the encoding the system
    // uses for file names.
    const std::string name = QFile::encodeName(path).toStdString();
    const dw::Result<void> saved = dw::SaveBmpFile(name, bitmap);
    if (saved) return {};
    // A failure must carry the path exactly as passed in. Any other name becomes a reason of its
    // own, so that it is not taken for success.
    if (saved.failure().what != name) return "names " + saved.failure().what + ", not the file";
    return saved.failure().reason;
}

}  // namespace

// Writes bitmaps to real files in temporary folders and to the clipboard, then reads both back.
// Each file test gets its own QTemporaryDir, which removes its contents when it goes out of scope,
// so no test depends on what another left. Save() turns the writer's result into a string that is
// empty on success, and the failure tests also look at what stayed on disk.
class TestBitmapExport : public QObject {
    Q_OBJECT

private slots:
    void snapshotIsBlackAndWhiteAtNaturalSize_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("3x2") << QStringList{"101", "010"};
        // Nine columns need more than one byte at one bit each, so the last pixel shows whether a
        // row is followed past its first byte.
        QTest::newRow("9 wide") << QStringList{"000000001"};
        QTest::newRow("clear rows white") << QStringList{"11", "00", "00"};
        QTest::newRow("1x1 black") << QStringList{"1"};
    }
    void snapshotIsBlackAndWhiteAtNaturalSize() {
        QFETCH(QStringList, rows);
        const QImage image = dw::SnapshotImage(FromRows(rows));
        QCOMPARE(image.size(), QSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())));
        QCOMPARE(image.depth(), 32);
        // RGB32 carries no alpha, so the white pixels are opaque white and not transparent.
        QCOMPARE(image.format(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixel(x, y), rows[y][x] == '1' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }

    void writesTheFileAndReplacesAnOldOne() {
        QTemporaryDir dir;
        const QString path = dir.filePath("NewBitmap.bmp");
        // The old file is longer than the new one, so a write that did not replace or truncate it
        // would leave a tail and the size check would fail.
        QVERIFY(WriteAll(path, QByteArray(5000, 'x')));

        const std::string reason = Save(path, kThreeByTwo);
        QVERIFY2(reason.empty(), reason.c_str());
        const QByteArray file = ReadAll(path);
        // 1090 bytes come before the pixels, then two rows of 4 bytes each: 1090 + 8 = 1098.
        QCOMPARE(file.size(), 1098);
        QCOMPARE(file.left(2), QByteArray("BM"));
        // The bottom row is stored first and a set pixel is a 0 bit: "010" becomes 101 and is
        // padded to a0, and the top row "101" becomes 010, which is 40.
        QCOMPARE(file.mid(1090).toHex(' '), QByteArray("a0 00 00 00 40 00 00 00"));
        // Hidden files are listed too, so a temporary file left beside the result would show up.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"NewBitmap.bmp"});
    }

    void pathLongerThan259Characters() {
        QTemporaryDir dir;
        // The length is spread over several names, since a single name has a much lower limit than
        // a path. The parts below the temporary folder alone make 286 characters.
        const QString folder = dir.filePath(QString(100, 'a') + "/" + QString(100, 'b'));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/" + QString(80, 'c') + ".bmp";
        QVERIFY(path.size() > 259);
        QVERIFY(Save(path, FromRows({"1"})).empty());
        QCOMPARE(QFileInfo(path).size(), 1094);
    }

    void failureIsReported_data() {
        QTest::addColumn<QString>("relativePath");
        // Three ways for the path to be unusable: its folder does not exist, its parent is a
        // regular file, or the name is already taken by a folder.
        QTest::newRow("folder missing") << "missing/out.bmp";
        QTest::newRow("under a regular file") << "plain.txt/out.bmp";
        QTest::newRow("name is a folder") << "folder";
    }
    void failureIsReported() {
        QFETCH(QString, relativePath);
        QTemporaryDir dir;
        QVERIFY(WriteAll(dir.filePath("plain.txt"), "text"));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(!Save(dir.filePath(relativePath), kThreeByTwo).empty());
        QCOMPARE(ReadAll(dir.filePath("plain.txt")), QByteArray("text"));
    }

    void unwritableFolderKeepsTheOldFile() {
        // Permission bits do not hold root back, so the write would succeed and the test would
        // prove nothing.
        if (::geteuid() == 0) QSKIP("root writes into any folder");
        QTemporaryDir dir;
        const QString path = dir.filePath("old.bmp");
        QVERIFY(WriteAll(path, "old"));
        // Without write permission on the folder no entry can be created or renamed in it, though
        // the old file itself stays writable.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const std::string reason = Save(path, kThreeByTwo);
        // Permissions come back before the checks: a failed check leaves the function at once, and
        // the temporary folder could then not delete its contents.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!reason.empty());
        QCOMPARE(ReadAll(path), QByteArray("old"));
    }

    // A write cut short (here by a file size limit, which binds root too)
    // leaves the old file whole and no partial file behind.
    void failedWriteKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.bmp");
        QVERIFY(WriteAll(path, "old"));

        std::string reason;
        {
            // 2000 bytes let the write begin but not finish. While the limit lives, SIGXFSZ is
            // ignored, so going over it makes the write fail instead of ending the process. The
            // block ends the limit before the checks run.
            const FileSizeLimit limit(2000);
            QVERIFY(limit.ok());
            // A row of 255 pixels takes 32 bytes, so the file would need 1090 + 255 * 32 = 9250
            // bytes.
            reason = Save(path, dw::Bitmap(255, 255));  // 9250 bytes
        }
        QVERIFY(!reason.empty());
        QCOMPARE(ReadAll(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.bmp"});
    }

    void clipboardHoldsTheSnapshotOnly() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Text is put there first so the test can tell that copying the bitmap replaces the whole
        // clipboard content and does not merely add a picture.
        clipboard->setText("stale text");
        const dw::Bitmap bitmap = FromRows({"100000001", "100000000"});
        dw::CopyBitmapToClipboard(bitmap);

        const QImage image = clipboard->image();
        QCOMPARE(image.size(), QSize(9, 2));
        // The clipboard may hand the picture back in another pixel format, so it is brought to the
        // snapshot's format before comparing.
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32), dw::SnapshotImage(bitmap));
        QVERIFY(clipboard->text().isEmpty());
    }
};

// The clipboard belongs to QGuiApplication, so this test needs a main that creates a GUI
// application.
QTEST_MAIN(TestBitmapExport)
#include "test_bitmap_export.moc"
