// Which session command each control, accelerator and notification runs.
#include <QPushButton>

#include "app/MainWindow.h"

namespace dw {

namespace {
// Turns a control's id and notification code into the work that control stands for. The push
// buttons in the first group are found in Body and clicked, so their connected action runs; the
// options, lists and number boxes call the session directly. A group answers only to the
// notifications it tests for, and other codes or unknown ids fall through with no effect.
bool IsClickOrAccelerator(int notification) {
    return notification == ids::NotifyClick || notification == ids::NotifyAccelerator;
}
}  // namespace

void MainWindow::command(int id, int notification) {
    Session& session = *m_session;
    switch (id) {
        // The object name of these buttons has to be their id in decimal, because that is how they
        // are looked up. A disabled button ignores click(), so the command then does nothing.
        case ids::LoadButton:
        case ids::PasteButton:
        case ids::ParseButton:
        case ids::GuessButton:
        case ids::SavePrefsButton:
        case ids::LoadPrefsButton:
        case ids::CopyCodeButton:
        case ids::SaveHeaderButton:
        case ids::SaveXbmButton:
            // The button runs its action, as a click does.
            if (IsClickOrAccelerator(notification)) Body->findChild<QPushButton*>(QString::number(id))->click();
            break;
        case ids::BinOption:
        case ids::HexOption:
        case ids::SizeCheck:
        case ids::WrapCheck:
        case ids::GoButton:
            // Unlike the buttons above, these ignore NotifyAccelerator.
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
            // The number boxes share the check boxes' code, so a changed value has to arrive as
            // NotifyClick.
            if (notification == ids::NotifyClick) session.outputOptionChanged();
            break;
        case ids::CustomBytesCombo:
        case ids::CustomBitCombo:
        case ids::CustomOneCombo:
        case ids::ScreenCombo:
        case ids::MaskCombo:
            if (notification == ids::NotifySelectionConfirmed) session.outputOptionChanged();
            break;
        default:
            break;
    }
}

}  // namespace dw
