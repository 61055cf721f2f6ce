// The paste command: clipboard text into the code box, or a clipboard
// picture through the conversion dialog.
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

#include "app/MainWindow.h"
#include "app/Messages.h"
#include "bitmap/FileList.h"
#include "import/ConvertDialog.h"
#include "import/PictureDecoder.h"

namespace dw {

void MainWindow::PasteFromClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString text = clipboard->text();
    if (!text.isEmpty()) {
        if (!text.contains(QStringLiteral("\r\n"))) text.replace(u'\n', QStringLiteral("\r\n"));
        clipboard->setText(text);  // as plain text only: other formats are dropped
        CodeBox->insertPlainText(text);
        return;
    }

    m_state.currentPicture = {};
    const QImage image = clipboard->image();
    if (image.isNull()) return;
    if (!FitsPictureLimit(image.size())) {
        m_prompts->showError(this, TooLargeMessage(image.size()));
        return;
    }
    m_state.sourceKind = kSourceClipboard;
    const ConvertOutcome outcome =
        RunConvertDialog(this, {image, IsBatch(m_state.fileList), m_state.batchThreshold, true});
    m_state.batchThreshold = outcome.batchThreshold;
    if (!outcome.result) return;
    replaceFileList(kPlaceholderEntry);
    takeSingleConversion(*outcome.result);
}

}  // namespace dw
