#pragma once
// Reading and writing a test's files in one go, and what the whole-file
// writer leaves.
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The writer's temporaries ("NAME.dwtmp-XXXXXX") in a folder.
inline QStringList WriterLeftovers(const QString& folder) {
    return QDir(folder).entryList({"*.dwtmp-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// The permission bits of a name, the name itself when it is a link.
inline mode_t ModeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}
