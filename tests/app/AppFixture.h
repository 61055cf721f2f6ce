#pragma once
// A main window with scripted prompts, its preferences kept in a folder of
// its own, and small pictures written by the test.
#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ScriptedPrompts.h"
#include "app/MainWindow.h"

namespace dw::test {

struct AppFixture {
    QTemporaryDir dir;
    ScriptedPrompts* prompts = nullptr;
    std::unique_ptr<MainWindow> window;

    // The preferences file of every window this fixture opens.
    QString preferencesPath() const { return path("dotwright.cfg"); }

    // `scripted` may be null for the plain script.
    MainWindow& open(const std::string& fileList = {}, std::unique_ptr<ScriptedPrompts> scripted = nullptr) {
        if (!scripted) scripted = std::make_unique<ScriptedPrompts>();
        prompts = scripted.get();
        window = std::make_unique<MainWindow>(fileList, std::move(scripted), preferencesPath());
        window->show();
        return *window;
    }

    // Runs the posted ProcessFileList and whatever else is queued.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // A black-and-white picture: black where pattern(x, y) is true.
    template <typename Pattern>
    QString writePicture(const QString& name, int w, int h, Pattern pattern) {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixel(x, y, pattern(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
        const QString file = path(name);
        image.save(file);
        return file;
    }

    QString writeNotAPicture(const QString& name) {
        const QString file = path(name);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("this is not a picture\n");
        return file;
    }
};

inline std::string Entries(std::initializer_list<QString> paths) {
    std::string list;
    for (const QString& p : paths) list += p.toStdString() + "\r";
    return list;
}

}  // namespace dw::test
