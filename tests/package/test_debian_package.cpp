// The Debian package as CPack builds it from this build folder: the files it
// installs, each of them usable, and the packages it pulls in by name.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "WholeFiles.h"
#include "import/decoder/PictureFixtures.h"

#ifndef DOTWRIGHT_BUILD_DIR
#error "DOTWRIGHT_BUILD_DIR must name the build folder"
#endif

namespace {

// Builds the Debian package once, unpacks it into a temporary folder and checks the result as a
// user would receive it. Every outside tool, and the packaged program itself, goes through
// RunTool(), which hands back success and both output streams in a Run. initTestCase() must come
// first, as it sets the package path and the unpacked root that the other slots read. Those slots
// only read the unpacked files, so they do not depend on each other.
struct Run {
    bool ok = false;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end and collects its output. An empty folder leaves the test's own working
// directory in place.
Run RunTool(const QString& program, const QStringList& args, const QString& folder = {}) {
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(program, args);
    // Waits up to 240000 ms, four minutes. A program that cannot be started also ends up here, and
    // the empty Run it returns has ok false and no output.
    if (!process.waitForFinished(240000)) return {};
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Kept as text because the sizes go into paths; iconsHaveTheirSizes() turns them into numbers.
const QStringList kIconSizes{"16", "22", "24", "32", "48", "64", "128", "256"};

}  // namespace

class TestDebianPackage : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots; if it fails or skips, none of them runs.
    void initTestCase();
    void holdsTheProgramsAndTheirDesktopFiles();
    void programReadsAnXbmThroughItsPlugin();
    void dependsOnItsRunTimePackagesByName();
    void iconsHaveTheirSizes();
    void desktopEntryClaimsOnlyKnownTypes();
    void metainfoIsValid();
    void licenceIsMitEverywhere();

private:
    // Removes itself and all within it, package and unpacked files included, when the test object
    // goes.
    QTemporaryDir m_dir;
    QString m_deb;
    QString m_root;  // the package's files, unpacked
};

void TestDebianPackage::initTestCase() {
    // Without these tools there is nothing to check, so the whole test is skipped rather than
    // failed.
    for (const char* tool : {"cpack", "dpkg-deb"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) QSKIP(qPrintable(QString(tool) + " is not installed"));
    QVERIFY(m_dir.isValid());
    // The -B folder receives the package, so one left in the build folder by an earlier run cannot
    // be taken for the new one.
    const Run cpack =
        RunTool("cpack", {"-G", "DEB", "--config", DOTWRIGHT_BUILD_DIR "/CPackConfig.cmake", "-B", m_dir.path()});
    QVERIFY2(cpack.ok, cpack.out + cpack.err);
    const QStringList debs = QDir(m_dir.path()).entryList({"dotwright_*.deb"}, QDir::Files);
    // Exactly one package: a build split into several would fail here, and debs[0] below relies on
    // it.
    QCOMPARE(debs.size(), 1);
    // The version may hold only digits and dots: dotwright_1.2.0_amd64.deb passes,
    // dotwright_1.2.0-rc1_amd64.deb does not.
    QVERIFY2(QRegularExpression("^dotwright_[0-9.]+_[a-z0-9]+\\.deb$").match(debs[0]).hasMatch(), qPrintable(debs[0]));
    m_deb = m_dir.filePath(debs[0]);
    m_root = m_dir.filePath("root");
    // Only extracts the files: nothing is installed and no root rights are needed.
    QVERIFY(RunTool("dpkg-deb", {"-x", m_deb, m_root}).ok);
}

void TestDebianPackage::holdsTheProgramsAndTheirDesktopFiles() {
    const Run contents = RunTool("dpkg-deb", {"-c", m_deb});
    QVERIFY(contents.ok);
    QStringList files;
    // The listing has one line per entry, starting with its mode; a leading d marks a folder. The
    // path is the last field, so this relies on paths without spaces.
    for (const QString& line : QString::fromUtf8(contents.out).split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith('d')) files << line.section(' ', -1).mid(1);  // "./usr/..." to "/usr/..."
    files.sort();

    QStringList expected{"/usr/bin/dotwright",
                         "/usr/bin/dotwright-cli",
                         "/usr/share/applications/dotwright.desktop",
                         "/usr/share/man/man1/dotwright-cli.1",
                         "/usr/share/metainfo/org.example.dotwright.metainfo.xml",
                         "/usr/share/doc/dotwright/copyright",
                         "/usr/share/icons/hicolor/scalable/apps/dotwright.svg"};
    for (const QString& size : kIconSizes)
        expected << QString("/usr/share/icons/hicolor/%1x%1/apps/dotwright.png").arg(size);
    // The plugins, opened when a picture needs them.
    expected << "/usr/" DOTWRIGHT_LIBDIR "/dotwright/libdotwright-qt-reader.so";
#ifdef DOTWRIGHT_WITH_MAGICK
    expected << "/usr/" DOTWRIGHT_LIBDIR "/dotwright/libdotwright-magick.so";
#endif
    // find_package(Dotwright) and its dotwright_add_assets().
    for (const char* file : {"DotwrightConfig.cmake", "DotwrightConfigVersion.cmake", "DotwrightAssets.cmake"})
        expected << QString("/usr/" DOTWRIGHT_LIBDIR "/cmake/Dotwright/") + file;
    // Both lists are sorted, so only their content matters. As they must be equal, a file too many
    // fails just as a missing one does.
    expected.sort();
    QCOMPARE(files, expected);

    for (const char* program : {"/usr/bin/dotwright", "/usr/bin/dotwright-cli"})
        QVERIFY2(QFileInfo(m_root + program).isExecutable(), program);
    // Starting the program also shows that it can load the libraries it is linked to from where it
    // was unpacked.
    const Run version = RunTool(m_root + "/usr/bin/dotwright-cli", {"--version"});
    QVERIFY2(version.ok && version.out.startsWith("dotwright-cli"), version.out + version.err);
}

// An XBM needs the Qt reader plugin: the unpacked program finds it beside
// itself, none in the build folder.
void TestDebianPackage::programReadsAnXbmThroughItsPlugin() {
    // The file's base name becomes the array's name, hence the a[] expected in the output.
    const QString xbm = m_dir.filePath("a.xbm");
    QVERIFY(WriteAll(xbm, dw::test::QtWritten(dw::test::MonoPicture(), "xbm")));
    const Run run = RunTool(m_root + "/usr/bin/dotwright-cli", {xbm});
    QVERIFY2(run.ok && run.out.contains("PROGMEM const unsigned char a[]"), run.out + run.err);
}

void TestDebianPackage::dependsOnItsRunTimePackagesByName() {
    const Run field = RunTool("dpkg-deb", {"-f", m_deb, "Depends"});
    QVERIFY(field.ok);
    QStringList names;
    // Keeps the name alone: "libgif7 (>= 5.1)" gives libgif7. Of alternatives such as "a | b" only
    // the first is kept.
    for (const QString& dependency : QString::fromUtf8(field.out).trimmed().split(','))
        names << dependency.trimmed().section(' ', 0, 0);
    QStringList needed{"libqt6core6", "libqt6gui6", "libqt6widgets6", "qt6-image-formats-plugins",
                       "libpng16-16", "libgif7"};
#ifdef DOTWRIGHT_WITH_MAGICK
    needed << "libmagick++-6.q16-8";
#endif
    // Further dependencies are allowed; only a missing name fails.
    for (const QString& name : needed) QVERIFY2(names.contains(name), qPrintable(name + " missing in " + field.out));
}

void TestDebianPackage::iconsHaveTheirSizes() {
    for (const QString& size : kIconSizes) {
        const QImage icon(m_root + QString("/usr/share/icons/hicolor/%1x%1/apps/dotwright.png").arg(size));
        // An icon that is missing or cannot be read gives a null image of size 0x0, so it fails
        // here too.
        QCOMPARE(icon.size(), QSize(size.toInt(), size.toInt()));
        QVERIFY(icon.hasAlphaChannel());
    }
    QFile svg(m_root + "/usr/share/icons/hicolor/scalable/apps/dotwright.svg");
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("viewBox=\"0 0 32 32\""));
}

// Every type named is one the system's MIME database knows under that very
// name (not an alias a file manager may not match), and an image type.
void TestDebianPackage::desktopEntryClaimsOnlyKnownTypes() {
    QFile file(m_root + "/usr/share/applications/dotwright.desktop");
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> entry;  // a desktop entry is no INI file: ';' separates list items
    // Splits at the first equals sign only, so a value may contain others. Group headings and
    // blank lines have none and are passed over. A key that appears again in a later group would
    // replace the earlier value.
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (const qsizetype equals = line.indexOf('='); equals > 0) entry[line.left(equals)] = line.mid(equals + 1);
    // %F lets a file manager pass several files to one start of the program.
    QCOMPARE(entry.value("Exec"), QString("dotwright %F"));
    QCOMPARE(entry.value("Icon"), QString("dotwright"));
    const QStringList types = entry.value("MimeType").split(';', Qt::SkipEmptyParts);
    QVERIFY(types.contains("image/png") && types.contains("image/bmp"));
    const QMimeDatabase mime;
    for (const QString& type : types) {
        const QMimeType known = mime.mimeTypeForName(type);
        // Looking up an alias succeeds but returns the type it stands for, whose name differs;
        // comparing the names is what catches it.
        QVERIFY2(known.isValid() && known.name() == type, qPrintable(type));
    }
}

void TestDebianPackage::metainfoIsValid() {
    // Skips this check alone, as the other slots do not need the tool.
    if (QStandardPaths::findExecutable("appstreamcli").isEmpty()) QSKIP("appstreamcli is not installed");
    // Without network access the result does not hang on whether the links in the file can be
    // reached.
    const Run validate = RunTool(
        "appstreamcli", {"validate", "--no-net", m_root + "/usr/share/metainfo/org.example.dotwright.metainfo.xml"});
    QVERIFY2(validate.ok, validate.out + validate.err);
}

// The MIT licence of LICENSE, word for word in the copyright file (its
// paragraphs indented, blank lines as " ."), and named in the metainfo.
void TestDebianPackage::licenceIsMitEverywhere() {
    QFile licence(DOTWRIGHT_SOURCE_DIR "/LICENSE");
    QFile copyright(m_root + "/usr/share/doc/dotwright/copyright");
    QFile metainfo(m_root + "/usr/share/metainfo/org.example.dotwright.metainfo.xml");
    for (QFile* file : {&licence, &copyright, &metainfo})
        QVERIFY2(file->open(QIODevice::ReadOnly), qPrintable(file->fileName()));
    const QString licenceText = QString::fromUtf8(licence.readAll());
    QVERIFY(licenceText.startsWith("MIT License\n\nCopyright (c) 2026 The Dotwright developers\n\nPermission"));
    const QString copyrightText = QString::fromUtf8(copyright.readAll());
    QVERIFY(copyrightText.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    QVERIFY(copyrightText.contains("\nFiles: *\nCopyright: 2026 The Dotwright developers\nLicense: MIT\n"));
    const QString heading = "\nLicense: MIT\n";
    // The licence is also named in the Files paragraph. Searching for the heading together with
    // the first word of the text finds the paragraph that holds the full licence.
    const qsizetype body = copyrightText.indexOf(heading + " Permission");
    QVERIFY(body > 0);
    QStringList expected;
    for (const QString& line : licenceText.mid(licenceText.indexOf("Permission")).trimmed().split('\n'))
        expected << (line.isEmpty() ? " ." : " " + line);
    // Starts after the heading and runs to the end of the file, so the licence must be the last
    // paragraph there.
    QString stanza = copyrightText.mid(body + heading.size());
    // Splitting would otherwise yield an empty last item from the final line end, and the lists
    // would differ.
    if (stanza.endsWith('\n')) stanza.chop(1);
    QCOMPARE(stanza.split('\n'), expected);
    QVERIFY(metainfo.readAll().contains("<project_license>MIT</project_license>"));
}

// No display is needed: reading icons into a QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestDebianPackage)
#include "test_debian_package.moc"
