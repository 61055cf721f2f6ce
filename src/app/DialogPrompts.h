#pragma once
// The prompts as real dialogs: message boxes, file dialogs, the canvas
// popup menu and the conversion dialog, owned by the window.
#include <QStringList>

#include "session/Prompts.h"

class QMenu;
class QWidget;

namespace dw {

class DialogPrompts : public Prompts {
public:
    // `owner` parents the dialogs; `canvasMenu` is the menu the canvas shows.
    DialogPrompts(QWidget* owner, QMenu* canvasMenu) : m_owner(owner), m_canvasMenu(canvasMenu) {}

    void showError(const QString& text) override;
    QStringList openPicturePaths() override;
    void showKeyboardShortcuts() override;
    void showAbout() override;
    QString saveBitmapPath() override;
    QString saveHeaderPath() override;
    QString fxDataFolder() override;
    QString saveXbmPath() override;
    QString savePicturePath() override;
    int chooseCanvasMenuItem(QPoint globalPos) override;
    ConvertOutcome convert(const ConvertRequest& request) override;
    UnsavedEdits askUnsavedEdits() override;
    std::optional<PictureSize> askBitmapSize(PictureSize size) override;
    std::optional<std::pair<PictureSize, ResizeAnchor>> askCanvasSize(PictureSize size) override;

private:
    // One save dialog: its caption, its one filter, the suffix it adds, the
    // name it proposes, and whether it asks before replacing a file.
    struct SaveDialog {
        const char* caption;
        const char* filter;
        const char* suffix;
        const char* fileName;
        bool confirmOverwrite;
    };
    QString savePath(const SaveDialog& kind);

    QWidget* m_owner;
    QMenu* m_canvasMenu;
};

// The open dialog's filter entries, in order: "description (patterns)".
QStringList OpenPictureFilters();

}  // namespace dw
