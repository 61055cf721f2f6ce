#pragma once
// Everything that asks the user something modal: message boxes, file
// dialogs, the canvas popup menu and the conversion dialog. The session
// always goes through this layer; the window answers it with real dialogs,
// tests with scripted answers.
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "edit/Transforms.h"
#include "import/ConvertRequest.h"

namespace dw {

namespace ids {
// Items of the canvas popup menu; 0 is a dismissed menu.
inline constexpr int MenuSaveBitmap = 1;
inline constexpr int MenuCopyToClipboard = 2;
}  // namespace ids

// What to do with the edits of a bitmap about to go.
enum class UnsavedEdits { Save, Discard, Cancel };
// One reading of "Which layout is this?" as the gallery shows it.
struct ReadingChoice {
    QImage picture;   // its first frame
    QString caption;  // its settings: format, size, inversion
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // Caption "Error", warning icon, one OK button.
    virtual void showError(const QString& text) = 0;
    // The chosen existing files, none when cancelled.
    virtual QStringList openPicturePaths() = 0;
    // The save dialogs, proposing `proposed` (the picture's folder and
    // name, or a name alone): the chosen path, or an empty text when cancelled.
    virtual QString saveBitmapPath(const QString& proposed) = 0;
    // The header file "Save .h..." writes.
    virtual QString saveHeaderPath(const QString& proposed) = 0;
    virtual QString saveXbmPath(const QString& proposed) = 0;
    // "Save picture...": a sheet PNG, or an animated GIF for a name ending in .gif.
    virtual QString savePicturePath(const QString& proposed) = 0;
    // The folder FX data is written into; an empty text when cancelled.
    virtual QString fxDataFolder() = 0;
    // The keyboard's commands and keys; the program's name and version.
    virtual void showKeyboardShortcuts() = 0;
    virtual void showAbout() = 0;
    // The canvas menu at a global position: the chosen item, 0 when dismissed.
    virtual int chooseCanvasMenuItem(QPoint globalPos) = 0;
    // The picture through the conversion dialog: the bitmap, or nullopt
    // when cancelled, and the threshold the batch remembers.
    virtual ConvertOutcome convert(const ConvertRequest& request) = 0;
    // Whether the edited picture may replace `path`, the PNG file it came from.
    virtual bool confirmReplace(const QString& path) = 0;
    // Save, Discard or Cancel, for the edits not saved.
    virtual UnsavedEdits askUnsavedEdits() = 0;
    // The size of a new bitmap, starting from `size`; nullopt when cancelled.
    virtual std::optional<PictureSize> askBitmapSize(PictureSize size) = 0;
    // A new canvas size and where the picture stays; nullopt when cancelled.
    virtual std::optional<std::pair<PictureSize, ResizeAnchor>> askCanvasSize(PictureSize size) = 0;
    // "Which layout is this?": the readings, best first, as a gallery; the
    // index of the one picked, or -1 when none was.
    virtual int chooseReading(const std::vector<ReadingChoice>& readings) = 0;
};

}  // namespace dw
