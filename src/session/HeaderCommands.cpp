// "Copy code" and "Save .h...": the code box text to the clipboard, or to a
// header file written whole or not at all.
#include <QClipboard>
#include <QGuiApplication>

#include "bitmap/FileList.h"
#include "export/HeaderFile.h"
#include "files/WholeFile.h"
#include "session/NativePath.h"
#include "session/Prompts.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

namespace {
// The box holds LF line breaks; the clipboard gets the code as the generator writes it.
QString WithCrLf(QString text) { return text.replace(u'\n', QStringLiteral("\r\n")); }
}  // namespace

void Session::copyCode() {
    QGuiApplication::clipboard()->setText(WithCrLf(m_view.codeBoxText()));
    showStatus(QStringLiteral("Code copied to clipboard."));
}

void Session::selectAllCode() { m_view.selectCode(0, static_cast<int>(m_view.codeBoxText().size())); }

void Session::saveHeader() {
    const QString path = m_prompts.saveHeaderPath(proposedSavePath("h", "sprites.h")).trimmed();
    if (path.isEmpty()) return;
    const Options options = m_view.options();
    const std::string text =
        HeaderText(m_view.codeBoxText().toStdString(), HeaderPictureNames(m_state.fileList, m_state.imageSlots),
                   HeaderSettings(options.output.format, options.code, options.definition));
    showSaveOutcome(path, WriteWholeFile(NativePathOf(path), text));
}

}  // namespace dw
