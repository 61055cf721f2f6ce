#pragma once
// Everything that asks the user something modal: message boxes, file
// dialogs and the canvas popup menu. The window always goes through this
// layer; tests put scripted answers in its place.
#include <QPoint>
#include <QString>

class QMenu;
class QWidget;

namespace dw {

class Prompts {
public:
    virtual ~Prompts() = default;
    // Caption "Error", warning icon, one OK button.
    virtual void showError(QWidget* owner, const QString& text);
    // The chosen existing file, or an empty text when cancelled.
    virtual QString openPicturePath(QWidget* owner);
    // The chosen path, or an empty text when cancelled.
    virtual QString saveBitmapPath(QWidget* owner);
    // The chosen menu item's id, 0 when the menu was dismissed.
    virtual int chooseFromMenu(QMenu* menu, QPoint globalPos);
};

// The open dialog's filter entries, in order: "description (patterns)".
QStringList OpenPictureFilters();

}  // namespace dw
