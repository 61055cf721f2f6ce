// The Debian package on a freshly made Debian 12 system: debootstrap lays
// out a minimal bookworm, apt installs the package there with the packages
// it depends on, and both programs start in it (the window offscreen). It
// needs root, debootstrap and the Debian mirror, and downloads a system, so
// it runs only when DOTWRIGHT_FRESH_SYSTEM_TEST=1 asks for it; otherwise it
// skips and says why.
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "WholeFiles.h"
#include "import/decoder/PictureFixtures.h"

#ifndef DOTWRIGHT_BUILD_DIR
#error "DOTWRIGHT_BUILD_DIR must name the build folder"
#endif

namespace {

struct Run {
    int code = -1;  // -1: it did not end normally in time
    QByteArray out;
    QByteArray err;
};

Run RunTool(const QString& program, const QStringList& args, int timeoutSeconds) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DEBIAN_FRONTEND", "noninteractive");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(program, args);
    if (!process.waitForFinished(timeoutSeconds * 1000)) {
        process.kill();
        process.waitForFinished();
        return {-1, process.readAllStandardOutput(), process.readAllStandardError()};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// True when a TCP connection to the mirror's host opens within 10 seconds.
bool Reachable(const QUrl& mirror) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray host = mirror.host().toUtf8();
    const QByteArray port = QByteArray::number(mirror.port(mirror.scheme() == "https" ? 443 : 80));
    if (getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0) return false;
    bool connected = false;
    for (addrinfo* address = found; address != nullptr && !connected; address = address->ai_next) {
        const int socket = ::socket(address->ai_family, address->ai_socktype, address->ai_protocol);
        if (socket < 0) continue;
        const timeval wait{10, 0};
        setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        connected = ::connect(socket, address->ai_addr, address->ai_addrlen) == 0;
        close(socket);
    }
    freeaddrinfo(found);
    return connected;
}

QString Mirror() {
    const QString given = qEnvironmentVariable("DOTWRIGHT_DEBIAN_MIRROR");
    return given.isEmpty() ? QStringLiteral("http://deb.debian.org/debian") : given;
}

}  // namespace

class TestFreshSystem : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void packageInstallsWithItsDependencies();
    void programsStart();

private:
    // A command inside the fresh system, with its own /proc as a booted
    // system has (the programs find their plugins through it), mounted in a
    // namespace of its own so that nothing stays mounted after it.
    Run inSystem(const QStringList& command, int timeoutSeconds) const {
        return RunTool(
            "unshare",
            QStringList{"--mount", "--pid", "--fork", "--mount-proc=" + m_root + "/proc", "chroot", m_root} + command,
            timeoutSeconds);
    }

    QTemporaryDir m_dir{QDir(DOTWRIGHT_BUILD_DIR).filePath("fresh-system-XXXXXX")};
    QString m_root;  // the fresh system
    QString m_deb;   // its name inside the fresh system
};

void TestFreshSystem::initTestCase() {
    if (qEnvironmentVariable("DOTWRIGHT_FRESH_SYSTEM_TEST") != "1")
        QSKIP("set DOTWRIGHT_FRESH_SYSTEM_TEST=1 to download a Debian 12 system and install the package in it");
    if (geteuid() != 0) QSKIP("making a Debian system and installing into it needs root");
    for (const char* tool : {"cpack", "debootstrap", "chroot", "unshare"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) QSKIP(qPrintable(QString(tool) + " is not installed"));
    if (!Reachable(QUrl(Mirror()))) QSKIP(qPrintable("the Debian mirror " + Mirror() + " cannot be reached"));
    QVERIFY(m_dir.isValid());

    const QString debs = m_dir.filePath("debs");
    const Run cpack =
        RunTool("cpack", {"-G", "DEB", "--config", DOTWRIGHT_BUILD_DIR "/CPackConfig.cmake", "-B", debs}, 240);
    QVERIFY2(cpack.code == 0, cpack.out + cpack.err);
    const QStringList built = QDir(debs).entryList({"dotwright_*.deb"}, QDir::Files);
    QCOMPARE(built.size(), 1);

    m_root = m_dir.filePath("root");
    const Run debootstrap = RunTool("debootstrap", {"--variant=minbase", "bookworm", m_root, Mirror()}, 1500);
    QVERIFY2(debootstrap.code == 0, debootstrap.out.right(4000) + debootstrap.err.right(4000));
    m_deb = "/root/" + built.front();
    QVERIFY(QFile::copy(QDir(debs).filePath(built.front()), m_root + m_deb));
}

void TestFreshSystem::packageInstallsWithItsDependencies() {
    const Run update = inSystem({"apt-get", "update", "-q"}, 300);
    QVERIFY2(update.code == 0, update.out.right(4000) + update.err.right(4000));
    const Run install = inSystem({"apt-get", "install", "-y", "-q", "." + m_deb}, 900);
    QVERIFY2(install.code == 0, install.out.right(4000) + install.err.right(4000));
    const Run status = inSystem({"dpkg-query", "-W", "-f", "${Status}", "dotwright"}, 60);
    QCOMPARE(status.out, QByteArray("install ok installed"));
}

// The command line converts a GIF through its plugin; the window, started
// offscreen, is still running after ten seconds (one that cannot start ends
// at once, with its reason on stderr).
void TestFreshSystem::programsStart() {
    QVERIFY(WriteAll(m_root + "/root/a.gif", dw::test::GifFile({dw::test::MonoPicture()})));
    const Run cli = inSystem({"dotwright-cli", "/root/a.gif"}, 60);
    QVERIFY2(cli.code == 0 && cli.out.contains("PROGMEM const unsigned char a[]"), cli.out + cli.err);
    const Run window = inSystem({"timeout", "10", "dotwright"}, 60);
    QVERIFY2(window.code == 124, "exit " + QByteArray::number(window.code) + ": " + window.err);
}

QTEST_GUILESS_MAIN(TestFreshSystem)
#include "test_fresh_system.moc"
