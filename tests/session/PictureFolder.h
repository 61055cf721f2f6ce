#pragma once
// A temporary folder with the small pictures and files a test writes. A
// file that cannot be written stops the test program.
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <initializer_list>
#include <string>

#include "WholeFiles.h"

namespace dw::test {

struct PictureFolder {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    // The preferences file of every session or window opened here.
    QString preferencesPath() const { return path("dotwright.cfg"); }

    // A black-and-white picture: black where pattern(x, y) is true.
    template <typename Pattern>
    QString writePicture(const QString& name, int w, int h, Pattern pattern) const {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixel(x, y, pattern(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
        return save(name, image);
    }

    // A picture of one colour that is neither black nor white.
    QString writeColourPicture(const QString& name, int w, int h) const {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 90));
        return save(name, image);
    }

    // In the format the name's suffix says; its folder is made when missing.
    QString save(const QString& name, const QImage& image) const {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        if (!image.save(file)) qWarning("could not write %s", qPrintable(file));
        return file;
    }

    QString writeNotAPicture(const QString& name) const { return writeFile(name, "this is not a picture\n"); }

    QString writeFile(const QString& name, const QByteArray& bytes) const {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        if (!WriteAll(file, bytes)) qFatal("cannot write %s", qPrintable(file));
        return file;
    }

    QByteArray readFile(const QString& name) const { return ReadAll(path(name)); }
};

// FileList text: each path followed by CR.
inline std::string Entries(std::initializer_list<QString> paths) {
    std::string list;
    for (const QString& p : paths) list += p.toStdString() + "\r";
    return list;
}

}  // namespace dw::test
