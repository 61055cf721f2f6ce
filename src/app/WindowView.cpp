// The session's view over the window's controls. Setting a control here
// never runs its command: the clicked and activated signals the commands
// hang on come from the user only, and the zoom slider is set silently.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTextCursor>

#include "app/MainWindow.h"
#include "canvas/DrawCanvas.h"
#include "session/Messages.h"
#include "ui/SurfaceView.h"

namespace dw {

OptionValues MainWindow::optionValues() const {
    OptionValues values;
    values.binary = BinOption->isChecked();
    values.hexadecimal = HexOption->isChecked();
    values.sizeHeader = SizeCheck->isChecked();
    values.wrapLines = WrapCheck->isChecked();
    values.definition = DefinitionBox->text();
    values.formatIndex = FormatCombo->currentIndex();
    values.invert = InvertCheck->isChecked();
    values.mask = static_cast<MaskMode>(std::max(0, MaskCombo->currentIndex()));
    values.compress = CompressCheck->isChecked();
    values.constants = ConstantsCheck->isChecked();
    values.frames = {FrameWidthSpin->value(), FrameHeightSpin->value(), SpacingSpin->value()};
    values.parseWidth = ParseWidthSpin->value();
    values.parseHeight = ParseHeightSpin->value();
    values.custom = {CustomBytesCombo->currentIndex() == 1 ? ByteAxis::Column : ByteAxis::Row,
                     CustomBitCombo->currentIndex() == 1 ? FirstPixel::LowBit : FirstPixel::HighBit,
                     CustomOneCombo->currentIndex() == 1};
    values.screen = std::max(0, ScreenCombo->currentIndex());
    return values;
}

void MainWindow::setOptionValues(const OptionValues& values) {
    if (values.binary || values.hexadecimal) {
        (values.binary ? BinOption : HexOption)->setChecked(true);
    } else {
        BinOption->setAutoExclusive(false);
        HexOption->setAutoExclusive(false);
        BinOption->setChecked(false);
        HexOption->setChecked(false);
        BinOption->setAutoExclusive(true);
        HexOption->setAutoExclusive(true);
    }
    SizeCheck->setChecked(values.sizeHeader);
    WrapCheck->setChecked(values.wrapLines);
    // Setting the same text again would move the cursor and clear the undo steps.
    if (DefinitionBox->text() != values.definition) DefinitionBox->setText(values.definition);
    FormatCombo->setCurrentIndex(values.formatIndex);
    InvertCheck->setChecked(values.invert);
    MaskCombo->setCurrentIndex(static_cast<int>(values.mask));
    CompressCheck->setChecked(values.compress);
    ConstantsCheck->setChecked(values.constants);
    CustomBytesCombo->setCurrentIndex(values.custom.axis == ByteAxis::Column ? 1 : 0);
    CustomBitCombo->setCurrentIndex(values.custom.first == FirstPixel::LowBit ? 1 : 0);
    CustomOneCombo->setCurrentIndex(values.custom.lightIsOne ? 1 : 0);
    ScreenCombo->setCurrentIndex(values.screen);
    const std::pair<QSpinBox*, int> numbers[] = {{FrameWidthSpin, values.frames.width},
                                                 {FrameHeightSpin, values.frames.height},
                                                 {SpacingSpin, values.frames.spacing},
                                                 {ParseWidthSpin, values.parseWidth},
                                                 {ParseHeightSpin, values.parseHeight}};
    for (const auto& [box, value] : numbers) {
        const QSignalBlocker quiet(box);
        box->setValue(value);
    }
}

int MainWindow::zoomPosition() const { return ZoomSlider->value(); }

void MainWindow::showZoom(int factor) {
    if (ZoomSlider->value() != factor) {
        const QSignalBlocker quiet(ZoomSlider);
        ZoomSlider->setValue(factor);  // stops at the ends of its range
        ZoomSlider->repaint();
    }
    ZoomLabel->setText(ZoomLabelText(factor));
}

QString MainWindow::codeBoxText() const { return CodeBox->toPlainText(); }

void MainWindow::showCode(const QString& crlfText) {
    QString text = crlfText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text == CodeBox->toPlainText()) return;
    // One edit the user can undo: code typed or pasted comes back with Ctrl+Z.
    QTextCursor cursor(CodeBox->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    CodeBox->moveCursor(QTextCursor::Start);
}

void MainWindow::insertCode(const QString& text) { CodeBox->insertPlainText(text); }

void MainWindow::selectCode(int from, int to) {
    QTextCursor cursor(CodeBox->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    CodeBox->setTextCursor(cursor);
    CodeBox->ensureCursorVisible();
    activateWindow();
    CodeBox->setFocus();
}

DrawingSurface& MainWindow::canvas() {
    // The surface fills the room in view, and grows past it (and the canvas
    // scrolls) when the zoomed bitmap or the frames need more.
    const AppState& state = m_session->state();
    const QSize content = CanvasContentSize(
        {state.fileList, state.imageSlots, state.zoomFactor, state.showFrames != 0, m_session->outputSettings()});
    const QSize room = CanvasScroll->maximumViewportSize();
    QSize outer = room.expandedTo(content + QSize(2, 2));
    // A scroll bar one way takes room the other way.
    const int bar = CanvasScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (outer.width() > room.width()) outer.setHeight(std::max(room.height() - bar, content.height() + 2));
    if (outer.height() > room.height()) outer.setWidth(std::max(room.width() - bar, content.width() + 2));
    Canvas->setOuterSize(outer);
    return Canvas->surface();
}

void MainWindow::showCanvas(bool now) {
    Canvas->showSurface();
    if (now) Canvas->repaint();
}

void MainWindow::showStatus(const QString& text) { StatusLabel->setText(text); }

}  // namespace dw
