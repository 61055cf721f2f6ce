// The one reader of a regular file: what it reads, what it refuses, and
// the reason it gives, for each kind of name.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "files/RegularFile.h"

namespace {

using dw::FileProblem;

}  // namespace

// Lets the expected problem be a column of reads_data and come back through QFETCH.
Q_DECLARE_METATYPE(dw::FileProblem)

class RegularFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    std::string Path(const char* name) const { return QFile::encodeName(dir_.filePath(name)).toStdString(); }

    // Returns the name in the byte form the reader takes. A failure ends the program through
    // qFatal, as QVERIFY returns without a value and cannot be used in a function that gives one.
    // The QFile closes on return, so the bytes are on hand for the caller.
    std::string Write(const char* name, const QByteArray& bytes) const {
        QFile file(dir_.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", name);
        return Path(name);
    }

private slots:
    // Runs before all other slots. The tests share this one folder, so each uses file names of its
    // own.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void reads_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<quint64>("maxBytes");
        QTest::addColumn<bool>("followLinks");
        QTest::addColumn<FileProblem>("problem");
        QTest::addColumn<QByteArray>("reason");
        const QByteArray text("[Pref]\r\nHexadecimal=0\r\n");
        const std::string plain = Write("plain.cfg", text);
        ::symlink(plain.c_str(), Path("link.cfg").c_str());
        ::symlink(Path("gone.cfg").c_str(), Path("dangling.cfg").c_str());
        ::mkfifo(Path("fifo").c_str(), 0600);
        QDir(dir_.path()).mkdir("folder");
        // The name is bytes: one that is not UTF-8 opens as it is.
        const std::string latin1 = Write("caf\xe9.cfg", text);
        const auto size = static_cast<quint64>(text.size());
        auto row = [](const char* name, const std::string& path, quint64 max, bool follow, FileProblem problem,
                      const char* reason) {
            QTest::newRow(name) << QByteArray::fromStdString(path) << max << follow << problem << QByteArray(reason);
        };
        // The bound equals the size, which is still allowed. The text has 23 bytes, so the row
        // with one less is refused and its reason says 22, the bound and not the size.
        row("regular file", plain, size, false, FileProblem::None, "");
        row("name not UTF-8", latin1, size, false, FileProblem::None, "");
        row("one byte past the bound", plain, size - 1, false, FileProblem::TooLarge, "larger than 22 bytes");
        row("link, not followed", Path("link.cfg"), 1024, false, FileProblem::Link, "is a symbolic link");
        row("link, followed", Path("link.cfg"), 1024, true, FileProblem::None, "");
        row("dangling link, followed", Path("dangling.cfg"), 1024, true, FileProblem::Missing, "no such file");
        row("missing", Path("missing.cfg"), 1024, true, FileProblem::Missing, "no such file");
        // A regular file used as a folder gives another system error than a missing name, yet is
        // reported as the same problem.
        row("inside a file", plain + "/x", 1024, true, FileProblem::Missing, "no such file");
        row("folder", Path("folder"), 1024, true, FileProblem::Folder, "is a folder");
        row("fifo", Path("fifo"), 1024, true, FileProblem::Fifo, "is a FIFO, not a regular file");
        // Reading /dev/zero never comes to an end, so the answer must come from the kind of file.
        // TooLarge here would mean that it had been read up to the bound.
        row("device", "/dev/zero", 1 << 20, true, FileProblem::Device, "is a device, not a regular file");
        row("empty name", "", 1024, true, FileProblem::Missing, "no such file");
    }

    void reads() {
        QFETCH(QByteArray, path);
        QFETCH(quint64, maxBytes);
        QFETCH(bool, followLinks);
        QFETCH(FileProblem, problem);
        QFETCH(QByteArray, reason);
        // The third setting, ownership, is left at its default;
        // anotherUsersFileWhereOnlyOursAreRead covers it.
        const dw::FileContent content = dw::ReadRegularFile(path.toStdString(), {maxBytes, followLinks});
        QCOMPARE(content.problem, problem);
        QCOMPARE(content.ok(), problem == FileProblem::None);
        if (content.ok()) {
            // Must stay the same as `text` in reads_data, which every readable row holds.
            QCOMPARE(QByteArray::fromStdString(*content.bytes), QByteArray("[Pref]\r\nHexadecimal=0\r\n"));
        } else {
            // The failure names the file as it was given.
            QCOMPARE(QByteArray::fromStdString(content.bytes.failure().what), path);
            QCOMPARE(QByteArray::fromStdString(content.bytes.failure().reason), reason);
        }
    }

    void boundIsInclusiveAndSaid() {
        const std::string path = Write("sixteen", QByteArray(16, 'x'));
        QVERIFY(dw::ReadRegularFile(path, {16}).ok());
        const dw::FileContent tooLarge = dw::ReadRegularFile(path, {15});
        QCOMPARE(tooLarge.problem, FileProblem::TooLarge);
        // The refusal still carries the file's real size, 16, and not the bound of 15.
        QCOMPARE(tooLarge.size, quint64{16});
        // Units are steps of 1024, so 16 * 1024 * 1024 is a round 16 MB.
        QCOMPARE(dw::ByteCountText(16 * 1024 * 1024), std::string("16 MB"));
        QCOMPARE(dw::ByteCountText(64 * 1024), std::string("64 KB"));
    }

    void anotherUsersFileWhereOnlyOursAreRead() {
        if (::geteuid() != 0) QSKIP("only root can give a file away");
        const std::string path = Write("theirs.cfg", "x");
        // Any id but root's own 0 will do; no such user has to exist.
        QCOMPARE(::chown(path.c_str(), 12345, 12345), 0);
        QCOMPARE(dw::ReadRegularFile(path, {1024, false, true}).problem, FileProblem::NotOwned);
        // The same file with only the last flag changed is read, so the owner was the one reason
        // for the refusal above.
        QVERIFY(dw::ReadRegularFile(path, {1024, false, false}).ok());
    }
};

QTEST_GUILESS_MAIN(RegularFileTest)
#include "test_regular_file.moc"
