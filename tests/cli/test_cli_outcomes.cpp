// What dotwright-cli reports is what happened: a failed write keeps the old
// file and says so, only regular files and new names are written, inputs
// that are not regular files are refused with their reason, names are
// bytes, and what reaches the terminal is escaped.
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QTest>

#include "cli/CliRunner.h"
#include "import/decoder/PictureFixtures.h"

using dw::test::CliFixture;
using dw::test::CliRun;

namespace {

// Through the shell, for what QProcess cannot give: a file size limit and
// argument bytes that are not UTF-8. $CLI names the program.
CliRun RunShell(const CliFixture& cli, const QString& script) {
    // The child gets the test's own environment plus two variables: TEMP points at the fixture's
    // folder, and CLI holds the program's path, so a script can quote it as "$CLI" whatever
    // characters the path contains.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TEMP", cli.dir.path());
    env.insert("CLI", DOTWRIGHT_CLI);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(cli.dir.path());
    // The script goes to sh as one argument, so QProcess splits nothing and all quoting is the
    // shell's. Relative names in it resolve against the fixture's folder, set just above.
    process.start("/bin/sh", {"-c", script});
    // A script that runs past 60 seconds or ends by a signal yields a default-made CliRun, without
    // the output it had written until then.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// lstat looks at the name itself, so a link that leads to a FIFO does not count, and a missing
// path gives false. Nothing is opened, so the check cannot block on a FIFO with no other end.
bool IsFifo(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// 64 x 64 noise: its code and its BMP file are well past 512 bytes.
QString WriteLargeSprite(const CliFixture& cli, const QString& name) {
    // Along row 0 the value runs 0, 2, 4, 1, 3 and repeats, so columns 0 and 3 of every five are
    // set. Even at one bit a pixel, 64 x 64 pixels take 512 bytes, so a BMP's headers alone carry
    // the file over a one-block limit.
    return cli.writePicture(name, 64, 64, [](int x, int y) { return (x * 7 + y * 13) % 5 < 2; });
}

}  // namespace

// Each test builds its own CliFixture, so no files pass from one row to the next. Qt Test calls a
// slot once for each row of the slot with the same name and "_data"; the column names there must
// match the QFETCH names in the test.
class TestCliOutcomes : public QObject {
    Q_OBJECT

private slots:
    // Under a file size limit of one 512-byte block, as a full disk would
    // cut the write short.
    void failedWriteKeepsTheOldFile_data() {
        // The options are pasted unquoted into a shell command, so one row can hold several words.
        // The target is the file that the command would replace.
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("target");
        QTest::newRow("-o") << "-o out.h"
                            << "out.h";
        // With --bmp the output name is derived from the picture: sprite.png written to folder "."
        // becomes sprite.bmp, which is why the target is not among the options.
        QTest::newRow("--bmp") << "--bmp ."
                               << "sprite.bmp";
        QTest::newRow("--parse -o") << "--parse code.h -o parsed.bmp"
                                    << "parsed.bmp";
    }

    void failedWriteKeepsTheOldFile() {
        QFETCH(QString, options);
        QFETCH(QString, target);
        CliFixture cli;
        WriteLargeSprite(cli, "sprite.png");
        // code.h is the input of the --parse row. It has to be made here, before any limit
        // applies, because it is itself larger than the limit allows.
        QCOMPARE(cli.run({"-o", "code.h", "sprite.png"}).exitCode, 0);
        const QByteArray old("the old content, kept whole");
        // The old content is 27 bytes, well within the limit, and resembles neither code nor a
        // BMP, so a target cut short or partly overwritten cannot compare equal to it.
        cli.writeFile(target, old);
        // The --parse row already names its input, code.h; the other rows still need the picture
        // at the end of the command.
        const QString picture = options.startsWith("--parse") ? QString() : QString(" sprite.png");
        // The limit set in the shell stays in force across exec, which puts the program in the
        // shell's place, so the exit status read back is the program's own. Passing the limit
        // raises SIGXFSZ, which by default ends a process; exit code 1 shows that the program
        // lived on to report the error.
        const CliRun run = RunShell(cli, "ulimit -f 1; exec \"$CLI\" " + options + picture);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(cli.readFile(target), old);
        // "File too large" is the system's text for EFBIG. The test looks for it inside the output
        // instead of comparing the whole, since a --bmp message also carries the picture's name in
        // front of the path.
        QVERIFY2(run.err.contains(target.toUtf8() + ": File too large"), run.err.constData());
        QVERIFY(!run.err.contains("standard output"));
        // A failed write has to clear up after itself too: no temporary file may stay beside the
        // kept target.
        QCOMPARE(WriterLeftovers(cli.dir.path()), QStringList());
    }

    // Only a regular file or a new name is written; everything else is
    // refused before anything is touched, and the run says why.
    void outputPathKinds_data() {
        // For a refused output, message is the whole text after the "dotwright-cli: " prefix. Rows
        // with exit code 0 leave it empty, because such a run prints no error at all.
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("new name") << "new.h" << 0 << QByteArray();
        QTest::newRow("regular file") << "old.h" << 0 << QByteArray();
        QTest::newRow("link to a regular file") << "link.h" << 0 << QByteArray();
        QTest::newRow("dangling link") << "dangling.h" << 0 << QByteArray();
        QTest::newRow("-") << "-" << 0 << QByteArray();
        // /dev/stdout is accepted as another way to say "-", while /dev/null, also under /dev, is
        // refused as a device.
        QTest::newRow("/dev/stdout") << "/dev/stdout" << 0 << QByteArray();
        QTest::newRow("fifo") << "fifo.h" << 1 << QByteArray("fifo.h: is a FIFO, not a regular file; not written");
        QTest::newRow("device") << "/dev/null" << 1
                                << QByteArray("/dev/null: is a device, not a regular file; not written");
        QTest::newRow("folder") << "folder" << 1 << QByteArray("folder: is a folder; not written");
        QTest::newRow("one of the pictures")
            << "pic.png" << 1 << QByteArray("pic.png: is a picture of this run; not replaced");
        QTest::newRow("a link to one of the pictures")
            << "piclink.h" << 1 << QByteArray("piclink.h: is a picture of this run; not replaced");
        // A hard link has its own name and no link target to follow, so comparing paths would not
        // reveal it; it shares only the file's identity, its device and inode, with pic.png.
        QTest::newRow("a hard link to one of the pictures")
            << "pichard.h" << 1 << QByteArray("pichard.h: is a picture of this run; not replaced");
        QTest::newRow("another user's link in a shared folder")
            << "shared/theirs.h" << 1
            << QByteArray("shared/theirs.h: is a link another user owns in a shared folder; not followed");
    }

    void outputPathKinds() {
        QFETCH(QString, output);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        CliFixture cli;
        cli.writePicture("pic.png", 3, 2, dw::test::ThreeByTwo);
        // The picture's bytes are kept so that every row, accepted or refused, can show that the
        // run left its input unchanged.
        const QByteArray picture = cli.readFile("pic.png");
        cli.writeFile("old.h", "old");
        cli.writeFile("target.h", "old");
        // The first argument is stored as the link's text, so these links are relative and resolve
        // from the folder that holds them. gone.h is never created here, which leaves dangling.h
        // without a target until the program writes through it.
        QFile::link("target.h", cli.path("link.h"));
        QFile::link("gone.h", cli.path("dangling.h"));
        QFile::link("pic.png", cli.path("piclink.h"));
        QCOMPARE(::link(QFile::encodeName(cli.path("pic.png")).constData(),
                        QFile::encodeName(cli.path("pichard.h")).constData()),
                 0);
        ::mkfifo(QFile::encodeName(cli.path("fifo.h")).constData(), 0600);
        QDir(cli.dir.path()).mkdir("folder");
        // This setup is confined to its own row, because it needs root: the other rows run for any
        // user, and this one is skipped unless the test runs as root.
        if (output.startsWith("shared/")) {
            if (::geteuid() != 0) QSKIP("only root can give a link away");
            const QByteArray shared = QFile::encodeName(cli.path("shared"));
            // Mode 01777 is that of a shared folder such as /tmp: anyone may add names, and the
            // sticky bit keeps users from removing each other's. chmod sets it exactly, where
            // mkdir alone would be subject to the umask.
            QVERIFY(QDir(cli.dir.path()).mkdir("shared") && ::chmod(shared.constData(), 01777) == 0);
            // Seen from shared/, ../target.h is the target.h of the fixture's folder. Were the
            // link followed, that file would change, and the check of target.h below would notice.
            QCOMPARE(::symlink("../target.h", (shared + "/theirs.h").constData()), 0);
            // lchown changes the owner of the link itself; chown would follow it and give away
            // target.h instead.
            QCOMPARE(::lchown((shared + "/theirs.h").constData(), 12345, 12345), 0);
        }

        const CliRun run = cli.run({"-o", output, "pic.png"});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(cli.readFile("pic.png"), picture);
        // This holds for every row: a writer that renames its temporary file over the FIFO would
        // leave a regular file under that name.
        QVERIFY(IsFifo(cli.path("fifo.h")));
        if (exitCode != 0) {
            // Comparing all of standard error shows that the refusal is the one line printed, with
            // no second message after it.
            QCOMPARE(run.err, "dotwright-cli: " + message + "\n");
            QCOMPARE(run.out, QByteArray());
            QCOMPARE(cli.readFile("target.h"), QByteArray("old"));
            QCOMPARE(WriterLeftovers(cli.dir.path()), QStringList());
            return;
        }
        QCOMPARE(run.err, QByteArray());
        // A run without -o prints the code to standard output. That text is the reference that
        // each accepted output must match byte for byte.
        const QByteArray code = cli.run({"pic.png"}).out;
        if (output == "-" || output == "/dev/stdout") {
            QCOMPARE(run.out, code);
        } else if (output == "link.h") {
            // The link must survive and its target receive the code. Renaming a new file over
            // link.h would give the right content under that name but turn the link into a regular
            // file.
            QVERIFY(QFileInfo(cli.path("link.h")).isSymLink());
            QCOMPARE(cli.readFile("target.h"), code);
        } else if (output == "dangling.h") {
            QVERIFY(QFileInfo(cli.path("dangling.h")).isSymLink());
            // Writing through the dangling link creates the file it names, so gone.h exists from
            // here on.
            QCOMPARE(cli.readFile("gone.h"), code);
        } else {
            // This leaves new.h, which did not exist, and old.h, whose three bytes must be
            // replaced in full.
            QCOMPARE(cli.readFile(output), code);
        }
    }

    // In a batch the output is told from the pictures as they are read:
    // the run stops at the one it would replace, whether that picture
    // decodes or not, and leaves it as it was with no temporary beside it.
    void batchRefusesAnOutputAmongItsPictures_data() {
        QTest::addColumn<QString>("output");
        QTest::newRow("the last picture") << "b.png";
        // notes.txt comes second in the batch, so the run stops there and prints one line. For
        // b.png or hard.h it goes on to the third picture and prints two: the failure of
        // notes.txt, then the refusal.
        QTest::newRow("a file that is no picture") << "notes.txt";
        QTest::newRow("a hard link to a picture") << "hard.h";
    }

    void batchRefusesAnOutputAmongItsPictures() {
        QFETCH(QString, output);
        CliFixture cli;
        WriteLargeSprite(cli, "a.png");
        WriteLargeSprite(cli, "b.png");
        cli.writeFile("notes.txt", "not a picture");
        QCOMPARE(
            ::link(QFile::encodeName(cli.path("b.png")).constData(), QFile::encodeName(cli.path("hard.h")).constData()),
            0);
        // Read after the hard link is made, so for hard.h these are the bytes of b.png, and the
        // comparison at the end covers the picture as well.
        const QByteArray before = cli.readFile(output);
        const CliRun run = cli.run({"-o", output, "a.png", "notes.txt", "b.png"});
        QCOMPARE(run.exitCode, 1);
        // Only the end is compared, because the failure of notes.txt can come before the refusal.
        QVERIFY2(run.err.endsWith("dotwright-cli: " + output.toUtf8() + ": is a picture of this run; not replaced\n"),
                 run.err.constData());
        // notes.txt's own failure is said only when the run got past it.
        QCOMPARE(run.err.count('\n'), output == "notes.txt" ? 1 : 2);
        // a.png converts before the refusal, yet none of its code may turn up on standard output
        // in place of the refused file.
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(cli.readFile(output), before);
        QCOMPARE(WriterLeftovers(cli.dir.path()), QStringList());
    }

    // --parse -o names the file it refuses, its input above all.
    void parseOutputRefusals_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("the input") << "code.h" << QByteArray("code.h: is the input of this run; not replaced");
        // Both link rows end in .bmp, a likely name for this output, so the refusal has to come
        // from what the file is and not from its extension.
        QTest::newRow("a link to the input")
            << "codelink.bmp" << QByteArray("codelink.bmp: is the input of this run; not replaced");
        QTest::newRow("a hard link to the input")
            << "codehard.bmp" << QByteArray("codehard.bmp: is the input of this run; not replaced");
        QTest::newRow("fifo") << "fifo.bmp" << QByteArray("fifo.bmp: is a FIFO, not a regular file; not written");
        QTest::newRow("folder") << "folder" << QByteArray("folder: is a folder; not written");
    }

    void parseOutputRefusals() {
        QFETCH(QString, output);
        QFETCH(QByteArray, message);
        CliFixture cli;
        const QByteArray code("const unsigned char a[] = { 3,2,0xA0,0x40 };\n");
        cli.writeFile("code.h", code);
        // codelink.bmp and codehard.bmp are two further ways to reach code.h, one through a link's
        // text and one through the same inode. Writing to either would destroy the input.
        QFile::link("code.h", cli.path("codelink.bmp"));
        QCOMPARE(::link(QFile::encodeName(cli.path("code.h")).constData(),
                        QFile::encodeName(cli.path("codehard.bmp")).constData()),
                 0);
        ::mkfifo(QFile::encodeName(cli.path("fifo.bmp")).constData(), 0600);
        QDir(cli.dir.path()).mkdir("folder");
        const CliRun run = cli.run({"--parse", "code.h", "-o", output});
        QCOMPARE(run.exitCode, 1);
        // The message repeats the output name as it was given: for codelink.bmp it names the link,
        // not the code.h behind it.
        QCOMPARE(run.err, "dotwright-cli: " + message + "\n");
        // In the first three rows the output leads to this very file, so its unchanged bytes show
        // that the refusal came before any truncation.
        QCOMPARE(cli.readFile("code.h"), code);
        QVERIFY(IsFifo(cli.path("fifo.bmp")));
        QCOMPARE(WriterLeftovers(cli.dir.path()), QStringList());
    }

    // Whatever goes to standard output, a failed write says the system's
    // reason, also when it failed inside an earlier write than the last.
    void standardOutputWriteFailure_data() {
        QTest::addColumn<QString>("arguments");
        // At one bit a pixel, 255 x 255 takes 32 bytes a row, or 8160 bytes, and more once written
        // out as text. A write can then fail while output is still being produced, and its reason
        // must last until the run reports it.
        QTest::newRow("code far past the stream's buffer") << "full.png";
        // Output this short can stay in the stream's buffer until the last flush, so the failure
        // may first show there.
        QTest::newRow("a short code") << "pic.png";
        QTest::newRow("a header in one write") << "--header full.png";
        QTest::newRow("help") << "--help";
        QTest::newRow("parse summary") << "--parse code.h";
        QTest::newRow("parsed BMP") << "--parse code.h -o -";
    }

    void standardOutputWriteFailure() {
        QFETCH(QString, arguments);
        // /dev/full is a Linux device on which every write fails with ENOSPC, so a full disk can
        // be had without filling one.
        if (!QFileInfo::exists("/dev/full")) QSKIP("no /dev/full here");
        CliFixture cli;
        cli.writePicture("full.png", 255, 255, [](int x, int y) { return (x ^ y) % 3 == 0; });
        cli.writePicture("pic.png", 3, 2, dw::test::ThreeByTwo);
        cli.writeFile("code.h", "const unsigned char a[] = { 3,2,0xA0,0x40 };\n");
        // The shell does the redirection, so the program starts with /dev/full as its standard
        // output while its error output is still captured.
        const CliRun run = RunShell(cli, "exec \"$CLI\" " + arguments + " > /dev/full");
        // One line, the same for every row: neither the kind of output nor the number of failed
        // writes may alter or repeat it.
        QCOMPARE(run.err, QByteArray("dotwright-cli: standard output: No space left on device\n"));
        QCOMPARE(run.exitCode, 1);
    }

    // The output name comes from the picture here, pic.png giving ./pic.bmp, so the message names
    // both: the picture being converted and the path that was refused.
    void bmpOntoFifoIsRefused() {
        CliFixture cli;
        cli.writePicture("pic.png", 3, 2, dw::test::ThreeByTwo);
        ::mkfifo(QFile::encodeName(cli.path("pic.bmp")).constData(), 0600);
        const CliRun run = cli.run({"--bmp", ".", "pic.png"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err,
                 QByteArray("dotwright-cli: pic.png: ./pic.bmp: is a FIFO, not a regular file; not replaced\n"));
        QVERIFY(IsFifo(cli.path("pic.bmp")));
    }

    // --parse reads a regular file of at most 16 MB: nothing blocks, nothing
    // grows without end.
    void parseInputKinds_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("missing") << "missing.h" << QByteArray("missing.h: no such file");
        QTest::newRow("folder") << "folder" << QByteArray("folder: is a folder");
        // Nobody opens the other end of this FIFO, so a plain open for reading would wait forever;
        // the kind of file has to be settled without such a wait.
        QTest::newRow("fifo") << "fifo.h" << QByteArray("fifo.h: is a FIFO, not a regular file");
        QTest::newRow("device") << "/dev/zero" << QByteArray("/dev/zero: is a device, not a regular file");
        QTest::newRow("past 16 MB") << "huge.h" << QByteArray("huge.h: larger than 16 MB");
    }

    void parseInputKinds() {
        QFETCH(QString, input);
        QFETCH(QByteArray, message);
        CliFixture cli;
        QDir(cli.dir.path()).mkdir("folder");
        ::mkfifo(QFile::encodeName(cli.path("fifo.h")).constData(), 0600);
        cli.writeFile("huge.h", "const unsigned char a[] = { 1,1,0x80 };");
        // 16 * 1024 * 1024 + 1 is 16777217 bytes, one past the limit. The file still begins with
        // an array like those of the other tests, and resize adds the rest, so its size is what
        // gets it refused.
        QFile(cli.path("huge.h")).resize(16 * 1024 * 1024 + 1);
        const CliRun run = cli.run({"--parse", input});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, "dotwright-cli: " + message + "\n");
    }

    void refusedPreferencesStopTheRun_data() {
        // kind selects what the test puts in place of dotwright.cfg; reason is the middle of the
        // message, between the file's path and "; not used".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("link") << "link" << QByteArray("is a symbolic link");
        QTest::newRow("fifo") << "fifo" << QByteArray("is a FIFO, not a regular file");
        QTest::newRow("folder") << "folder" << QByteArray("is a folder");
        QTest::newRow("too large") << "large" << QByteArray("larger than 64 KB");
        QTest::newRow("another user's") << "theirs" << QByteArray("belongs to another user");
    }

    void refusedPreferencesStopTheRun() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, reason);
        CliFixture cli;
        cli.writePicture("pic.png", 3, 2, dw::test::ThreeByTwo);
        const QString prefs = cli.path("dotwright.cfg");
        // The same bytes serve the system calls and the expected message, which shows the full
        // path of the file.
        const QByteArray native = QFile::encodeName(prefs);
        if (kind == "link") {
            cli.writeFile("real.cfg", "[Pref]\r\nHexadecimal=0\r\n");
            // The link leads to an ordinary preferences file, so the refusal is due to the link
            // and not to what it points at.
            QFile::link("real.cfg", prefs);
        } else if (kind == "fifo") {
            ::mkfifo(native.constData(), 0600);
        } else if (kind == "folder") {
            QDir(cli.dir.path()).mkdir("dotwright.cfg");
        } else if (kind == "large") {
            // 64 * 1024 + 1 is 65537 bytes, one past the limit.
            cli.writeFile("dotwright.cfg", QByteArray(64 * 1024 + 1, ' '));
        } else {
            if (::geteuid() != 0) QSKIP("only root can give a file away");
            cli.writeFile("dotwright.cfg", "[Pref]\r\n");
            QCOMPARE(::chown(native.constData(), 12345, 12345), 0);
        }
        // Both ways of running the program must stop at the preferences. x.h does not exist, and
        // its absence must go unmentioned: the preferences are refused before the input is
        // reported on.
        for (const QStringList& args : {QStringList{"--prefs", "pic.png"}, QStringList{"--prefs", "--parse", "x.h"}}) {
            const CliRun run = cli.run(args);
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.out, QByteArray());
            QCOMPARE(run.err, "dotwright-cli: " + native + ": " + reason + "; not used\n");
        }
    }

    // A name is the bytes given; only what is shown is escaped.
    void namesAreBytes() {
        CliFixture cli;
        cli.writePicture("pic.png", 3, 2, dw::test::ThreeByTwo);
        // The doubled backslash leaves \351 for the shell's printf, which makes it the byte 0xE9.
        // Followed by a full stop, that byte is not valid UTF-8, so a program that passed the name
        // through a UTF-8 string would look for another file.
        const CliRun latin1 = RunShell(cli,
                                       "cp pic.png \"$(printf 'caf\\351.png')\" && "
                                       "exec \"$CLI\" --bmp . \"$(printf 'caf\\351.png')\"");
        QCOMPARE(latin1.err, QByteArray());
        QCOMPARE(latin1.exitCode, 0);
        QVERIFY(latin1.out.contains("caf"));
        // The shell checks the BMP's name too, since a QString could not carry the byte
        // dependably. The output has to keep 0xE9 and change just the extension.
        QCOMPARE(RunShell(cli, "test -f \"$(printf 'caf\\351.bmp')\"").exitCode, 0);

        // Octal 033 is the escape byte 0x1B, which would begin a colour sequence on a terminal.
        // The file does not exist, so its name comes back in an error, where the byte must appear
        // as the four characters \x1b.
        const CliRun escaped = RunShell(cli, "exec \"$CLI\" \"$(printf 'bad\\033[31m.png')\"");
        QCOMPARE(escaped.exitCode, 1);
        QCOMPARE(escaped.err, QByteArray("dotwright-cli: bad\\x1b[31m.png: ko: cannot read (no such file)\n"));
    }

    // What the readers say (Qt's own, libtiff's) becomes the reason on the
    // picture's one line, never lines of their own.
    void readerMessagesStayOffTheTerminal() {
        CliFixture cli;
        for (const char* format : {"tiff", "png"}) {
            const QByteArray picture = dw::test::QtWritten(dw::test::ColourPicture(), format);
            const QString name = QString("cut.%1").arg(format);
            // The first half keeps the bytes that identify the format, so the file reaches the
            // reader for it and fails there as damaged.
            cli.writeFile(name, picture.left(picture.size() / 2));
            const CliRun run = cli.run({name});
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.err.count('\n'), 1);
            // The text after "damaged picture: " belongs to the library and may differ between its
            // releases, so the comparison stops before it.
            QVERIFY2(run.err.startsWith("dotwright-cli: " + name.toUtf8() + ": ko: bad image (damaged picture: "),
                     run.err.constData());
        }
    }

    // Qt and ImageMagick are loaded only by a run with a picture that needs
    // their readers: the pictures we read ourselves start as a small C++
    // program does. The dynamic loader's own report says what was loaded.
    void librariesLoadedOnlyWhenNeeded_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loadsQt");
        QTest::addColumn<bool>("loadsMagick");
        const QImage colour = dw::test::ColourPicture();
        QTest::newRow("PNG") << "sprite.png" << dw::test::QtWritten(colour, "png") << false << false;
        QTest::newRow("PNG with alpha") << "alpha.png"
                                        << dw::test::QtWritten(colour.convertToFormat(QImage::Format_ARGB32), "png")
                                        << false << false;
        QTest::newRow("BMP") << "sprite.bmp" << dw::test::QtWritten(colour, "bmp") << false << false;
        QTest::newRow("IFF") << "mono.iff" << dw::test::IlbmFile(dw::test::MonoPicture()) << false << false;
        QTest::newRow("GIF") << "anim.gif" << dw::test::GifFile({colour}) << false << false;
        QTest::newRow("JPEG") << "photo.jpg" << dw::test::QtWritten(colour, "jpeg") << true << false;
        // The PCX row exists only in a build that has ImageMagick; without it nothing could read
        // the file.
        if (dw::test::kHaveMagick)
            QTest::newRow("PCX") << "pic.pcx" << dw::test::PcxFile(dw::test::MonoPicture()) << false << true;
    }
    void librariesLoadedOnlyWhenNeeded() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loadsQt);
        QFETCH(bool, loadsMagick);
        CliFixture cli;
        cli.writeFile(name, bytes);
        // LD_DEBUG=files makes the glibc loader report every library it opens, on standard error.
        // That is why this test searches run.err and does not expect it to be empty.
        const CliRun run = cli.run({"--scale", "64x48", name}, {}, {{"LD_DEBUG", "files"}});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("PROGMEM const unsigned char"));
        // Without this check, a loader that ignores LD_DEBUG would let every "not loaded"
        // expectation below pass for want of any report.
        QVERIFY(run.err.contains("file=libstdc++"));  // the loader speaks
        QCOMPARE(run.err.contains("libQt6Gui.so"), loadsQt);
        // QtCore comes in with either plugin, QtGui only with the Qt reader. The PCX row therefore
        // expects Core and Magick++ but no Gui, the JPEG row Core and Gui but no Magick++.
        QCOMPARE(run.err.contains("libQt6Core.so"), loadsQt || loadsMagick);
        QCOMPARE(run.err.contains("libMagick++"), loadsMagick);
    }

    // A kill between the temporary file and its rename leaves one behind:
    // the next write of the same target removes it, and nothing else.
    void staleTemporariesAreRemoved() {
        CliFixture cli;
        cli.writePicture("pic.png", 3, 2, dw::test::ThreeByTwo);
        cli.writeFile("out.h.dwtmp-Ab12Cd", "left by a kill");
        // This has the same marker and suffix as the stale file but belongs to other.h, so
        // cleaning by the marker alone would wrongly take it. out.h.backup is the opposite case:
        // the right beginning without the marker.
        cli.writeFile("other.h.dwtmp-Ab12Cd", "another target's");
        cli.writeFile("out.h.backup", "the user's own");
        QCOMPARE(cli.run({"-o", "out.h", "pic.png"}).exitCode, 0);
        // The one name left shows two things: the stale file of out.h is gone, and the run's own
        // temporary file did not stay behind either.
        QCOMPARE(WriterLeftovers(cli.dir.path()), QStringList{"other.h.dwtmp-Ab12Cd"});
        QCOMPARE(cli.readFile("out.h.backup"), QByteArray("the user's own"));
    }
};

// The guiless main starts no GUI application, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCliOutcomes)
#include "test_cli_outcomes.moc"
