// The code box: generating the C arrays and parsing one back.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>

#include "app/MainWindow.h"
#include "bitmap/FileList.h"
#include "codec/Generator.h"
#include "codec/Parser.h"

namespace dw {

CodeOptions MainWindow::codeOptions() const {
    // Only the Bin option is read: with neither option selected the code is hexadecimal.
    return {BinOption->isChecked(), SizeCheck->isChecked(), WrapCheck->isChecked()};
}

void MainWindow::GenerateCode() {
    if (m_state.imageSlots.empty()) return;
    const std::string code =
        GenerateCodeText(m_state.imageSlots, m_state.fileList, DefinitionBox->text().toStdString(), codeOptions());
    setCodeText(QString::fromStdString(code));
}

void MainWindow::ParseCodeCommand() {
    // The box's own text (LF line breaks) is parsed and selected in, so
    // positions map straight back to the box.
    const std::string code = CodeBox->toPlainText().toStdString();
    const ParseResult result = ParseCode(code);
    if (result.options) {
        m_state.sourceKind = kSourceSettingControls;
        (result.options->binary ? BinOption : HexOption)->setChecked(true);
        SizeCheck->setChecked(result.options->size);
        WrapCheck->setChecked(result.options->wrap);
        m_state.sourceKind = kSourcePictureFile;
    }
    if (!result.ok) {
        StatusLabel->setText(QString::fromStdString(result.message));
        SelectValue(code, result.k);
        return;
    }
    replaceFileList(kPlaceholderEntry);
    m_state.imageSlots = {Slot::Bitmap(result.record)};
    StatusLabel->setText(QString::fromStdString(result.message));
    DrawCanvas();
}

void MainWindow::SelectValue(const std::string& code, int k) {
    const TextSelection selection = SelectValueRange(code, k);
    const std::size_t start = std::min(selection.start, code.size());
    const std::size_t end = std::min(start + selection.length, code.size());
    // Byte offsets of the UTF-8 text to positions in the box's characters.
    const int from = static_cast<int>(QString::fromUtf8(code.data(), static_cast<qsizetype>(start)).size());
    const int to = static_cast<int>(QString::fromUtf8(code.data(), static_cast<qsizetype>(end)).size());
    QTextCursor cursor(CodeBox->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    CodeBox->setTextCursor(cursor);
    CodeBox->ensureCursorVisible();
    activateWindow();
    CodeBox->setFocus();
}

}  // namespace dw
