// The editor's commands: the tools' strokes, the Image menu, the history.
#include <functional>

#include "bitmap/FileList.h"
#include "codec/FrameBytes.h"
#include "codec/OutputLayout.h"
#include "edit/Shapes.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

namespace {
PixelRect WholeOf(const Frame& frame) { return {0, 0, frame.image.width(), frame.image.height()}; }
}  // namespace

// editedFrame() and frameRefusal() take the first slot unchecked, so they may be called only where
// this holds. Two or more listed files cannot be edited, even when the first slot has frames.
bool Session::canEdit() const {
    return EntryCount(m_state.fileList) < 2 && !m_state.imageSlots.empty() && m_state.imageSlots.front().hasFrames();
}

// Names the pictures by shownFileList, which recordStep() and restore() bring level with fileList;
// a command therefore takes its snapshot before it calls recordStep().
EditSnapshot Session::snapshot() const {
    return {m_state.editor.shownFileList, m_state.imageSlots, m_state.appliedSteps, currentFrame()};
}

void Session::restore(EditSnapshot state) {
    m_state.fileList = std::move(state.fileList);
    m_state.editor.shownFileList = m_state.fileList;
    m_state.imageSlots = std::move(state.imageSlots);
    m_state.appliedSteps = std::move(state.appliedSteps);
    m_state.currentFrame = state.currentFrame;
    // The stroke's own snapshot belongs to the pictures just replaced.
    m_state.editor.stroke.reset();
    // The entries as the frame fields cut them now, whatever cut them then.
    cutByFrameFields();
    // Comes after the cutting, since it measures the current frame, whose size the cut may have
    // changed.
    fitSelection();
    drawCanvas();
    generateCode();
}

void Session::fitSelection() {
    std::optional<PixelRect>& selection = m_state.editor.selection;
    // A selection from x 20 and 10 wide keeps 4 columns on a frame 24 wide; on one 16 wide nothing
    // is left and it is dropped.
    if (selection && canEdit()) selection = selection->intersected(WholeOf(editedFrame()));
    if (selection && (!canEdit() || selection->isEmpty())) selection.reset();
}

// Why the changed frame cannot go back into its sheet, or nothing when it can. Only a cell of a
// sheet is bound to its size: in a 16x8 cell a flip passes, but a quarter turn to 8x16 is refused.
std::optional<QString> Session::frameRefusal(const Frame& frame) const {
    const std::optional<FramePlace> place = m_state.imageSlots.front().placeOf(currentFrame());
    if (!place || place->whole ||
        (frame.image.width() == place->cell.width && frame.image.height() == place->cell.height))
        return std::nullopt;
    return QStringLiteral("a frame of the sheet keeps its size (%1x%2)").arg(place->cell.width).arg(place->cell.height);
}

// Ends a command that has already changed the state. What is kept depends on `before`: with no
// single bitmap there, the history starts afresh; with equal pictures and names no step is made,
// as when a stroke paints pixels in the ink they already have.
void Session::recordStep(std::string name, EditSnapshot before, bool writeCode) {
    EditorState& editor = m_state.editor;
    editor.shownFileList = m_state.fileList;
    const bool fromABitmap =
        EntryCount(before.fileList) < 2 && !before.imageSlots.empty() && before.imageSlots.front().hasFrames();
    if (!fromABitmap) {
        editor.history.clear();
    } else if (before.imageSlots != m_state.imageSlots || before.fileList != m_state.fileList) {
        editor.history.record(std::move(name), std::move(before), currentFrame());
    }
    // parseCode() passes false, so the text it has just read is not written over.
    if (writeCode) generateCode();
}

Frame Session::frameOf(const EditSnapshot& state) const {
    const std::vector<Frame>& frames = state.imageSlots.front().frames();
    // The state may hold fewer frames than the one shown: with 3 frames and current frame 5 the
    // last, 2, is taken. It must hold at least one, or size() - 1 wraps round.
    return frames[std::min(currentFrame(), frames.size() - 1)];
}

// A copy: changes to it reach the picture only through showEditedFrame().
Frame Session::editedFrame() const { return m_state.imageSlots.front().frames()[currentFrame()]; }

void Session::showEditedFrame(Frame frame, QRect changed) {
    m_state.imageSlots.front().setFrame(currentFrame(), std::move(frame));
    drawCanvasPixels(changed);
}

// Asked anew for each press, because the output format's switches and the inversion decide whether
// a lit pixel is a set or a clear bit.
Ink Session::litInk() const {
    const OutputSettings output = outputSettings();
    return BlackIsOne(SwitchesOf(output.format, output.custom), output.invert) ? Ink::Set : Ink::Clear;
}

Ink Session::unlitInk() const { return litInk() == Ink::Set ? Ink::Clear : Ink::Set; }

// The middle button always asks for transparent ink, the left only with the toggle on, the right
// never. Without a sprite format that writes masks the request is refused in the status line, and
// pointerPressed() then starts nothing.
std::optional<Ink> Session::inkOf(PointerButton button) {
    const OutputSettings output = outputSettings();
    const bool masks = LayoutOf(output.format).sprites && output.mask != MaskMode::None;
    const bool transparent =
        button == PointerButton::Middle || (button == PointerButton::Left && m_state.editor.transparentInk);
    if (!transparent) return button == PointerButton::Right ? unlitInk() : litInk();
    if (masks) return Ink::Transparent;
    showFailureStatus(QStringLiteral("Transparent pixels need a format that writes masks"));
    return std::nullopt;
}

void Session::chooseTool(Tool tool) {
    if (tool != Tool::Select) placeSelection();
    m_state.editor.tool = tool;
}

void Session::setTransparentInk(bool on) { m_state.editor.transparentInk = on; }

void Session::pointerPressed(PixelPoint at, PointerButton button, bool shift) {
    EditorState& editor = m_state.editor;
    // A second button pressed during a stroke is ignored, so the stroke keeps its ink and its
    // starting snapshot.
    if (!canEdit() || editor.stroke) return;
    if (editor.tool == Tool::Select) {
        if (button == PointerButton::Left) selectPressed(at);
        return;
    }
    const std::optional<Ink> ink = inkOf(button);
    if (!ink) return;
    if (editor.tool == Tool::Fill) {
        const EditSnapshot before = snapshot();
        Frame frame = editedFrame();
        PaintPixels(frame, FillPixels(frame.image, frame.mask ? &*frame.mask : nullptr, at), *ink);
        showEditedFrame(std::move(frame));
        recordStep("Fill", before);
        return;
    }
    // The snapshot is taken before the first point is painted. Start and last are the same point,
    // so a click without a move still paints.
    editor.stroke = EditorState::Stroke{*ink, at, at, snapshot()};
    paintStroke(at, shift);
}

void Session::pointerMoved(PixelPoint at, bool shift) {
    if (m_state.editor.tool == Tool::Select) {
        selectMoved(at);
        return;
    }
    if (m_state.editor.stroke) paintStroke(at, shift);
}

void Session::pointerReleased(PixelPoint at, bool shift) {
    EditorState& editor = m_state.editor;
    if (editor.tool == Tool::Select) {
        // Takes in the release point while the drag is still known; the two resets then end it.
        selectMoved(at);
        editor.selectingFrom.reset();
        editor.dragOffset.reset();
        return;
    }
    if (!editor.stroke) return;
    paintStroke(at, shift);
    // Moved out first, because the reset destroys the stroke along with its snapshot.
    EditSnapshot before = std::move(editor.stroke->before);
    editor.stroke.reset();
    const char* name = editor.tool == Tool::Line ? "Line" : editor.tool == Tool::Rectangle ? "Rectangle" : "Pencil";
    recordStep(name, std::move(before));
}

// The pencil adds the line from the last point; the line and the rectangle
// are drawn anew over the picture the stroke began on.
void Session::paintStroke(PixelPoint at, bool shift) {
    EditorState::Stroke& stroke = *m_state.editor.stroke;
    // What changed: the pencil's new line, or the old and the new shape.
    PixelRect changed = PixelRect::spanning(stroke.last, at);
    // The old shape must be redrawn as well as the new one. For a line from (2, 2) whose end goes
    // from (10, 4) to (5, 9), the two spans cover x 5 to 10, y 4 to 9 and x 2 to 5, y 2 to 9;
    // together x 2 to 10, y 2 to 9 holds both lines.
    if (m_state.editor.tool != Tool::Pencil) {
        const PixelRect shapes = PixelRect::spanning(stroke.start, at);
        // The far edges are worked out before x and y move, as they need the old corner.
        const int right = std::max(changed.x + changed.width, shapes.x + shapes.width);
        const int bottom = std::max(changed.y + changed.height, shapes.y + shapes.height);
        changed.x = std::min(changed.x, shapes.x);
        changed.y = std::min(changed.y, shapes.y);
        changed.width = right - changed.x;
        changed.height = bottom - changed.y;
    }
    Frame frame;
    if (m_state.editor.tool == Tool::Pencil) {
        frame = editedFrame();
        PaintPixels(frame, LinePixels(stroke.last, at), stroke.ink);
    } else {
        frame = frameOf(stroke.before);
        PaintPixels(
            frame,
            m_state.editor.tool == Tool::Line ? LinePixels(stroke.start, at) : RectanglePixels(stroke.start, at, shift),
            stroke.ink);
    }
    // Set only now: the changed area and the pencil's line both start from the previous point.
    stroke.last = at;
    showEditedFrame(std::move(frame), QRect(changed.x, changed.y, changed.width, changed.height));
}

// The shared course of the commands that may change a frame's size. `edit` works on a copy and
// returns a reason to refuse or nothing; frameRefusal() is asked only once it has succeeded. A
// refusal leaves the picture, the selection and the history as they were.
void Session::editFrame(const QString& doing, const std::string& step, bool keepSelection,
                        const std::function<std::optional<std::string>(Frame&)>& edit) {
    const EditSnapshot before = snapshot();
    Frame frame = editedFrame();
    std::optional<QString> refusal;
    if (const std::optional<std::string> reason = edit(frame))
        refusal = QString::fromStdString(*reason);
    else
        refusal = frameRefusal(frame);
    if (refusal) {
        showFailureStatus(QStringLiteral("Cannot %1: %2").arg(doing, *refusal));
        return;
    }
    // After a change to the whole frame the old rectangle need not fit the new pixels;
    // applyOperation() keeps it only when it worked on that area alone.
    if (!keepSelection) m_state.editor.selection.reset();
    showEditedFrame(std::move(frame));
    recordStep(step, before);
}

void Session::applyOperation(Operation operation) {
    if (!canEdit()) return;
    placeSelection();
    std::optional<PixelRect> area = m_state.editor.selection;
    if (area && *area == WholeOf(editedFrame())) area.reset();  // the whole frame turns, whatever its shape
    editFrame(QString::fromUtf8(OperationCaption(operation)).toLower(), OperationCaption(operation), area.has_value(),
              [&](Frame& frame) { return ApplyOperation(frame, operation, area); });
}

void Session::resizeCanvas(PictureSize size, ResizeAnchor anchor) {
    if (!canEdit()) return;
    placeSelection();
    editFrame(QStringLiteral("resize the canvas"), "Resize canvas", false,
              [&](Frame& frame) { return ResizeFrame(frame, size, anchor); });
}

void Session::cropToSelection() {
    if (!canEdit()) return;
    placeSelection();
    if (!m_state.editor.selection) {
        showFailureStatus(QStringLiteral("Cannot crop: nothing is selected"));
        return;
    }
    const PixelRect area = *m_state.editor.selection;
    // Cropping a 16x16 cell of a sheet to 8x8 ends in "Cannot crop: a frame of the sheet keeps its
    // size (16x16)".
    editFrame(QStringLiteral("crop"), "Crop", false, [&](Frame& frame) { return CropFrame(frame, area); });
}

void Session::clearBitmap() {
    if (!canEdit()) return;
    placeSelection();
    const EditSnapshot before = snapshot();
    Frame frame = editedFrame();
    // Clearing paints the unlit ink, which is a set bit in some output settings, over the
    // selection or, without one, the whole frame.
    PaintPixels(frame, AreaPixels(m_state.editor.selection.value_or(WholeOf(frame))), unlitInk());
    showEditedFrame(std::move(frame));
    recordStep("Clear", before);
}

void Session::newBitmap(PictureSize size) {
    if (size.width < 1 || size.height < 1 || size.width > kLargestBitmapSide || size.height > kLargestBitmapSide) {
        showFailureStatus(QStringLiteral("Cannot make a new bitmap: a side must be 1 to %1 pixels, not %2x%3")
                              .arg(kLargestBitmapSide)
                              .arg(size.width)
                              .arg(size.height));
        return;
    }
    placeSelection();
    const EditSnapshot before = snapshot();
    Frame frame(Bitmap(size.width, size.height));
    PaintPixels(frame, AreaPixels(WholeOf(frame)), unlitInk());
    replaceFileList(kPlaceholderEntry);
    m_state.imageSlots = {
        PictureEntry::of({std::move(frame)}, GridFor(m_view.options().output.frames, kPlaceholderEntry))};
    m_state.appliedSteps.clear();
    m_state.currentFrame = 0;
    m_state.editor.selection.reset();
    drawCanvas();
    recordStep("New bitmap", before);
    // Has to follow recordStep(), which gives the new state its number; marked earlier, the blank
    // bitmap would count as modified.
    m_state.editor.history.markSaved();
}

void Session::undo() {
    if (m_view.codeHasFocus()) {
        m_view.undoCode();
        return;
    }
    // Placing a floating piece makes its step first, so that the snapshot below includes it.
    placeSelection();
    // A stroke under way still paints from its own snapshot, so the history waits for its release.
    if (m_state.editor.stroke) return;
    if (std::optional<EditSnapshot> state = m_state.editor.history.undo(snapshot())) restore(std::move(*state));
}

void Session::redo() {
    if (m_view.codeHasFocus()) {
        m_view.redoCode();
        return;
    }
    // If placing records a step, record() empties the redo list and nothing is redone.
    placeSelection();
    if (m_state.editor.stroke) return;
    if (std::optional<EditSnapshot> state = m_state.editor.history.redo(snapshot())) restore(std::move(*state));
}

}  // namespace dw
