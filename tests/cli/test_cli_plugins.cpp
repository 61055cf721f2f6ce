// Where dotwright-cli takes its decoder plugins from: a copy of the program
// in a folder of its own, laid out as an install (bin/, lib/dotwright/),
// uses the plugins beside it and none of the build tree's, and only when
// nobody but root or its user can change them. Otherwise the picture fails
// with the plugin's path and the reason.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTest>

#include "cli/CliRunner.h"
#include "import/decoder/PictureFixtures.h"

#ifndef DOTWRIGHT_QT_READER_BUILT
#error "DOTWRIGHT_QT_READER_BUILT must name the built Qt reader plugin"
#endif

using dw::test::CliFixture;
using dw::test::CliRun;

namespace {

// What each row does to the copied install before the run.
enum class Plant {
    Nothing,
    NoPluginFolder,
    NoPlugin,
    PluginWritableByOthers,
    FolderWritableByGroup,
    // The folder meant here is the root of the copied install, two levels above the plugin:
    // whoever can rename entries there can swap the whole lib folder.
    FolderAboveWritableByOthers,
    StickyFolderAbove,
    PluginOfAnotherUser,
    NotElf,
    SymbolicLink,
    // A real library under the wrong name: it loads, but lacks the entry point looked up in the
    // Magick plugin.
    QtReaderAsMagick,
};

constexpr const char* kQtReader = "libdotwright-qt-reader.so";
constexpr const char* kMagick = "libdotwright-magick.so";

// chmod applies the mode exactly, whatever the umask. The result is true on success, and the test
// checks it wherever a row depends on the mode.
bool SetMode(const QString& path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }

// <dir>/bin/dotwright-cli, a copy of the built program, and
// <dir>/lib/dotwright holding a copy of the built Qt reader plugin.
struct CopiedInstall : CliFixture {
    // The folders come first, then their modes, then the files. The modes are set outright because
    // a lax umask could leave a folder writable by its group, and then rows that expect success
    // would be refused.
    CopiedInstall() {
        // Pointing the fixture at the copy makes later runs start this program, whose plugin
        // folder is found relative to it.
        program = path("bin/dotwright-cli");
        QDir().mkpath(path("bin"));
        QDir().mkpath(plugins());
        for (const QString& folder : {dir.path(), path("bin"), path("lib"), plugins()}) SetMode(folder, 0755);
        QFile::copy(QStringLiteral(DOTWRIGHT_CLI), program);
        SetMode(program, 0755);
        placePlugin(DOTWRIGHT_QT_READER_BUILT, kQtReader);
    }

    QString plugins() const { return path("lib/dotwright"); }
    QString plugin(const char* name) const { return plugins() + '/' + name; }

    // The name in the install is independent of the source, which lets a row place the Qt reader
    // under the Magick name. QFile::copy does not overwrite, so a plugin already there would stay.
    void placePlugin(const char* from, const char* name) const {
        QFile::copy(QString::fromUtf8(from), plugin(name));
        SetMode(plugin(name), 0644);
    }
};

}  // namespace

// Lets Qt carry a Plant in a test column and hand it back through QFETCH.
Q_DECLARE_METATYPE(Plant)

class TestCliPlugins : public QObject {
    Q_OBJECT

private slots:
    // `refused` names what is at fault, relative to the copy's folder, and
    // why; empty when the picture converts.
    void pluginIsLoadedOnlyWhenTrusted_data() {
        QTest::addColumn<Plant>("plant");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("refused");
        const QString plugin = QString("lib/dotwright/") + kQtReader;
        QTest::newRow("the plugin beside it") << Plant::Nothing << "a.xbm" << QString();
        // Writable by all is accepted here because the sticky bit stops other users from renaming
        // or deleting entries they do not own, so they cannot swap lib for their own.
        QTest::newRow("a sticky folder above, writable by all") << Plant::StickyFolderAbove << "a.xbm" << QString();
        QTest::newRow("no plugin folder") << Plant::NoPluginFolder << "a.xbm" << plugin + ": no such file";
        QTest::newRow("installed without the plugin") << Plant::NoPlugin << "a.xbm" << plugin + ": no such file";
        QTest::newRow("plugin writable by others")
            << Plant::PluginWritableByOthers << "a.xbm" << plugin + ": writable by others";
        QTest::newRow("plugin folder writable by its group") << Plant::FolderWritableByGroup << "a.xbm"
                                                             << "lib/dotwright: writable by its group";
        // The text starts with a colon because the folder at fault is the install's root, whose
        // path relative to itself is empty.
        QTest::newRow("a folder above writable by others") << Plant::FolderAboveWritableByOthers << "a.xbm"
                                                           << ": writable by others";
        QTest::newRow("plugin of another user")
            << Plant::PluginOfAnotherUser << "a.xbm" << plugin + ": owned by another user";
        QTest::newRow("not an ELF file") << Plant::NotElf << "a.xbm" << plugin + ": not a plugin: invalid ELF header";
        QTest::newRow("a symbolic link to the good plugin")
            << Plant::SymbolicLink << "a.xbm" << plugin + ": a symbolic link";
        if (dw::test::kHaveMagick)
            QTest::newRow("a library without the entry (Magick++)")
                << Plant::QtReaderAsMagick << "a.pcx"
                << QString("lib/dotwright/") + kMagick + ": not a plugin: it has no dotwright_magick_plugin";
    }

    void pluginIsLoadedOnlyWhenTrusted() {
        QFETCH(Plant, plant);
        QFETCH(QString, picture);
        QFETCH(QString, refused);
        CopiedInstall install;
        const QImage mono = dw::test::MonoPicture();
        // The XBM picture needs the Qt reader and the PCX one the Magick plugin; the row's picture
        // decides which plugin the run looks for.
        install.writeFile("a.xbm", dw::test::QtWritten(mono, "xbm"));
        install.writeFile("a.pcx", dw::test::PcxFile(mono));
        switch (plant) {
            case Plant::Nothing:
                break;
            case Plant::NoPluginFolder:
                QVERIFY(QDir(install.plugins()).removeRecursively());
                break;
            case Plant::NoPlugin:
                QVERIFY(QFile::remove(install.plugin(kQtReader)));
                break;
            case Plant::PluginWritableByOthers:
                // 0646 gives write permission to others but not to the group, so the reason must
                // name others. The next case, 0775 on the folder, does the reverse.
                QVERIFY(SetMode(install.plugin(kQtReader), 0646));
                break;
            case Plant::FolderWritableByGroup:
                QVERIFY(SetMode(install.plugins(), 0775));
                break;
            case Plant::FolderAboveWritableByOthers:
                // 0757 differs from the sticky row's 01777 in the bit that matters: without it,
                // others may replace entries they do not own.
                QVERIFY(SetMode(install.dir.path(), 0757));
                break;
            case Plant::StickyFolderAbove:
                QVERIFY(SetMode(install.dir.path(), 01777));
                break;
            case Plant::PluginOfAnotherUser:
                if (::geteuid() != 0) QSKIP("only root gives a file to another user");
                // The mode stays 0644, so the owner is all that sets this row apart from the good
                // install.
                QVERIFY(::chown(QFile::encodeName(install.plugin(kQtReader)).constData(), 65534, 65534) == 0);
                break;
            case Plant::NotElf:
                // Eight copies of the 39-byte line make 312 bytes, more than an ELF header takes
                // up, so the loader complains of an invalid header and not of a file that is too
                // short.
                install.writeFile(QString("lib/dotwright/") + kQtReader,
                                  QByteArray("a text file where the plugin should be\n").repeated(8));
                break;
            case Plant::SymbolicLink:
                // QFile::link fails when the name exists, so the copy has to go first. The link
                // leads to the built plugin itself, so being a link is what gets it refused.
                QVERIFY(QFile::remove(install.plugin(kQtReader)));
                QVERIFY(QFile::link(QStringLiteral(DOTWRIGHT_QT_READER_BUILT), install.plugin(kQtReader)));
                break;
            case Plant::QtReaderAsMagick:
                install.placePlugin(DOTWRIGHT_QT_READER_BUILT, kMagick);
                break;
        }

        const CliRun run = install.run({picture});
        if (refused.isEmpty()) {
            QCOMPARE(run.err, QByteArray());
            QCOMPARE(run.exitCode, 0);
            QVERIFY(run.out.contains("PROGMEM const unsigned char a[]"));
            return;
        }
        // Builds the full path from the relative one: "lib/dotwright: writable by its group" gets
        // a slash after the install's folder, while ": writable by others" is joined directly,
        // giving the folder's own path and then the reason.
        const QString at = install.dir.path() + (refused.startsWith(':') ? "" : "/") + refused;
        const QString reason = "the decoder for this format is not installed (" + at + ")";
        QCOMPARE(run.exitCode, 1);
        // The whole of standard error is compared, so the loader or the plugin may add no line of
        // its own to the picture's.
        QCOMPARE(QString::fromUtf8(run.err), "dotwright-cli: " + picture + ": ko: bad image (" + reason + ")\n");
    }
};

QTEST_GUILESS_MAIN(TestCliPlugins)
#include "test_cli_plugins.moc"
