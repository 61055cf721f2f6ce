#pragma once
// Runs the built dotwright-cli as a process, in a folder of its own, and
// writes the small pictures the tests feed it.
#include <QMap>
#include <QProcess>
#include <QTest>

#include "session/PictureFolder.h"

#ifndef DOTWRIGHT_CLI
#error "DOTWRIGHT_CLI must name the dotwright-cli executable"
#endif

namespace dw::test {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

struct CliFixture : PictureFolder {
    QString program = QStringLiteral(DOTWRIGHT_CLI);
    // What runs the program (valgrind and its options); none when empty.
    QStringList launcher;

    // Runs in the fixture's folder, with TEMP there too (the window's
    // preferences file), so nothing outside the folder is read or written.
    // `environment` changes the environment further; an empty value removes the variable.
    CliRun run(const QStringList& args, const QByteArray& input = {},
               const QMap<QString, QString>& environment = {}) const {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TEMP"), dir.path());
        for (auto it = environment.begin(); it != environment.end(); ++it) {
            if (it.value().isEmpty())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        if (launcher.isEmpty())
            process.start(program, args);
        else
            process.start(launcher.front(), launcher.mid(1) + QStringList{program} + args);
        if (!process.waitForStarted()) return {};
        if (!input.isEmpty()) process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return {};
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }
};

// The 3 x 2 picture of the worked examples: black, white, black over
// white, black, white.
inline bool ThreeByTwo(int x, int y) { return (x + y) % 2 == 0; }

}  // namespace dw::test
