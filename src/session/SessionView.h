#pragma once
// What the session needs from whatever shows it: the options it reads and
// sets, the code text, the canvas and the status line. The
// window implements it with its controls, tests with a recording.
#include <QRect>
#include <QString>
#include <cstddef>
#include <vector>

#include "canvas/DrawingSurface.h"
#include "options/Options.h"

namespace dw {

// One array of the code text, as the list beside "Bitmap <-- Code" shows it.
struct ArrayChoice {
    QString name;
    int values = 0;
    int line = 0;  // from 1
    bool operator==(const ArrayChoice&) const = default;
};

class SessionView {
public:
    virtual ~SessionView() = default;

    // The options the controls hold: the code, format, sprite, "Custom",
    // screen and header-less size fields. The conversion dialog's choices,
    // "Scale large pictures" and the zoom are the session's: options() gives
    // their defaults and showOptions() leaves them alone.
    virtual Options options() const = 0;
    // Sets the controls without running their commands.
    virtual void showOptions(const Options& options) = 0;
    // The zoom control's position (it stops at the ends of its range).
    virtual int zoomPosition() const = 0;
    // Moves the zoom control without running its command and labels the factor.
    virtual void showZoom(int factor) = 0;

    // The code box text with LF line breaks.
    virtual QString codeBoxText() const = 0;
    // Replaces the code box text (CR LF line breaks).
    virtual void showCode(const QString& crlfText) = 0;
    // Inserts at the cursor, as a paste does.
    virtual void insertCode(const QString& text) = 0;
    // Selects characters [from, to) of the code box text, scrolls to them and
    // gives the box the focus.
    virtual void selectCode(int from, int to) = 0;

    // The canvas to draw on; showCanvas puts it on the screen, at once when
    // `now` (the batch listing is the progress display).
    virtual DrawingSurface& canvas() = 0;
    virtual void showCanvas(bool now = false) = 0;
    // Puts only this area of the surface on the screen, redrawn alone.
    virtual void showCanvasArea(QRect area) = 0;

    virtual void showStatus(const QString& text) = 0;
    // The arrays of the code last read when it holds more than one, and the
    // one read (its index); an empty list when it holds one or none.
    virtual void showArrays(const std::vector<ArrayChoice>& arrays, int current) = 0;

    // The frame of the entry shown that the play preview shows now.
    virtual void showPlayedFrame(std::size_t frame) = 0;

    // The code box's own undo steps, which Edit > Undo and Redo take while
    // it has the focus.
    virtual bool codeHasFocus() const = 0;
    virtual void undoCode() = 0;
    virtual void redoCode() = 0;
    // Closes the window: the program ends.
    virtual void closeView() = 0;
};

}  // namespace dw
