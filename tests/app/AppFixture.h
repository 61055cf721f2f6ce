#pragma once
// A main window with scripted prompts, its preferences kept in a folder of
// its own, and small pictures written by the test.
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "app/MainWindow.h"
#include "session/PictureFolder.h"
#include "session/ScriptedPrompts.h"

namespace dw::test {

struct AppFixture : PictureFolder {
    ScriptedPrompts* prompts = nullptr;
    std::unique_ptr<MainWindow> window;

    // `scripted` may be null for the plain script.
    MainWindow& open(const std::string& fileList = {}, std::unique_ptr<ScriptedPrompts> scripted = nullptr) {
        if (!scripted) scripted = std::make_unique<ScriptedPrompts>();
        prompts = scripted.get();
        window = std::make_unique<MainWindow>(fileList, std::move(scripted), preferencesPath());
        window->show();
        return *window;
    }

    // The window active and the code box holding the focus, as a click in it leaves them.
    void focusCode() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->CodeBox->setFocus();
        QVERIFY(window->CodeBox->hasFocus());
    }

    // Runs the posted conversions and whatever else is queued.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
};

}  // namespace dw::test
