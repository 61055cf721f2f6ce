#pragma once
// A session with scripted prompts and a recording view, its preferences
// kept in a folder of its own.
#include <QCoreApplication>
#include <memory>

#include "codec/Record.h"
#include "session/PictureFolder.h"
#include "session/RecordingView.h"
#include "session/ScriptedPrompts.h"
#include "session/Session.h"

namespace dw::test {

// The record of an entry's first picture (readable bytes when a comparison fails).
inline std::string HeldRecord(const PictureEntry& entry) { return RecordOf(entry.image()); }
// The entry of one opaque picture whose record is `record`.
inline PictureEntry Held(const std::string& record) { return PictureEntry::of({BitmapOf(record)}); }
// The listing's text of a failed entry; empty for any other.
inline std::string FailureText(const PictureEntry& entry) {
    return entry.failure() ? entry.failure()->text() : std::string();
}

struct SessionFixture : PictureFolder {
    ScriptedPrompts prompts;
    RecordingView view;
    std::unique_ptr<Session> session;

    // Opens the session and runs its start-up, as the window does.
    Session& open(const std::string& fileList = {}) {
        session = std::make_unique<Session>(view, prompts, preferencesPath(), fileList);
        session->start();
        return *session;
    }

    AppState& state() { return session->state(); }

    // Runs the posted conversions and whatever else is queued.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    // Drops these files, as the window passes them on.
    void drop(std::initializer_list<QString> paths) {
        std::vector<std::string> list;
        for (const QString& p : paths) list.push_back(QFile::encodeName(p).toStdString());
        session->dropFiles(list);
    }

    // Selects a format and confirms it, as the combo does.
    void chooseFormat(int index) {
        view.controls.output.format = *FormatAt(index);
        view.controls.noFormat = false;
        session->formatChosen();
    }
};

}  // namespace dw::test
