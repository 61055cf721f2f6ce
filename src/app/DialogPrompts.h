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
    QString saveBitmapPath(const QString& proposed) override;
    QString saveHeaderPath(const QString& proposed) override;
    QString saveXbmPath(const QString& proposed) override;
    QString fxDataFolder() override;
    QString savePicturePath(const QString& proposed) override;
    int chooseCanvasMenuItem(QPoint globalPos) override;
    ConvertOutcome convert(const ConvertRequest& request) override;
    bool confirmReplace(const QString& path) override;
    UnsavedEdits askUnsavedEdits() override;
    std::optional<PictureSize> askBitmapSize(PictureSize size) override;
    std::optional<std::pair<PictureSize, ResizeAnchor>> askCanvasSize(PictureSize size) override;
    int chooseReading(const std::vector<ReadingChoice>& readings) override;

private:
    // One save dialog: its caption, its one filter, the suffix it adds, and
    // whether it asks before replacing a file.
    struct SaveDialog {
        const char* caption;
        const char* filter;
        const char* suffix;
        bool confirmOverwrite;
    };
    QString savePath(const SaveDialog& kind, const QString& proposed);

    QWidget* m_owner;
    QMenu* m_canvasMenu;
    // Where the user last opened and saved a file; empty until then.
    QString m_openFolder;
    QString m_saveFolder;
};

// The file a save dialog proposes: the proposed name in the folder the user
// last saved into, else the proposed path (a name alone: in `startFolder`).
QString SaveProposal(const QString& proposed, const QString& lastFolder, const QString& startFolder);

// The open dialog's filter entries, in order: "description (patterns)".
QStringList OpenPictureFilters();

}  // namespace dw
