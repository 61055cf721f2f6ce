// The commands the controls send, and in which order the canvas is
// redrawn, the slots turned and the code regenerated.
#include "session/Session.h"

#include <QFile>
#include <algorithm>
#include <iterator>

#include "bitmap/FileList.h"
#include "canvas/DrawCanvas.h"
#include "codec/Frames.h"
#include "codec/OutputLayout.h"
#include "export/Preferences.h"
#include "files/WholeFile.h"
#include "session/NativePath.h"
#include "session/Prompts.h"
#include "session/RecentFiles.h"
#include "session/SessionView.h"

namespace dw {

namespace {
// The format the combo shows: its index, -1 for none.
int ShownFormatIndex(const Options& options) { return options.noFormat ? -1 : static_cast<int>(options.output.format); }

// Whether the canvas shows a picture alike in both formats: the formats of
// the record show it as it is.
bool ShownAlike(int a, int b) {
    return LayoutOf(StoredFormat(a)).writesRecord && LayoutOf(StoredFormat(b)).writesRecord;
}

}  // namespace

// Gathers what the drawing needs from the state and from the view's controls, read anew at each
// call.
CanvasState Session::canvasState() const {
    const Options options = m_view.options();
    const int last = static_cast<int>(std::size(kScreenOutlines)) - 1;
    // Clamped into the table: -1 gives the first outline, an index past the end the last.
    const ScreenOutline outline = kScreenOutlines[static_cast<std::size_t>(std::clamp(options.screen, 0, last))];
    const EditorState& editor = m_state.editor;
    const std::optional<PixelRect> selected = editor.selection;
    const QRect selection = selected ? QRect(selected->x, selected->y, selected->width, selected->height) : QRect();
    return CanvasState{m_state.fileList, m_state.imageSlots, m_state.zoomFactor, m_state.showFrames != 0,
                       options.output,   outline.width,      outline.height,     selection,
                       editor.pixelGrid, currentFrame(),     m_state.onionSkin};
}

// Keeps references to the view and the prompts, so both must outlive the session. Nothing is drawn
// or loaded before start().
Session::Session(SessionView& view, Prompts& prompts, QString preferencesPath, std::string fileList)
    : m_view(view), m_prompts(prompts), m_preferencesPath(std::move(preferencesPath)) {
    m_state.fileList = std::move(fileList);
}

// The preferences come first, as they may change the controls; the format is then noted as already
// followed, so followFormatCombo sees a change only when the combo moves later.
void Session::start() {
    loadPreferences();
    m_state.recentFiles = ReadRecentFiles(recentFilesPath());
    m_state.outputFormat = ShownFormatIndex(m_view.options());
    drawCanvas();

    const int entries = EntryCount(m_state.fileList);
    if (entries == 0) return;
    if (entries == 1) loadPicture(SinglePath(m_state.fileList));
    postProcessFileList();
}

void Session::loadButton() {
    if (!settleUnsavedEdits()) return;
    const QStringList paths = m_prompts.openPicturePaths();
    if (paths.size() > 1) {
        std::vector<std::string> entries;
        for (const QString& path : paths) entries.push_back(NativePathOf(path));
        openFiles(entries);
        return;
    }
    // The placeholder holds the list's place until a picture has loaded, so a cancelled dialog or
    // a failed load does not leave the former entry listed.
    replaceFileList(kPlaceholderEntry);
    const QString path = paths.isEmpty() ? QString() : paths.constFirst();
    if (path.isEmpty()) {
        m_state.currentPicture = {};
        m_state.currentPicture.state = CurrentPicture::State::DialogCancelled;
    } else {
        const std::string entry = NativePathOf(path);  // the name's bytes, as on the disk
        loadPicture(entry);
        if (!m_state.currentPicture.isNone()) replaceFileList(entry);
    }
    postProcessFileList();
}

void Session::openRecent(int index) {
    if (index < 0 || index >= static_cast<int>(m_state.recentFiles.size())) return;
    // The braces copy the path, so it stays valid when rememberOpened replaces the list during the
    // load.
    dropFiles({m_state.recentFiles[static_cast<std::size_t>(index)]});
}

std::string Session::recentFilesPath() const { return QFile::encodeName(m_preferencesPath).toStdString() + ".recent"; }

void Session::rememberOpened(const std::string& path) {
    const std::vector<std::string> list = WithRecentFile(m_state.recentFiles, path);
    // Opening the picture that is already first changes nothing, so the file is not written again.
    if (list == m_state.recentFiles) return;
    // Set before the write, so the list holds for this run even when the file cannot be kept.
    m_state.recentFiles = list;
    const std::string file = recentFilesPath();
    const Result<void> written = MakeFolders(FolderOf(file)) ? WriteWholeFile(file, RecentFilesText(list), true)
                                                             : Result<void>(Failure{file, "cannot make its folder"});
    const std::string error = written ? std::string() : written.failure().reason;
    // Said once: a folder we cannot write into stays so.
    if (!error.empty() && !m_recentFailureShown) {
        m_recentFailureShown = true;
        m_prompts.showError(
            QStringLiteral("Error: could not keep the recent files in %1: %2")
                .arg(QFile::decodeName(QByteArray::fromStdString(recentFilesPath())), QString::fromStdString(error)));
    }
}

// While settingControls is set, the session itself is changing the controls, and their events must
// not write the code.
void Session::optionClicked() {
    if (!m_state.settingControls) generateCode();
}

void Session::formatChosen() {
    if (m_state.settingControls) return;
    // Has to run first: it compares with the former format, which followFormatCombo overwrites,
    // and the code written there must see the new size setting.
    showSizeDefaultOfChosenFormat();
    followFormatCombo();
}

void Session::showSizeDefaultOfChosenFormat() {
    Options options = m_view.options();
    const bool sizeByDefault = SizeInDataByDefault(options.output.format);
    if (sizeByDefault == SizeInDataByDefault(StoredFormat(m_state.outputFormat))) return;
    options.code.size = sizeByDefault;
    // Raised around showOptions so that the controls' change events, if they come back here, are
    // ignored.
    m_state.settingControls = true;
    m_view.showOptions(options);
    m_state.settingControls = false;
}

void Session::outputOptionChanged() {
    if (m_state.settingControls) return;
    drawCanvas();
    generateCode();
}

void Session::toggleScreenOutlines() {
    if (!screenOutlinesApply()) return;
    // Flips between 0 and 1.
    m_state.showFrames = 1 - m_state.showFrames;
    drawCanvas();
}

bool Session::screenOutlinesApply() const { return EntryCount(m_state.fileList) <= 1; }

void Session::zoomMoved(int position) {
    m_state.zoomFactor = position;
    m_view.showZoom(m_state.zoomFactor);
    drawCanvas();
}

void Session::zoomBy(int steps) {
    m_view.showZoom(m_state.zoomFactor + steps);  // the control stops at its ends
    // Reads back where the control stopped, so the stored zoom never passes its ends: at the
    // highest position, a step up leaves it unchanged.
    zoomMoved(m_view.zoomPosition());
}

void Session::keyboardShortcuts() { m_prompts.showKeyboardShortcuts(); }

void Session::about() { m_prompts.showAbout(); }

void Session::quit() { m_view.closeView(); }

void Session::dropFiles(const std::vector<std::string>& paths) {
    if (settleUnsavedEdits()) openFiles(paths);
}

// Asks only when there are edits on a bitmap that can be edited; otherwise the caller goes on at
// once.
bool Session::settleUnsavedEdits() {
    if (!hasUnsavedEdits() || !canEdit()) return true;
    switch (m_prompts.askUnsavedEdits()) {
        case UnsavedEdits::Save:
            savePicture();
            // savePicture returns nothing, so the history's modified state tells whether it
            // worked.
            return !hasUnsavedEdits();  // a cancelled or failed save keeps the bitmap
        case UnsavedEdits::Discard:
            return true;
        case UnsavedEdits::Cancel:
            return false;
    }
    return false;
}

// Replaces the list without asking, so callers settle the unsaved edits first. A single path is
// loaded here; several are left to the posted processFileList.
void Session::openFiles(const std::vector<std::string>& paths) {
    m_state.fileList.clear();
    for (const std::string& path : paths) AppendEntry(m_state.fileList, path);  // kept whole, however long
    if (paths.size() == 1) loadPicture(SinglePath(m_state.fileList));
    postProcessFileList();
}

void Session::followFrameFields() {
    const FrameGrid fields = m_view.options().output.frames;
    // Keeps an ordinary redraw from cutting every entry again.
    if (fields == m_state.framesCutBy) return;
    cutByFrameFields();
}

void Session::cutByFrameFields() {
    const FrameGrid fields = m_view.options().output.frames;
    m_state.framesCutBy = fields;
    // Entries count from 1 and slots from 0: entry 1 belongs to slot 0.
    for (int i = 1; i <= static_cast<int>(m_state.imageSlots.size()); ++i)
        m_state.imageSlots[static_cast<std::size_t>(i) - 1].cut(GridFor(fields, Entry(m_state.fileList, i)));
}

void Session::drawCanvas() { drawCanvasPixels({}); }

// Redraws the area of the given pixels, or everything when the area stays null. The clip is lifted
// again afterwards so that later drawing on the surface is not cut.
void Session::drawCanvasPixels(QRect pixels) {
    // Comes before canvasState, which must describe the slots as newly cut.
    followFrameFields();
    const CanvasState canvas = canvasState();
    DrawingSurface& surface = m_view.canvas();
    // Only a surface drawn whole before, at its present size, is redrawn in part.
    QRect area;
    if (!pixels.isNull() && surface.surfaceSize() == m_drawnSize) area = CanvasPixelArea(canvas, pixels);
    surface.setClip(area);
    std::optional<std::string> status = DrawCanvas(surface, canvas);
    surface.setClip({});
    m_drawnSize = surface.surfaceSize();
    if (area.isNull())
        m_view.showCanvas();
    else
        m_view.showCanvasArea(area);
    if (!status) return;
    // The steps applied follow the drawing's own text after a semicolon; the joined text is kept
    // so that showCanvasStatus can show it again.
    if (!m_state.appliedSteps.empty()) *status += "; " + m_state.appliedSteps;
    m_canvasStatus = *status;
    showCanvasStatus();
}

void Session::postProcessFileList() {
    // With m_queue as the context, Qt drops the call if the session is destroyed first, so the
    // captured pointer is not used after its end.
    QMetaObject::invokeMethod(
        &m_queue, [this] { processFileList(); }, Qt::QueuedConnection);
}

// Does nothing while the combo still shows the format last followed, so repeated calls write no
// code twice.
void Session::followFormatCombo() {
    const Options options = m_view.options();
    const int index = ShownFormatIndex(options);
    if (index == m_state.outputFormat) return;
    // Worked out before outputFormat is overwritten, since it compares the old format with the
    // new. With Invert on, the canvas is redrawn even between formats shown alike.
    const bool redraw = !ShownAlike(index, m_state.outputFormat) || options.output.invert;
    m_state.outputFormat = index;
    if (redraw) drawCanvas();
    generateCode();
}

void Session::replaceFileList(const std::string& entry) {
    // AppendEntry adds to what is there, so the list is emptied first to leave this entry alone.
    m_state.fileList.clear();
    AppendEntry(m_state.fileList, entry);
}

}  // namespace dw
