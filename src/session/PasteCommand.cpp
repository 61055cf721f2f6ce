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
    // With the selection tool on a bitmap the picture floats over it until placed.
    const bool floats = canEdit() && m_state.editor.tool == Tool::Select;
    if (floats) placeSelection();
    TakenPicture taken = convertPicture(*pasted, kPlaceholderEntry, IsBatch(m_state.fileList), true);
    if (floats) {
        if (!taken.entry.hasFrames()) return;
        const PixelPoint at = m_state.editor.selection
                                  ? PixelPoint{m_state.editor.selection->x, m_state.editor.selection->y}
                                  : PixelPoint{0, 0};
        EditSnapshot before = snapshot();
        Frame base = editedFrame();
        m_state.editor.floating = EditorState::Floating{FloatingSelection{taken.entry.pictures().front(), at},
                                                        std::move(base), std::move(before), "Paste"};
        showFloating();
        return;
    }
    if (taken.entry.hasFrames()) replaceFileList(kPlaceholderEntry);
    takeSingleConversion(std::move(taken), ToQSize(pasted->value().size), "Paste picture");
}

}  // namespace dw
