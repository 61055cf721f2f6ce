#pragma once
// Answers the session's questions from a script instead of a person.
#include <QList>
#include <QStringList>

#include "picture/Conversion.h"
#include "session/Prompts.h"

namespace dw::test {

// One answer to a conversion dialog that waits for the user.
struct ConvertAnswer {
    bool ok = true;
    int threshold = 128;  // where the trackbar stands when OK is pressed
    bool applyToNext = false;
};

struct ScriptedPrompts : Prompts {
    QStringList errors;                  // every message box text shown
    QStringList openAnswers;             // paths the open dialog returns, one a time; empty = cancelled
    QList<QStringList> openManyAnswers;  // several files chosen at once, before openAnswers
    int shortcutsShown = 0;
    int aboutShown = 0;
    QStringList saveAnswers;  // paths the save dialog returns; empty = cancelled
    QStringList proposals;    // what each save dialog proposed
    QList<int> menuAnswers;   // menu item ids chosen; 0 = dismissed
    int menusShown = 0;
    // Answers for the conversion dialogs that wait, in turn; OK at the
    // default threshold once they run out.
    QList<ConvertAnswer> convertAnswers;
    QList<ConvertRequest> conversionsShown;  // the requests the dialog waited on
    // The size dialogs' answers in turn (nullopt: cancelled), and the sizes they started from.
    QList<std::optional<PictureSize>> sizeAnswers;
    QList<std::optional<std::pair<PictureSize, ResizeAnchor>>> canvasSizeAnswers;
    QList<PictureSize> sizesAsked;
    QList<int> readingAnswers;          // the gallery's picks in turn; -1 (none) once they run out
    QList<QStringList> galleriesShown;  // the captions of each gallery shown

    void showError(const QString& text) override { errors << text; }
    QStringList openPicturePaths() override {
        if (!openManyAnswers.isEmpty()) return openManyAnswers.takeFirst();
        const QString answer = openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    }
    void showKeyboardShortcuts() override { ++shortcutsShown; }
    void showAbout() override { ++aboutShown; }
    QString saveBitmapPath(const QString& proposed) override { return saveAnswer(proposed); }
    QString saveHeaderPath(const QString& proposed) override { return saveAnswer(proposed); }
    QString saveXbmPath(const QString& proposed) override { return saveAnswer(proposed); }
    QString savePicturePath(const QString& proposed) override { return saveAnswer(proposed); }
    QString saveAnswer(const QString& proposed) {
        proposals << proposed;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString fxDataFolder() override { return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst(); }
    int chooseCanvasMenuItem(QPoint) override {
        ++menusShown;
        return menuAnswers.isEmpty() ? 0 : menuAnswers.takeFirst();
    }

    // The answers to replacing the picture's own file in turn; yes once they run out.
    QList<bool> replaceAnswers;
    QStringList replacesAsked;
    bool confirmReplace(const QString& path) override {
        replacesAsked << path;
        return replaceAnswers.isEmpty() || replaceAnswers.takeFirst();
    }
    // The unsaved edits' answers in turn; Discard once they run out.
    QList<UnsavedEdits> unsavedAnswers;
    int unsavedAsked = 0;
    UnsavedEdits askUnsavedEdits() override {
        ++unsavedAsked;
        return unsavedAnswers.isEmpty() ? UnsavedEdits::Discard : unsavedAnswers.takeFirst();
    }
    std::optional<PictureSize> askBitmapSize(PictureSize size) override {
        sizesAsked << size;
        return sizeAnswers.isEmpty() ? std::nullopt : sizeAnswers.takeFirst();
    }
    std::optional<std::pair<PictureSize, ResizeAnchor>> askCanvasSize(PictureSize size) override {
        sizesAsked << size;
        return canvasSizeAnswers.isEmpty() ? std::nullopt : canvasSizeAnswers.takeFirst();
    }
    int chooseReading(const std::vector<ReadingChoice>& readings) override {
        QStringList captions;
        for (const ReadingChoice& reading : readings) captions << reading.caption;
        galleriesShown << captions;
        return readingAnswers.isEmpty() ? -1 : readingAnswers.takeFirst();
    }

    // The session asks only for a picture that needs the user.
    ConvertOutcome convert(const ConvertRequest& request) override {
        ConvertOutcome outcome;
        conversionsShown << request;
        const ConvertAnswer answer = convertAnswers.isEmpty() ? ConvertAnswer{} : convertAnswers.takeFirst();
        outcome.settings = request.settings;
        outcome.settings.threshold = answer.threshold;
        outcome.scaleLargePictures = request.scaleLargePictures;
        if (!answer.ok) return outcome;
        outcome.applyToNext = answer.applyToNext && request.batch;
        outcome.result = Convert(request.picture, outcome.settings);
        return outcome;
    }
};

}  // namespace dw::test
