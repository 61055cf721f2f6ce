// The whole-file writer: content in parts, among other writers of the same
// file, and the links it follows in shared folders.
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "WholeFiles.h"
#include "files/RegularFile.h"
#include "files/WholeFile.h"

namespace {

constexpr uid_t kOtherUser = 12345;

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Empty when done, else the reason; the failure always names the file.
std::string ReasonOf(const dw::Result<void>& result, const std::string& name) {
    if (result) return {};
    if (result.failure().what != name) return "names " + result.failure().what + ", not " + name;
    return result.failure().reason;
}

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
        if (!dw::WriteWholeFile(target, content.toStdString())) ++failed;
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
    // Parts far past the writer's buffer and small ones among them: the
    // target keeps its old content until the commit, then holds every part
    // in order; abandoning at any point leaves the old content (or no file)
    // and no temporary.
    void partsCommittedOrAbandoned_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("commit");
        QTest::newRow("committed over a file") << true << true;
        QTest::newRow("committed to a new name") << false << true;
        QTest::newRow("abandoned over a file") << true << false;
        QTest::newRow("abandoned at a new name") << false << false;
    }

    void partsCommittedOrAbandoned() {
        QFETCH(bool, exists);
        QFETCH(bool, commit);
        QTemporaryDir dir;
        const QString target = dir.filePath("out.h");
        if (exists) QVERIFY(WriteAll(target, "old"));
        QByteArray whole;
        {
            dw::WholeFileWriter writer;
            QVERIFY(writer.open(Native(target)));
            for (int i = 0; i < 300; ++i) {
                const QByteArray part(i % 50 == 0 ? 200000 : 1 + i * 7 % 900, static_cast<char>('a' + i % 26));
                writer.write(std::string_view(part.constData(), static_cast<std::size_t>(part.size())));
                whole += part;
            }
            QCOMPARE(QFileInfo::exists(target), exists);
            if (exists) QCOMPARE(ReadAll(target), QByteArray("old"));
            QCOMPARE(WriterLeftovers(dir.path()).size(), 1);
            if (commit) QVERIFY(writer.commit());
            // else the writer is destroyed open: abandoned
        }
        if (commit)
            QCOMPARE(ReadAll(target), whole);
        else if (exists)
            QCOMPARE(ReadAll(target), QByteArray("old"));
        else
            QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(WriterLeftovers(dir.path()), QStringList());
    }

    // A write that fails midway (here past a file size limit, as a full
    // disk would) fails the commit with the system's reason; the old file
    // stays whole, later parts are dropped and the temporary goes.
    void failureMidwayKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString target = dir.filePath("out.h");
        QVERIFY(WriteAll(target, "the old content"));
        dw::WholeFileWriter writer;
        QVERIFY(writer.open(Native(target)));
        const std::string part(100000, 'x');
        writer.write(part);
        const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 150000;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        writer.write(part);
        writer.write(part);
        ::setrlimit(RLIMIT_FSIZE, &old);
        writer.write("after the failure");
        const std::string error = ReasonOf(writer.commit(), Native(target));
        ::signal(SIGXFSZ, oldSignal);
        QCOMPARE(error, std::string(std::strerror(EFBIG)));
        QCOMPARE(ReadAll(target), QByteArray("the old content"));
        QCOMPARE(WriterLeftovers(dir.path()), QStringList());
    }

    // The file a name leads to, through links and hard links alike, is the
    // one the reader reports for the same file: so a run tells that its
    // output is one of its inputs. Refused kinds touch nothing.
    void targetIdentity() {
        QTemporaryDir dir;
        const QString input = dir.filePath("pic.png");
        QVERIFY(WriteAll(input, "picture"));
        QVERIFY(QFile::link("pic.png", dir.filePath("link.h")));
        QCOMPARE(::link(Native(input).c_str(), Native(dir.filePath("hard.h")).c_str()), 0);
        QVERIFY(WriteAll(dir.filePath("other.h"), "other"));
        const std::optional<dw::FileId> read = dw::ReadRegularFile(Native(input), {1024}).id;
        QVERIFY(read.has_value());
        for (const char* name : {"pic.png", "link.h", "hard.h"}) {
            dw::WholeFileWriter writer;
            QVERIFY(writer.open(Native(dir.filePath(name))));
            QVERIFY2(writer.replaces() == read, name);
        }
        dw::WholeFileWriter other;
        QVERIFY(other.open(Native(dir.filePath("other.h"))));
        QVERIFY(other.replaces().has_value() && other.replaces() != read);
        QVERIFY(other.open(Native(dir.filePath("new.h"))));
        QVERIFY(!other.replaces().has_value());
        QCOMPARE(ReasonOf(other.open(Native(dir.path())), Native(dir.path())),
                 std::string("is a folder; not replaced"));
        QCOMPARE(other.refusal(), dw::FileProblem::Folder);
        QCOMPARE(WriterLeftovers(dir.path()), QStringList());
        QCOMPARE(ReadAll(input), QByteArray("picture"));
    }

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
        const std::string error = ReasonOf(dw::WriteWholeFile(Native(target), "new", ownerOnly), Native(target));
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

        QVERIFY(dw::WriteWholeFile(target, "first"));
        QCOMPARE(WriterLeftovers(dir.path()), QStringList{"out.h.dwtmp-Live01"});
        QCOMPARE(ReadAll(dir.filePath("out.h.dwtmp-Live01")), QByteArray("being written"));

        writer.kill();
        QVERIFY(dw::WriteWholeFile(target, "second"));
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

        const std::string error = ReasonOf(dw::WriteWholeFile(name, "new"), name);
        QCOMPARE(QByteArray::fromStdString(error), QByteArray(reason).replace("SHARED", Native(shared).c_str()));
        QCOMPARE(ReadAll(dir.filePath("target.h")), QByteArray(reason.isEmpty() ? "new" : "old"));
        QVERIFY(QFileInfo(QFile::decodeName(link.c_str())).isSymLink());
        QCOMPARE(WriterLeftovers(dir.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(WholeFileTest)
#include "test_whole_file.moc"
