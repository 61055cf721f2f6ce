#pragma once
// The expected outputs of the golden tests: every output of a case written
// as one text file, compared byte for byte with expected/GROUP/CASE.txt.
// DOTWRIGHT_UPDATE_GOLDEN=1 writes the files instead of comparing, so a
// deliberate change shows in the diff of the files it touched.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <map>

#include "WholeFiles.h"

#ifndef DOTWRIGHT_GOLDEN_SOURCE
#error "DOTWRIGHT_GOLDEN_SOURCE must name the golden tests' source folder"
#endif
#ifndef DOTWRIGHT_GOLDEN_ACTUAL
#error "DOTWRIGHT_GOLDEN_ACTUAL must name the folder for the outputs that differ"
#endif

namespace dw::test {

// Copies the committed input files (pictures, code, preference files) into
// `folder`, where a case runs; false when one cannot be copied.
inline bool CopyInputs(const QString& folder) {
    const QString inputs = QStringLiteral(DOTWRIGHT_GOLDEN_SOURCE "/input");
    QDirIterator it(inputs, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = QDir(folder).filePath(QDir(inputs).relativeFilePath(from));
        if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to)) return false;
    }
    return true;
}

// Every byte kept, yet readable in a diff: a text shows its line breaks as
// \n or \r\n at the end of each line, other control bytes and bytes above
// 0x7E as \xHH; a file with bytes no text holds is written in hexadecimal,
// 32 bytes a line after the offset.
class Transcript {
public:
    void line(const QString& text) { m_text += text.toUtf8() + '\n'; }

    void section(const QString& title, const QByteArray& bytes) {
        line(QStringLiteral("--- ") + title);
        if (IsText(bytes))
            appendText(bytes);
        else
            appendHex(bytes);
    }

    const QByteArray& bytes() const { return m_text; }

private:
    static bool IsText(const QByteArray& bytes) {
        for (const char c : bytes) {
            const auto u = static_cast<unsigned char>(c);
            if ((u < 0x20 && c != '\n' && c != '\r' && c != '\t') || u == 0x7F) return false;
        }
        return true;
    }

    void appendText(const QByteArray& bytes) {
        if (bytes.isEmpty()) return;
        for (const char c : bytes) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '\n')
                m_text += "\\n\n";
            else if (c == '\r')
                m_text += "\\r";
            else if (c == '\t')
                m_text += "\\t";
            else if (c == '\\')
                m_text += "\\\\";
            else if (u < 0x20 || u > 0x7E)
                m_text += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
            else
                m_text += c;
        }
        if (!bytes.endsWith('\n')) m_text += '\n';
    }

    void appendHex(const QByteArray& bytes) {
        constexpr qsizetype kRow = 32;
        for (qsizetype at = 0; at < bytes.size(); at += kRow)
            m_text += QByteArray::number(at, 16).rightJustified(6, '0') + ": " + bytes.mid(at, kRow).toHex() + '\n';
    }

    QByteArray m_text;
};

// Replaces a case's temporary folder by $DIR in a text.
inline QByteArray WithoutFolder(QByteArray text, const QString& folder) {
    return text.replace(QFile::encodeName(folder), "$DIR");
}

// The files under `root`, by their names relative to it, with their bytes.
inline std::map<QString, QByteArray> FilesUnder(const QString& root) {
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(root).relativeFilePath(path)] = ReadAll(path);
    }
    return files;
}

// Adds the files under `root` that are new or changed since `before`, in
// the order of their names.
inline void AddWrittenFiles(Transcript& transcript, const QString& root, const std::map<QString, QByteArray>& before) {
    for (const auto& [name, bytes] : FilesUnder(root)) {
        const auto old = before.find(name);
        if (old == before.end() || old->second != bytes) transcript.section(QStringLiteral("file ") + name, bytes);
    }
}

inline bool UpdatingGolden() { return qEnvironmentVariableIntValue("DOTWRIGHT_UPDATE_GOLDEN") == 1; }

// The 1-based line where two texts first differ, with both lines.
struct FirstDifference {
    int line = 0;
    QByteArray expected;
    QByteArray actual;
};

inline FirstDifference FindFirstDifference(const QByteArray& expected, const QByteArray& actual) {
    const QList<QByteArray> a = expected.split('\n');
    const QList<QByteArray> b = actual.split('\n');
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const auto at = [](const QList<QByteArray>& lines, qsizetype k) {
        return k < lines.size() ? lines[k] : QByteArray("(end of file)");
    };
    return {static_cast<int>(i + 1), at(a, i), at(b, i)};
}

// Compares a case's transcript with its expected file, or writes that file
// when updating. A case that differs leaves its output beside the build for
// a diff.
inline void CheckGolden(const QString& group, const QString& name, const QByteArray& actual) {
    if (!QRegularExpression(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$")).match(name).hasMatch())
        QFAIL(qPrintable(QStringLiteral("the case name '%1' is no plain file name").arg(name)));
    const QString relative = QStringLiteral("expected/%1/%2.txt").arg(group, name);
    const QString expectedPath = QStringLiteral(DOTWRIGHT_GOLDEN_SOURCE "/") + relative;
    const QString actualPath = QStringLiteral(DOTWRIGHT_GOLDEN_ACTUAL "/%1/%2.txt").arg(group, name);
    const QString update = QStringLiteral(
        "After a deliberate change: DOTWRIGHT_UPDATE_GOLDEN=1 ctest --preset default -L golden, then review "
        "git diff tests/golden/expected.");

    if (UpdatingGolden()) {
        if (QFileInfo::exists(expectedPath) && ReadAll(expectedPath) == actual) return;
        QDir().mkpath(QFileInfo(expectedPath).path());
        QVERIFY2(WriteAll(expectedPath, actual), qPrintable(QStringLiteral("cannot write ") + expectedPath));
        qInfo("wrote %s", qPrintable(relative));
        return;
    }
    if (!QFileInfo::exists(expectedPath))
        QFAIL(qPrintable(QStringLiteral("case %1: no %2 yet. %3").arg(name, relative, update)));
    const QByteArray expected = ReadAll(expectedPath);
    if (expected == actual) {
        QFile::remove(actualPath);
        return;
    }
    QDir().mkpath(QFileInfo(actualPath).path());
    WriteAll(actualPath, actual);
    const FirstDifference difference = FindFirstDifference(expected, actual);
    QFAIL(qPrintable(QStringLiteral("case %1 differs from tests/golden/%2 at line %3:\n"
                                    "  expected: %4\n  actual:   %5\n"
                                    "The whole output: %6 (diff -u %7 %6).\n%8")
                         .arg(name, relative)
                         .arg(difference.line)
                         .arg(QString::fromUtf8(difference.expected), QString::fromUtf8(difference.actual), actualPath,
                              expectedPath, update)));
}

}  // namespace dw::test
