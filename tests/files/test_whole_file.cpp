// The whole-file writer among other writers of the same file, and the links
// it follows in shared folders.
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

#include "WholeFiles.h"
#include "files/WholeFile.h"

namespace {

constexpr uid_t kOtherUser = 12345;

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

constexpr int kWriters = 4;

// What writer `n` writes: each its own length, so a cut or mixed file shows.
QByteArray ContentOf(int n) { return QByteArray(2000 + 1000 * n, static_cast<char>('a' + n)); }

bool IsOneWritersContent(const QByteArray& bytes) {
    const int n = static_cast<int>(bytes.size() / 1000) - 2;
    return n >= 0 && n < kWriters && bytes == ContentOf(n);
}

// Each writer replaces the target `times` times; counts the failed writes.
int RunWriter(const std::string& target, int n, int times) {
    int failed = 0;
    const QByteArray content = ContentOf(n);
    for (int i = 0; i < times; ++i)
        if (!dw::WriteWholeFile(target, content.toStdString()).empty()) ++failed;
    return failed;
}

// A process that holds a writer's lock on a file until it is killed, as a
// writer at work does.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(path.c_str(), O_RDWR);
            if (fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::write(ready[1], "x", 1) == 1)
                for (;;) ::pause();
            ::_exit(1);
        }
        ::close(ready[1]);
        char byte = 0;
        m_locked = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~LockHolder() { kill(); }
    bool locked() const { return m_locked; }
    void kill() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_locked = false;
};

}  // namespace

class WholeFileTest : public QObject {
    Q_OBJECT

private slots:
    void newFileModes_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("ownerOnly");
        QTest::addColumn<int>("mode");
        QTest::newRow("new, umask 027") << false << false << 0640;
        QTest::newRow("new, owner only") << false << true << 0600;
        QTest::newRow("existing keeps its mode") << true << true << 0604;
    }

    void newFileModes() {
        QFETCH(bool, exists);
        QFETCH(bool, ownerOnly);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString target = dir.filePath("out.h");
        if (exists) {
            QVERIFY(WriteAll(target, "old"));
            QCOMPARE(::chmod(Native(target).c_str(), 0604), 0);
        }
        const mode_t mask = ::umask(027);
        const std::string error = dw::WriteWholeFile(Native(target), "new", ownerOnly);
        ::umask(mask);
        QCOMPARE(error, std::string());
        QCOMPARE(ModeOf(target), mode_t(mode));
        QCOMPARE(ReadAll(target), QByteArray("new"));
    }

    // Writers of one target at once, as threads of one program or as
    // programs of their own: every write succeeds, a reader meanwhile always
    // finds one writer's content whole, and nothing is left behind.
    void concurrentWriters_data() {
        QTest::addColumn<bool>("processes");
        QTest::newRow("threads") << false;
        QTest::newRow("processes") << true;
    }

    void concurrentWriters() {
        QFETCH(bool, processes);
        constexpr int kTimes = 50;
        QTemporaryDir dir;
        const QString target = dir.filePath("same.h");
        const std::string native = Native(target);
        QVERIFY(WriteAll(target, ContentOf(0)));

        // Processes first: a fork copies no thread.
        std::vector<pid_t> children;
        std::atomic<int> failed = 0;
        std::vector<std::thread> writers;
        for (int n = 0; n < kWriters; ++n) {
            if (!processes) {
                writers.emplace_back([&, n] { failed += RunWriter(native, n, kTimes); });
                continue;
            }
            const pid_t child = ::fork();
            if (child == 0) ::_exit(RunWriter(native, n, kTimes));
            children.push_back(child);
        }
        std::atomic<bool> done = false;
        std::atomic<int> notWhole = 0;
        std::thread reader([&] {
            while (!done)
                if (!IsOneWritersContent(ReadAll(target))) ++notWhole;
        });
        for (std::thread& writer : writers) writer.join();
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            failed += WIFEXITED(status) ? WEXITSTATUS(status) : kTimes;
        }
        done = true;
        reader.join();
        QCOMPARE(int(failed), 0);
        QCOMPARE(int(notWhole), 0);
        QCOMPARE(WriterLeftovers(dir.path()), QStringList());
    }

    // A temporary a writer holds is its own; once the writer is killed, the
    // next write removes it. One nobody holds goes at once.
    void onlyFreeTemporariesAreRemoved() {
        QTemporaryDir dir;
        const std::string target = Native(dir.filePath("out.h"));
        QVERIFY(WriteAll(dir.filePath("out.h.dwtmp-Live01"), "being written"));
        QVERIFY(WriteAll(dir.filePath("out.h.dwtmp-Stale1"), "left by a kill"));
        LockHolder writer(target + ".dwtmp-Live01");
        QVERIFY(writer.locked());

        QCOMPARE(dw::WriteWholeFile(target, "first"), std::string());
        QCOMPARE(WriterLeftovers(dir.path()), QStringList{"out.h.dwtmp-Live01"});
        QCOMPARE(ReadAll(dir.filePath("out.h.dwtmp-Live01")), QByteArray("being written"));

        writer.kill();
        QCOMPARE(dw::WriteWholeFile(target, "second"), std::string());
        QCOMPARE(WriterLeftovers(dir.path()), QStringList());
        QCOMPARE(ReadAll(dir.filePath("out.h")), QByteArray("second"));
    }

    // In a sticky, world-writable folder a link is followed only when this
    // user or the folder's owner owns it, at every step of the chain. Links
    // of another user can only be made by root.
    void linksInSharedFolders_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("theirFolder");  // else this user's
        QTest::addColumn<bool>("theirLink");
        QTest::addColumn<bool>("chain");  // own.h -> the link under test
        QTest::addColumn<QByteArray>("reason");
        const QByteArray refused("a link another user owns in a shared folder; not followed");
        QTest::newRow("own link, sticky") << 01777 << false << false << false << QByteArray();
        QTest::newRow("own link in their sticky folder") << 01777 << true << false << false << QByteArray();
        QTest::newRow("their link, not sticky") << 0777 << false << true << false << QByteArray();
        QTest::newRow("their link, sticky, not world-writable") << 01775 << false << true << false << QByteArray();
        QTest::newRow("the folder owner's link, sticky") << 01777 << true << true << false << QByteArray();
        QTest::newRow("their link, sticky") << 01777 << false << true << false << "is " + refused;
        QTest::newRow("their link down the chain, sticky")
            << 01777 << false << true << true << "leads to SHARED/theirs.h, " + refused;
    }

    void linksInSharedFolders() {
        QFETCH(int, folderMode);
        QFETCH(bool, theirFolder);
        QFETCH(bool, theirLink);
        QFETCH(bool, chain);
        QFETCH(QByteArray, reason);
        if ((theirLink || theirFolder) && ::geteuid() != 0) QSKIP("only root can give a link away");
        QTemporaryDir dir;
        const QString shared = dir.filePath("shared");
        QVERIFY(QDir(dir.path()).mkdir("shared"));
        QCOMPARE(::chmod(Native(shared).c_str(), static_cast<mode_t>(folderMode)), 0);
        if (theirFolder) QCOMPARE(::chown(Native(shared).c_str(), kOtherUser, kOtherUser), 0);
        QVERIFY(WriteAll(dir.filePath("target.h"), "old"));
        const std::string link = Native(shared + "/theirs.h");
        QCOMPARE(::symlink("../target.h", link.c_str()), 0);
        if (theirLink) QCOMPARE(::lchown(link.c_str(), kOtherUser, kOtherUser), 0);
        if (chain) QCOMPARE(::symlink("theirs.h", Native(shared + "/own.h").c_str()), 0);
        const std::string name = Native(shared + (chain ? "/own.h" : "/theirs.h"));

        const std::string error = dw::WriteWholeFile(name, "new");
        QCOMPARE(QByteArray::fromStdString(error), QByteArray(reason).replace("SHARED", Native(shared).c_str()));
        QCOMPARE(ReadAll(dir.filePath("target.h")), QByteArray(reason.isEmpty() ? "new" : "old"));
        QVERIFY(QFileInfo(QFile::decodeName(link.c_str())).isSymLink());
        QCOMPARE(WriterLeftovers(dir.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(WholeFileTest)
#include "test_whole_file.moc"
