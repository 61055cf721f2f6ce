// The canvas popup menu: saving the bitmap as a 1-bpp BMP file or copying it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "bitmap/FileList.h"
#include "codec/ArrayName.h"
#include "codec/Xbm.h"
#include "dotwright/Version.h"
#include "export/BitmapExport.h"
#include "export/BmpFile.h"
#include "export/PngFile.h"
#include "files/WholeFile.h"
#include "fxdata/FxPictures.h"
#include "session/NativePath.h"
#include "session/Prompts.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

// Gives the picture's own folder and base name with the new suffix. Only the last suffix is cut,
// so /home/me/a.b.png with "bmp" proposes /home/me/a.b.bmp. An empty list, a batch or the lone
// placeholder has no file to name it after and gets the bare fallback, which has no folder.
QString Session::proposedSavePath(const char* suffix, const char* fallback) const {
    if (EntryCount(m_state.fileList) != 1 || m_state.fileList == kPlaceholderEntry + std::string("\r"))
        return QString::fromLatin1(fallback);
    const QFileInfo picture(QFile::decodeName(QByteArray::fromStdString(SinglePath(m_state.fileList))));
    return picture.absoluteDir().filePath(picture.completeBaseName() + u'.' + QLatin1String(suffix));
}

// The callers here reach for imageSlots.front() and its frames only after this holds. A batch
// fails it, and so does a single slot without frames.
bool Session::showsOneBitmap() const {
    return m_state.imageSlots.size() == 1 && m_state.imageSlots.front().hasFrames();
}

void Session::canvasMenu(QPoint globalPos) {
    if (!showsOneBitmap()) return;
    // Passed on unchecked: exportBitmap drops any value that is neither of its two menu items.
    exportBitmap(m_prompts.chooseCanvasMenuItem(globalPos));
}

void Session::exportBitmap(int choice) {
    // Tested again because save() comes here directly, without canvasMenu.
    if (!showsOneBitmap()) return;
    if (choice != ids::MenuSaveBitmap && choice != ids::MenuCopyToClipboard) return;
    QString path;
    if (choice == ids::MenuSaveBitmap) {
        path = m_prompts.saveBitmapPath(proposedSavePath("bmp", "bitmap.bmp"));
        // A blank path ends the command before the picture is copied or anything is written.
        if (path.trimmed().isEmpty()) return;
    }

    // The file and the clipboard get the (first) picture as it looks.
    const Bitmap natural = m_state.imageSlots.front().image();

    if (choice == ids::MenuCopyToClipboard) {
        CopyBitmapToClipboard(natural);
        showStatus(QStringLiteral("1-bpp bitmap copied to clipboard."));
        return;
    }
    showSaveOutcome(path, SaveBmpFile(NativePathOf(path.trimmed()), natural));
}

void Session::saveXbm() {
    if (!showsOneBitmap()) return;
    const QString path = m_prompts.saveXbmPath(proposedSavePath("xbm", "bitmap.xbm")).trimmed();
    if (path.isEmpty()) return;
    // The file's own name names its #defines, as image editors write them.
    const std::string name = MakeIdentifier(QFile::encodeName(path).toStdString());
    // Writes the first picture, under the output options' invert setting; the BMP and clipboard
    // exports take no such setting.
    const std::string text = XbmFileText(m_state.imageSlots.front().image(), name, m_view.options().output.invert);
    showSaveOutcome(path, WriteWholeFile(NativePathOf(path), text));
}

bool Session::hasPictures() const {
    // Looser than showsOneBitmap: one converted picture in a batch is enough, even when other
    // slots have no frames.
    return std::any_of(m_state.imageSlots.begin(), m_state.imageSlots.end(),
                       [](const PictureEntry& slot) { return slot.hasFrames(); });
}

void Session::exportFxData() {
    if (!hasPictures()) return;
    const QString folder = m_prompts.fxDataFolder().trimmed();
    if (folder.isEmpty()) return;
    const FxData fx = FxDataOfSlots(m_state.imageSlots, m_state.fileList, m_view.options().output);
    const std::vector<Failure> errors =
        WriteFxData(NativePathOf(folder), "fxdata", fx, std::string("Dotwright ") + kVersion);
    // Several failures can come back, but only the first is shown, and the success status is then
    // skipped.
    if (!errors.empty()) {
        showSaveFailure(QString::fromStdString(errors.front().what), errors.front().reason);
        return;
    }
    showStatus(QStringLiteral("FX data (%1 bytes) saved in %2")
                   .arg(fx.data.size())
                   .arg(QString::fromStdString(ShortenPath(folder.toStdString()))));
}

}  // namespace dw
