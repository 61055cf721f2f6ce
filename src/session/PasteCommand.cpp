// The paste command: clipboard text into the code box, or a clipboard
// picture through the conversion dialog.
#include <QClipboard>
#include <QGuiApplication>

#include "bitmap/FileList.h"
#include "import/ClipboardPicture.h"
#include "import/QtPicture.h"
#include "picture/LoadFailure.h"
#include "session/Messages.h"
#include "session/Prompts.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

void Session::pasteFromClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString text = clipboard->text();
    if (!text.isEmpty()) {
        if (!text.contains(QStringLiteral("\r\n"))) text.replace(u'\n', QStringLiteral("\r\n"));
        clipboard->setText(text);  // as plain text only: other formats are dropped
        m_view.insertCode(text);
        return;
    }
    pastePicture();
}

void Session::pastePicture() {
    m_state.currentPicture = {};
    const std::optional<DecodeResult> pasted = ClipboardPicture(QGuiApplication::clipboard()->mimeData());
    if (!pasted) return;
    if (!*pasted) {
        // "Error loading image: the clipboard: damaged picture: ..."
        m_prompts.showError(kLoadErrorMessage + QStringLiteral(": the clipboard: ") +
                            QString::fromStdString(ShownReason(pasted->failure())));
        return;
    }
    TakenPicture taken = convertPicture(*pasted, kPlaceholderEntry, IsBatch(m_state.fileList), true);
    if (taken.entry.hasFrames()) replaceFileList(kPlaceholderEntry);
    takeSingleConversion(std::move(taken), ToQSize(pasted->value().size));
}

}  // namespace dw
