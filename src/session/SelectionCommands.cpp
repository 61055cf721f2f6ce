// The selection: a rectangle drawn with the Select tool, lifted off the
// picture and moved by dragging or the arrow keys, put down as one step.
#include "edit/Shapes.h"
#include "export/PictureFile.h"
#include "session/Session.h"

namespace dw {

// A press inside the selection starts a drag, anywhere else a new rectangle. The offset is the
// pointer's place inside the piece: a press at (12, 9) on one at (10, 5) stores (2, 4).
void Session::selectPressed(PixelPoint at) {
    EditorState& editor = m_state.editor;
    if (editor.floating && editor.floating->piece.rect().contains(at)) {
        editor.dragOffset = PixelPoint{at.x - editor.floating->piece.at.x, at.y - editor.floating->piece.at.y};
        return;
    }
    if (editor.selection && editor.selection->contains(at)) {
        editor.dragOffset = PixelPoint{at.x - editor.selection->x, at.y - editor.selection->y};
        return;
    }
    // Must come before the reset: placing records the pending move as a step and sets the
    // selection again.
    placeSelection();
    editor.selection.reset();
    editor.selectingFrom = at;
    drawCanvas();
}

void Session::selectMoved(PixelPoint at) {
    EditorState& editor = m_state.editor;
    if (editor.dragOffset) {
        // Relies on selectPressed setting dragOffset only over a floating piece or a selection, so
        // one of the two exists.
        const PixelRect rect = editor.floating ? editor.floating->piece.rect() : *editor.selection;
        // With the offset (2, 4), a piece at (10, 5) and the pointer now at (15, 9), dx is 3 and
        // dy 0.
        const int dx = at.x - editor.dragOffset->x - rect.x;
        const int dy = at.y - editor.dragOffset->y - rect.y;
        if (dx != 0 || dy != 0) moveSelection(dx, dy);
        return;
    }
    if (!editor.selectingFrom || !canEdit()) return;
    const Frame frame = editedFrame();
    const PixelRect rect =
        PixelRect::spanning(*editor.selectingFrom, at).intersected({0, 0, frame.image.width(), frame.image.height()});
    if (rect.isEmpty())
        editor.selection.reset();
    else
        editor.selection = rect;
    drawCanvas();
}

// Returns early once a piece floats, so only the first move of a drag takes the snapshot; the
// later moves share it and become a single step.
void Session::liftSelection() {
    EditorState& editor = m_state.editor;
    if (editor.floating || !editor.selection || !canEdit()) return;
    EditSnapshot before = snapshot();
    Frame base = editedFrame();
    FloatingSelection piece = LiftSelection(base, *editor.selection, unlitInk());
    editor.floating = EditorState::Floating{std::move(piece), std::move(base), std::move(before), "Move selection"};
}

// Starts from a copy of the base each time, so the pixels covered at the piece's former place come
// back. Needs a floating piece.
void Session::showFloating() {
    EditorState& editor = m_state.editor;
    Frame shown = editor.floating->base;
    PlaceSelection(shown, editor.floating->piece);
    editor.selection = editor.floating->piece.rect();
    showEditedFrame(std::move(shown));
}

void Session::moveSelection(int dx, int dy) {
    liftSelection();
    EditorState& editor = m_state.editor;
    // Still empty when nothing was selected or the bitmap cannot be edited.
    if (!editor.floating) return;
    editor.floating->piece.at.x += dx;
    editor.floating->piece.at.y += dy;
    showFloating();
}

// Paints no pixels: showFloating has already put the piece into the frame at each move. What
// remains is to end the floating state and record the step.
void Session::placeSelection() {
    EditorState& editor = m_state.editor;
    if (!editor.floating) return;
    EditorState::Floating floating = std::move(*editor.floating);
    editor.floating.reset();
    editor.dragOffset.reset();
    const Frame frame = editedFrame();
    // A piece 8 wide at x = -3 leaves a selection at x = 0, 5 wide; one wholly outside leaves
    // none.
    const PixelRect inside = floating.piece.rect().intersected({0, 0, frame.image.width(), frame.image.height()});
    if (inside.isEmpty())
        editor.selection.reset();
    else
        editor.selection = inside;
    drawCanvas();
    recordStep(std::move(floating.stepName), std::move(floating.before));
}

void Session::cancelSelection() {
    EditorState& editor = m_state.editor;
    editor.dragOffset.reset();
    editor.selectingFrom.reset();
    if (!editor.floating) {
        editor.selection.reset();
        drawCanvas();
        return;
    }
    // Moved out first, because the reset destroys the snapshot along with the piece.
    EditSnapshot before = std::move(editor.floating->before);
    editor.floating.reset();
    restore(std::move(before));
}

void Session::copySelection() {
    const EditorState& editor = m_state.editor;
    if (!canEdit() || !editor.selection) return;
    // A floating piece is copied whole, with the pixels moved past the frame's edge.
    const Frame piece =
        editor.floating ? editor.floating->piece.piece : CopySelection(editedFrame(), *editor.selection).piece;
    CopyPictureToClipboard({piece});
    showStatus(QStringLiteral("Selection copied to clipboard."));
}

void Session::deleteSelection() {
    EditorState& editor = m_state.editor;
    if (!canEdit()) return;
    if (editor.floating) {
        // The piece goes; what it was lifted from stays as it was left.
        EditorState::Floating floating = std::move(*editor.floating);
        editor.floating.reset();
        editor.dragOffset.reset();
        editor.selection.reset();
        showEditedFrame(std::move(floating.base));
        // The snapshot dates from before the lift, so one undo takes back both the move and the
        // deletion.
        recordStep("Delete selection", std::move(floating.before));
        return;
    }
    if (!editor.selection) return;
    // Taken before the frame changes; the selection itself stays in place afterwards.
    const EditSnapshot before = snapshot();
    Frame frame = editedFrame();
    PaintPixels(frame, AreaPixels(*editor.selection), unlitInk());
    showEditedFrame(std::move(frame));
    recordStep("Delete selection", before);
}

}  // namespace dw
