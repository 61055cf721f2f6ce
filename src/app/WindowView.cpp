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

#include "app/ArrayMenuButton.h"
#include "app/FramePreview.h"
#include "app/MainWindow.h"
#include "canvas/DrawCanvas.h"
#include "session/Messages.h"
#include "ui/SurfaceView.h"

namespace dw {

// Reads every control into one Options, the reverse of showOptions(). A list with nothing chosen
// has the index -1, which each field below has to turn into something valid or flag.
Options MainWindow::options() const {
    Options options;
    options.code = {BinOption->isChecked(), SizeCheck->isChecked(), WrapCheck->isChecked()};
    // With neither radio button on, `binary` is false just as for hex; only this flag tells the
    // two apart.
    options.noRadix = !BinOption->isChecked() && !HexOption->isChecked();
    options.definition = DefinitionBox->text().toStdString();
    options.output.format = StoredFormat(storedFormatIndex());
    options.noFormat = !FormatAt(storedFormatIndex());
    options.output.invert = InvertCheck->isChecked();
    // No choice counts as the first entry. The list's entries must stand in the order of
    // MaskMode's values, as the index is cast here and cast back in showOptions().
    options.output.mask = static_cast<MaskMode>(std::max(0, MaskCombo->currentIndex()));
    options.output.compress = CompressCheck->isChecked();
    options.output.constants = ConstantsCheck->isChecked();
    options.output.frames = {FrameWidthSpin->value(), FrameHeightSpin->value(), SpacingSpin->value()};
    // Only index 1 picks the second way; 0 and no choice both give the first.
    options.output.custom = {CustomBytesCombo->currentIndex() == 1 ? ByteAxis::Column : ByteAxis::Row,
                             CustomBitCombo->currentIndex() == 1 ? FirstPixel::LowBit : FirstPixel::HighBit,
                             CustomOneCombo->currentIndex() == 1};
    options.screen = std::max(0, ScreenCombo->currentIndex());
    options.parseSize = {ParseWidthSpin->value(), ParseHeightSpin->value()};
    return options;
}

void MainWindow::showOptions(const Options& options) {
    if (!options.noRadix) {
        (options.code.binary ? BinOption : HexOption)->setChecked(true);
    } else {
        // Qt does not let the checked button of an exclusive group be switched off, so both leave
        // exclusivity while they are cleared and take it up again afterwards.
        BinOption->setAutoExclusive(false);
        HexOption->setAutoExclusive(false);
        BinOption->setChecked(false);
        HexOption->setChecked(false);
        BinOption->setAutoExclusive(true);
        HexOption->setAutoExclusive(true);
    }
    SizeCheck->setChecked(options.code.size);
    WrapCheck->setChecked(options.code.wrap);
    // Setting the same text again would move the cursor and clear the undo steps.
    const QString definition = QString::fromStdString(options.definition);
    if (DefinitionBox->text() != definition) DefinitionBox->setText(definition);
    // The list is searched by the stored number, not by position; a number it lacks gives -1 and
    // an empty choice. The change signal is left on, as it makes showOptionsThatApply() show the
    // new format's controls.
    FormatCombo->setCurrentIndex(options.noFormat ? -1
                                                  : FormatCombo->findData(static_cast<int>(options.output.format)));
    InvertCheck->setChecked(options.output.invert);
    MaskCombo->setCurrentIndex(static_cast<int>(options.output.mask));
    CompressCheck->setChecked(options.output.compress);
    ConstantsCheck->setChecked(options.output.constants);
    const LayoutSwitches& custom = options.output.custom;
    CustomBytesCombo->setCurrentIndex(custom.axis == ByteAxis::Column ? 1 : 0);
    CustomBitCombo->setCurrentIndex(custom.first == FirstPixel::LowBit ? 1 : 0);
    CustomOneCombo->setCurrentIndex(custom.lightIsOne ? 1 : 0);
    ScreenCombo->setCurrentIndex(options.screen);
    const std::pair<QSpinBox*, int> numbers[] = {{FrameWidthSpin, options.output.frames.width},
                                                 {FrameHeightSpin, options.output.frames.height},
                                                 {SpacingSpin, options.output.frames.spacing},
                                                 {ParseWidthSpin, options.parseSize.width},
                                                 {ParseHeightSpin, options.parseSize.height}};
    for (const auto& [box, value] : numbers) {
        // setValue sends valueChanged for the program's changes as well as the user's, so each box
        // is silenced while it is set.
        const QSignalBlocker quiet(box);
        box->setValue(value);
    }
}

// The number kept in the entry's data, which need not be its position in the list; -1 when nothing
// is chosen.
int MainWindow::storedFormatIndex() const {
    return FormatCombo->currentIndex() < 0 ? -1 : FormatCombo->currentData().toInt();
}

int MainWindow::zoomPosition() const { return ZoomSlider->value(); }

// The label takes the factor itself, not the slider's value, so it stays right for a factor beyond
// the slider's end. The silence keeps a value cut to that end from coming back as a zoom command.
void MainWindow::showZoom(int factor) {
    if (ZoomSlider->value() != factor) {
        const QSignalBlocker quiet(ZoomSlider);
        ZoomSlider->setValue(factor);  // stops at the ends of its range
        // Painted at once rather than when the event loop next runs.
        ZoomSlider->repaint();
    }
    ZoomLabel->setText(ZoomLabelText(factor));
}

QString MainWindow::codeBoxText() const { return CodeBox->toPlainText(); }

// The box holds its line ends as "\n", so they are changed before the comparison; with CRLF left
// in, the same text would look different and be put in again.
void MainWindow::showCode(const QString& crlfText) {
    QString text = crlfText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text == CodeBox->toPlainText()) return;
    // One edit the user can undo: code typed or pasted comes back with Ctrl+Z.
    QTextCursor cursor(CodeBox->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    // Replaces the selection, that is the whole text. The edit block joins the removal and the
    // insertion into one undo step, where setPlainText would drop the undo history.
    cursor.insertText(text);
    cursor.endEditBlock();
    CodeBox->moveCursor(QTextCursor::Start);
}

void MainWindow::insertCode(const QString& text) { CodeBox->insertPlainText(text); }

// Positions count a line end as one character, as in codeBoxText(): in "ab\r\ncd" the c is at 4,
// but here it is at 3. The cursor is a copy, so nothing shows until it is handed back to the box.
void MainWindow::selectCode(int from, int to) {
    QTextCursor cursor(CodeBox->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    CodeBox->setTextCursor(cursor);
    CodeBox->ensureCursorVisible();
    activateWindow();
    CodeBox->setFocus();
}

// The size is set before the surface is handed out, so whoever draws gets one that fits the
// present bitmap, zoom and window.
DrawingSurface& MainWindow::canvas() {
    Canvas->setOuterSize(canvasOuterSize());
    return Canvas->surface();
}

QSize MainWindow::canvasOuterSize() const {
    // The surface fills the room in view, and grows past it (and the canvas
    // scrolls) when the zoomed bitmap or the frames need more.
    const AppState& state = m_session->state();
    const QSize content = CanvasContentSize(
        {state.fileList, state.imageSlots, state.zoomFactor, state.showFrames != 0, m_session->outputSettings()});
    // The viewport's size as if no scroll bar were shown, so the result does not depend on whether
    // one is showing now.
    const QSize room = CanvasScroll->maximumViewportSize();
    QSize outer = room.expandedTo(content + QSize(2, 2));
    // A scroll bar one way takes room the other way.
    const int bar = CanvasScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a room of 400 x 300, a bar of 16 and content of 500 x 100, the size starts as 502 x 300
    // and the height drops to 284, so the bar below does not call for a second one at the side.
    // The content plus 2 is the floor, so nothing is cut off.
    if (outer.width() > room.width()) outer.setHeight(std::max(room.height() - bar, content.height() + 2));
    if (outer.height() > room.height()) outer.setWidth(std::max(room.width() - bar, content.width() + 2));
    return outer;
}

// `now` paints before returning; otherwise the canvas is left to repaint in its own time.
void MainWindow::showCanvas(bool now) {
    Canvas->showSurface();
    if (now) Canvas->repaint();
    refreshActions();  // what the commands apply to may have changed
    if (FrameStripRow) FrameStripRow->refresh();
}

// Leaves the actions and the frame strip alone, which keeps it cheap during a stroke; the release
// handler in connectCanvasPointer() refreshes both.
void MainWindow::showCanvasArea(QRect area) { Canvas->showSurfaceArea(area); }

void MainWindow::showStatus(const QString& text) { StatusLabel->setText(text); }

void MainWindow::showArrays(const std::vector<ArrayChoice>& arrays, int current) {
    ArrayList->setArrays(arrays, current);
}

}  // namespace dw
