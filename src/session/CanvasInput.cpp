// The canvas's mouse and keys as the editor's commands, and the status line
// that says where the pointer is.
#include "bitmap/FileList.h"
#include "canvas/DrawCanvas.h"
#include "session/Prompts.h"
#include "session/Session.h"
#include "session/SessionView.h"

namespace dw {

// The pixel is counted from the current frame's corner and may lie outside that frame;
// canvasMoved() tests it against the image before showing it.
std::optional<CanvasPixel> Session::pixelUnder(QPoint surfacePixel) const {
    return CanvasPixelAt(canvasState(), surfacePixel);
}

void Session::canvasPressed(QPoint surfacePixel, PointerButton button, bool shift) {
    if (!canEdit()) return;
    std::optional<CanvasPixel> pixel = pixelUnder(surfacePixel);
    if (!pixel) return;
    // Another frame is chosen first, as sprite editors do: the tool acts there.
    if (pixel->frame && *pixel->frame != currentFrame() && !m_state.editor.stroke) {
        // Not done during a stroke, whose later points are painted into the current frame: that
        // frame has to stay the same until the release.
        chooseFrame(*pixel->frame);
        // Positions count from the current frame, so the one found before the choice no longer
        // fits.
        pixel = pixelUnder(surfacePixel);
        if (!pixel) return;
    }
    pointerPressed({pixel->x, pixel->y}, button, shift);
}

void Session::canvasMoved(QPoint surfacePixel, bool shift) {
    if (!canEdit()) return;
    const std::optional<CanvasPixel> pixel = pixelUnder(surfacePixel);
    if (!pixel) return;
    // A stroke stays on its frame: points past it are outside that frame.
    const PixelPoint at{pixel->x, pixel->y};
    pointerMoved(at, shift);
    // The status line says the pixel in the frame under the pointer, which a
    // press would choose; while a tool drags, in the frame it acts on.
    const EditorState& editor = m_state.editor;
    const bool dragging = editor.stroke || editor.selectingFrom || editor.dragOffset;
    std::optional<PixelPoint> hover;
    if (editedFrame().image.contains(at.x, at.y)) {
        hover = at;
    } else if (pixel->frame && !dragging) {
        // A copy of the canvas state with the other frame put in as current gives the position
        // counted from that frame, without choosing it.
        CanvasState under = canvasState();
        under.currentFrame = *pixel->frame;
        if (const std::optional<CanvasPixel> there = CanvasPixelAt(under, surfacePixel))
            hover = PixelPoint{there->x, there->y};
    }
    // A hover that has just ended needs one more update to take the old position off the line;
    // with none before and none now the line keeps its text.
    if (hover || m_hover) {
        m_hover = hover;
        showCanvasStatus();
    }
}

void Session::canvasReleased(QPoint surfacePixel, bool shift) {
    if (!canEdit()) return;
    if (const std::optional<CanvasPixel> pixel = pixelUnder(surfacePixel)) pointerReleased({pixel->x, pixel->y}, shift);
}

void Session::canvasLeft() {
    // With no position shown there is nothing to take off, and another message in the status line
    // stays.
    if (!m_hover) return;
    m_hover.reset();
    showCanvasStatus();
}

void Session::showCanvasStatus() {
    // Built from the kept text each time, so positions do not pile up: with the pointer at 3, 5
    // and a 16x8 selection it gains "   (3, 5)   selection 16x8".
    std::string text = m_canvasStatus;
    if (canEdit()) {
        if (m_hover) text += "   (" + std::to_string(m_hover->x) + ", " + std::to_string(m_hover->y) + ")";
        if (const std::optional<PixelRect>& s = m_state.editor.selection)
            text += "   selection " + std::to_string(s->width) + "x" + std::to_string(s->height);
    }
    showStatus(QString::fromStdString(text));
}

// Returns false for a key that has nothing to act on, so the caller can tell it was not used.
// Arrows, Escape and Delete need a marked or floating selection, Enter a floating one. Shift+Left
// moves by (-8, 0).
bool Session::canvasKey(int qtKey, bool shift) {
    if (!canEdit()) return false;
    EditorState& editor = m_state.editor;
    const bool selected = editor.selection || editor.floating;
    const int step = shift ? 8 : 1;
    switch (qtKey) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!selected) return false;
            moveSelection(qtKey == Qt::Key_Left    ? -step
                          : qtKey == Qt::Key_Right ? step
                                                   : 0,
                          qtKey == Qt::Key_Up     ? -step
                          : qtKey == Qt::Key_Down ? step
                                                  : 0);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!editor.floating) return false;
            placeSelection();
            return true;
        case Qt::Key_Escape:
            if (!selected) return false;
            cancelSelection();
            return true;
        case Qt::Key_Delete:
            if (!selected) return false;
            deleteSelection();
            return true;
        default:
            return false;
    }
}

void Session::newBitmapCommand() {
    // One branch is a new Bitmap, so the whole expression is a temporary, which this reference
    // keeps alive to the end of the function.
    const Bitmap& shown = canEdit() ? m_state.imageSlots.front().image() : Bitmap();
    const PictureSize start = shown.isEmpty() ? PictureSize{128, 64} : PictureSize{shown.width(), shown.height()};
    if (const std::optional<PictureSize> size = m_prompts.askBitmapSize(start)) newBitmap(*size);
}

void Session::resizeCanvasCommand() {
    if (!canEdit()) return;
    const Frame frame = editedFrame();
    if (const auto answer = m_prompts.askCanvasSize({frame.image.width(), frame.image.height()}))
        resizeCanvas(answer->first, answer->second);
}

void Session::toggleGrid() {
    // A setting of the view that the snapshots do not hold, so undo leaves it alone.
    m_state.editor.pixelGrid = !m_state.editor.pixelGrid;
    drawCanvas();
}

}  // namespace dw
