/*
 * Draws the window's state onto the canvas surface, shows it and passes on the status text.
 */
#include <QComboBox>
#include <QLabel>

#include "app/MainWindow.h"
#include "canvas/DrawCanvas.h"
#include "canvas/SurfaceView.h"

namespace dw {

void MainWindow::DrawCanvas() {
    // The dw:: prefix is needed: the member of the same name hides the free function.
    const std::optional<std::string> status =
        dw::DrawCanvas(Canvas->surface(), {m_state.fileList, m_state.imageSlots, m_state.zoomFactor,
                                           m_state.showFrames != 0, FormatCombo->currentIndex()});
    Canvas->ShowSurface();
    if (status) StatusLabel->setText(QString::fromStdString(*status));
}

}  // namespace dw
