// The paste command: clipboard text into the code box, or a clipboard
// picture through the conversion dialog.
#include <QClipboard>
#include <QGuiApplication>

#include "bitmap/FileList.h"
#include "import/QtPicture.h"
#include "picture/PictureDecoder.h"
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
    QClipboard* clipboard = QGuiApplication::clipboard();
    m_state.currentPicture = {};
    const QImage image = clipboard->image();
    if (image.isNull()) return;
    const ConversionSettings settings = settingsForPicture(image.size());
    const bool scaled = settings.scale != ScaleFit::None;
    if (!scaled && !FitsPictureLimit(ToPixelSize(image.size()))) {
        m_prompts.showError(TooLargeMessage(image.size()));
        return;
    }
    if (!FitsDecoderLimit(ToPixelSize(image.size()))) {
        m_prompts.showError(BeyondDecoderMessage(image.size()));
        return;
    }
    std::optional<PictureEntry> result =
        convertPicture(PictureFromImage(image), settings, IsBatch(m_state.fileList), true, kPlaceholderEntry);
    if (!result) return;
    replaceFileList(kPlaceholderEntry);
    takeSingleConversion(std::move(*result));
}

}  // namespace dw
