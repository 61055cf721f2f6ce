// Which session command each control, accelerator and notification runs.
#include <QPlainTextEdit>

#include "app/MainWindow.h"

namespace dw {

namespace {
bool IsClickOrAccelerator(int notification) {
    return notification == ids::NotifyClick || notification == ids::NotifyAccelerator;
}
}  // namespace

void MainWindow::command(int id, int notification) {
    Session& session = *m_session;
    switch (id) {
        case ids::LoadButton:
            if (IsClickOrAccelerator(notification)) session.loadButton();
            break;
        case ids::PasteButton:
            if (IsClickOrAccelerator(notification)) session.pasteFromClipboard();
            break;
        case ids::ParseButton:
            if (IsClickOrAccelerator(notification)) session.parseCode();
            break;
        case ids::SavePrefsButton:
            if (IsClickOrAccelerator(notification)) session.savePreferences();
            break;
        case ids::LoadPrefsButton:
            if (IsClickOrAccelerator(notification)) session.loadPreferencesButton();
            break;
        case ids::BinOption:
        case ids::HexOption:
        case ids::SizeCheck:
        case ids::WrapCheck:
        case ids::GoButton:
            if (notification == ids::NotifyClick) session.optionClicked();
            break;
        case ids::FormatCombo:
            if (notification == ids::NotifySelectionConfirmed) session.formatChosen();
            break;
        case ids::InvertCheck:
        case ids::CompressCheck:
        case ids::ConstantsCheck:
        case ids::FrameWidthSpin:
        case ids::FrameHeightSpin:
        case ids::SpacingSpin:
            if (notification == ids::NotifyClick) session.outputOptionChanged();
            break;
        case ids::SaveXbmButton:
            if (IsClickOrAccelerator(notification)) session.saveXbm();
            break;
        case ids::CustomBytesCombo:
        case ids::CustomBitCombo:
        case ids::CustomOneCombo:
        case ids::ScreenCombo:
        case ids::MaskCombo:
            if (notification == ids::NotifySelectionConfirmed) session.outputOptionChanged();
            break;
        case ids::SelectAllCode:
            CodeBox->selectAll();
            break;
        case ids::Canvas:
            if (IsClickOrAccelerator(notification)) session.canvasClicked();
            break;
        default:
            break;
    }
}

}  // namespace dw
