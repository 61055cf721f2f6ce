#pragma once
// Answers the window's questions from a script instead of a person.
#include <QStringList>

#include "app/Prompts.h"

namespace dw::test {

struct ScriptedPrompts : Prompts {
    QStringList errors;       // every message box text shown
    QStringList openAnswers;  // paths the open dialog returns; empty = cancelled
    QStringList saveAnswers;  // paths the save dialog returns; empty = cancelled
    QList<int> menuAnswers;   // menu item ids chosen; 0 = dismissed
    int menusShown = 0;

    void showError(QWidget*, const QString& text) override { errors << text; }
    QString openPicturePath(QWidget*) override { return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst(); }
    QString saveBitmapPath(QWidget*) override { return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst(); }
    int chooseFromMenu(QMenu*, QPoint) override {
        ++menusShown;
        return menuAnswers.isEmpty() ? 0 : menuAnswers.takeFirst();
    }
};

}  // namespace dw::test
