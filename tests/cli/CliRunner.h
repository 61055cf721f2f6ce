#pragma once
// Runs the built dotwright-cli as a process, in a folder of its own, and
// writes the small pictures the tests feed it.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#ifndef DOTWRIGHT_CLI
#error "DOTWRIGHT_CLI must name the dotwright-cli executable"
#endif

namespace dw::test {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

struct CliFixture {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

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
        process.start(QStringLiteral(DOTWRIGHT_CLI), args);
        if (!process.waitForStarted()) return {};
        if (!input.isEmpty()) process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return {};
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // Black where pattern(x, y) holds, white elsewhere.
    QString writePicture(const QString& name, int w, int h, const std::function<bool(int, int)>& pattern) const {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixel(x, y, pattern(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
        return save(name, image);
    }

    QString save(const QString& name, const QImage& image) const {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        if (!image.save(file)) qWarning("could not write %s", qPrintable(file));
        return file;
    }

    QString writeFile(const QString& name, const QByteArray& bytes) const {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        return file;
    }

    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The 3 x 2 picture of the worked examples: black, white, black over
// white, black, white.
inline bool ThreeByTwo(int x, int y) { return (x + y) % 2 == 0; }

}  // namespace dw::test
