// What each command of the main window does, and in which order the canvas
// is redrawn, the slots turned and the code regenerated.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>

#include "app/MainWindow.h"
#include "app/Messages.h"
#include "bitmap/FileList.h"
#include "codec/Rotation.h"
#include "import/PictureDecoder.h"

namespace dw {

namespace {
bool IsClickOrAccelerator(int notification) {
    return notification == ids::NotifyClick || notification == ids::NotifyAccelerator;
}

// The layout a FormatCombo index stands for: anything but Gamebuino is the
// turned layout, also "no selection" after a hand-edited preferences file.
int LayoutOf(int formatIndex) { return formatIndex == 0 ? kToNatural : kToArduboy; }
}  // namespace

void MainWindow::command(int id, int notification) {
    switch (id) {
        case ids::LoadButton:
            if (IsClickOrAccelerator(notification)) onLoadButton();
            break;
        case ids::PasteButton:
            if (IsClickOrAccelerator(notification)) PasteFromClipboard();
            break;
        case ids::ParseButton:
            if (IsClickOrAccelerator(notification)) ParseCodeCommand();
            break;
        case ids::SavePrefsButton:
            if (IsClickOrAccelerator(notification)) SavePreferences();
            break;
        case ids::LoadPrefsButton:
            if (!IsClickOrAccelerator(notification)) break;
            LoadPreferences();
            followFormatCombo();
            break;
        case ids::BinOption:
        case ids::HexOption:
        case ids::SizeCheck:
        case ids::WrapCheck:
        case ids::GoButton:
            if (notification == ids::NotifyClick && m_state.sourceKind != kSourceSettingControls) GenerateCode();
            break;
        case ids::FormatCombo:
            if (notification == ids::NotifySelectionConfirmed && m_state.sourceKind != kSourceSettingControls)
                followFormatCombo();
            break;
        case ids::SelectAllCode:
            CodeBox->selectAll();
            break;
        case ids::Canvas:
            if (IsClickOrAccelerator(notification) && EntryCount(m_state.fileList) <= 1) {
                m_state.showFrames = 1 - m_state.showFrames;
                DrawCanvas();
            }
            break;
        default:
            break;
    }
}

void MainWindow::onZoomMoved(int position) {
    m_state.zoomFactor = position;
    ZoomLabel->setText(ZoomLabelText(m_state.zoomFactor));
    DrawCanvas();
}

void MainWindow::followFormatCombo() {
    const int index = FormatCombo->currentIndex();
    if (index == m_state.outputFormat) return;
    const int before = LayoutOf(m_state.outputFormat);
    m_state.outputFormat = index;
    if (LayoutOf(index) != before) RotateSlots(m_state.imageSlots, LayoutOf(index));
    GenerateCode();
}

void MainWindow::replaceFileList(const std::string& entry) {
    m_state.fileList.clear();
    AppendEntry(m_state.fileList, entry);
}

void MainWindow::onLoadButton() {
    replaceFileList(kPlaceholderEntry);
    const QString path = m_prompts->openPicturePath(this);
    if (path.isEmpty()) {
        m_state.currentPicture = {};
        m_state.currentPicture.state = CurrentPicture::State::DialogCancelled;
    } else {
        const std::string entry = QFile::encodeName(path).toStdString();
        LoadPicture(entry);
        if (!m_state.currentPicture.isNone()) replaceFileList(entry);
    }
    postProcessFileList();
}

}  // namespace dw
