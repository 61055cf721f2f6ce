// The code box: generating the C arrays and parsing one back.
#include "bitmap/FileList.h"
#include "codec/CodeArrays.h"
#include "codec/Generator.h"
#include "codec/Parser.h"
#include "codec/SheetParser.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

// With neither Bin nor Hex selected the code is hexadecimal, and with no
// format selected it is in the turned layout: the options say so already.
CodeOptions Session::codeOptions() const { return m_view.options().code; }

OutputSettings Session::outputSettings() const { return m_view.options().output; }

void Session::generateCode() {
    if (m_state.imageSlots.empty()) return;
    followFrameFields();
    const std::string code = GenerateCodeText(m_state.imageSlots, m_state.fileList, m_view.options().definition,
                                              codeOptions(), outputSettings());
    m_view.showCode(QString::fromStdString(code));
    if (m_failureShown) showStatus({});
}

void Session::showStatus(const QString& text) {
    m_failureShown = false;
    m_view.showStatus(text);
}

void Session::showFailureStatus(const QString& text) {
    m_failureShown = true;
    m_view.showStatus(text);
}

namespace {
// "Error: could not save NAME: reason"
QString FileFailure(const char* verb, const QString& path, const std::string& reason) {
    return QStringLiteral("Error: could not %1 %2: %3")
        .arg(QLatin1String(verb), QString::fromStdString(ShortenPath(path.toStdString())),
             QString::fromStdString(reason));
}
}  // namespace

void Session::showSaveFailure(const QString& path, const std::string& reason) {
    showFailureStatus(FileFailure("save", path, reason));
}

void Session::showSaveOutcome(const QString& path, const Result<void>& saved) {
    if (saved)
        showStatus(QStringLiteral("Saved as ") + QString::fromStdString(ShortenPath(path.toStdString())));
    else
        showSaveFailure(path, saved.failure().reason);
}

void Session::showLoadFailure(const QString& path, const std::string& reason) {
    showFailureStatus(FileFailure("load", path, reason));
}

void Session::parseCode() {
    // The box's own text (LF line breaks) is parsed and selected in, so
    // positions map straight back to the box.
    const std::string code = m_view.codeBoxText().toStdString();
    const Options before = m_view.options();
    const CodeArrays arrays = FindArrays(code);
    std::optional<std::size_t> index;
    if (code == m_state.pickedInCode) index = FindArray(arrays, m_state.pickedArray);
    if (!index && !arrays.arrays.empty())
        index = PictureArray(code, arrays, before.output, GivenParseSize(before)).value_or(DefaultArray(arrays));
    std::vector<ArrayChoice> choices;
    if (arrays.arrays.size() > 1)
        for (const CodeArray& array : arrays.arrays)
            choices.push_back({QString::fromStdString(array.name), static_cast<int>(array.values.size()), array.line});
    m_view.showArrays(choices, static_cast<int>(index.value_or(0)));
    const Result<ParsedSheet> read =
        ReadSheetArray(code, arrays, index.value_or(0), before.output, GivenParseSize(before));
    if (!read) {
        // The controls keep the settings of the code they made.
        showFailureStatus(QString::fromStdString(read.failure().reason));
        selectValue(code, read.failure().selection.value_or(TextSelection{}));
        return;
    }
    const ParsedSheet& result = *read;
    m_state.settingControls = true;
    Options options = before;
    options.code = result.options;
    options.noRadix = false;
    // The frames come back as pictures of their own, side by side.
    if (result.frames.size() > 1) options.output.frames = {};
    m_view.showOptions(options);
    m_state.settingControls = false;
    placeSelection();
    const EditSnapshot shownBefore = snapshot();
    replaceFileList(kPlaceholderEntry);
    PictureEntry entry = PictureEntry::of(result.frames, GridFor(m_view.options().output.frames, kPlaceholderEntry));
    entry.keepTypedRecord(result.typedRecord);
    m_state.imageSlots = {std::move(entry)};
    m_state.appliedSteps.clear();
    m_state.currentFrame = 0;
    m_state.editor.selection.reset();
    showStatus(QString::fromStdString(result.summary));
    drawCanvas();
    recordStep("Bitmap <-- Code", shownBefore, false);
}

void Session::arrayPicked(int index) {
    const std::string code = m_view.codeBoxText().toStdString();
    const CodeArrays arrays = FindArrays(code);
    if (index < 0 || static_cast<std::size_t>(index) >= arrays.arrays.size()) return;
    m_state.pickedArray = arrays.arrays[static_cast<std::size_t>(index)].name;
    m_state.pickedInCode = code;
    parseCode();
}

void Session::selectValue(const std::string& code, const TextSelection& selection) {
    const std::size_t start = std::min(selection.start, code.size());
    const std::size_t end = std::min(start + selection.length, code.size());
    // Byte offsets of the UTF-8 text to positions in the box's characters.
    const int from = static_cast<int>(QString::fromUtf8(code.data(), static_cast<qsizetype>(start)).size());
    const int to = static_cast<int>(QString::fromUtf8(code.data(), static_cast<qsizetype>(end)).size());
    m_view.selectCode(from, to);
}

}  // namespace dw
