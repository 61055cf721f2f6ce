// The paste command: clipboard text into the code box, or a clipboard
// picture through the conversion dialog.
#include <QClipboard>
#include <QGuiApplication>

#include "bitmap/FileList.h"
#include "import/PictureDecoder.h"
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

    m_state.currentPicture = {};
    const QImage image = clipboard->image();
    if (image.isNull()) return;
    if (!FitsPictureLimit(image.size())) {
        m_prompts.showError(TooLargeMessage(image.size()));
        return;
    }
    const ConvertOutcome outcome = m_prompts.convert({image, IsBatch(m_state.fileList), m_state.batchThreshold, true});
    m_state.batchThreshold = outcome.batchThreshold;
    if (!outcome.result) return;
    replaceFileList(kPlaceholderEntry);
    takeSingleConversion(*outcome.result);
}

}  // namespace dw
