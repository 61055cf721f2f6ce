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
    // Past the decoder's bound the picture is refused as a file would be, unread.
    const PixelSize size = ToPixelSize(image.size());
    const DecodedPicture decoded =
        FitsDecoderLimit(size) ? DecodedPicture::decoded(PictureFromImage(image)) : DecodedPicture::tooLarge(size);
    PictureEntry entry = convertPicture(decoded, kPlaceholderEntry, IsBatch(m_state.fileList), true);
    if (entry.hasFrames()) replaceFileList(kPlaceholderEntry);
    takeSingleConversion(std::move(entry), image.size());
}

}  // namespace dw
