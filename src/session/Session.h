#pragma once
// The application state and every command on it, apart from any window.
// The window (or a test) forwards its events to these commands; the session
// reads and sets the options through its view, draws the canvas, writes the
// code and the status text there, and asks everything modal through the
// prompts.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bitmap/ConversionSettings.h"
#include "edit/FrameOperations.h"
#include "files/Failure.h"
#include "picture/EntryFromPicture.h"
#include "session/AppState.h"

namespace dw {

class Prompts;
class SessionView;
struct CanvasPixel;
struct CanvasState;
struct CodeOptions;
struct OutputSettings;

class Session {
public:
    // `fileList`: the pictures named on the command line. `preferencesPath`:
    // the file the preference commands read and write.
    Session(SessionView& view, Prompts& prompts, QString preferencesPath, std::string fileList = {});

    AppState& state() { return m_state; }
    const AppState& state() const { return m_state; }
    const QString& preferencesPath() const { return m_preferencesPath; }

    // Loads the preferences, draws the canvas and posts the conversion of the
    // pictures named on the command line.
    void start();

    // The commands, as the window's actions and controls send them.
    // "Open picture...": one file loads as a single picture, several as a batch.
    void loadButton();
    // One of the pictures opened last (AppState::recentFiles), by its place.
    void openRecent(int index);
    void pasteFromClipboard();
    // The clipboard's picture alone, whatever text it holds too.
    void pastePicture();
    void parseCode();
    // "Which layout is this?": the best readings of the code box's array;
    // the one picked sets the format, the size fields and Invert and is read.
    void guessLayout();
    // The list of the code's arrays: arrays[index] of the code last read is
    // read, and read again by the next parse of the same text.
    void arrayPicked(int index);
    void savePreferences();
    // The "<- Load prefs" button: the preferences, then the format they select.
    void loadPreferencesButton();
    // Bin, Hex, "include size", "wrap lines" and the go button.
    void optionClicked();
    // A format confirmed in the combo.
    void formatChosen();
    // "Invert", the mask choice, "Compressed", "Constants", the frame size
    // and spacing: they change the canvas as well as the code.
    void outputOptionChanged();
    // The screen outlines (and the frames) on or off, outside a batch.
    void toggleScreenOutlines();
    // Whether the outlines command applies: not while a batch is listed.
    bool screenOutlinesApply() const;
    void zoomMoved(int position);
    // The zoom `steps` factors up or down, stopping at the control's ends.
    void zoomBy(int steps);
    // Whether one bitmap is shown, for the commands that export it.
    bool showsOneBitmap() const;
    // Some slot holds a picture.
    bool hasPictures() const;
    void keyboardShortcuts();
    void about();
    void quit();
    // Before the bitmap shown goes (another picture opened, the window
    // closed): with unsaved edits the user saves them as a picture,
    // discards them or cancels. Whether to go on.
    bool settleUnsavedEdits();
    // A drop of these local paths (as the system spells them), in order.
    void dropFiles(const std::vector<std::string>& paths);
    // "Save .xbm...": the (first) bitmap as an .xbm file, when one is shown.
    void saveXbm();
    // File > Export FX data...: the pictures as Arduboy FX data files in a folder.
    void exportFxData();
    // A right click on the canvas: its menu, when one bitmap is shown.
    void canvasMenu(QPoint globalPos);
    // One item of that menu, chosen from the keyboard: ids::MenuSaveBitmap
    // or ids::MenuCopyToClipboard; nothing while no single bitmap is shown.
    void exportBitmap(int choice);
    // The whole code selected, in the focused code box.
    void selectAllCode();
    // "Copy code": the code box text on the clipboard.
    void copyCode();
    // "Save .h...": the code box text as a header file.
    void saveHeader();

    // The frames of the entry shown (one bitmap): the current one chosen
    // (clamped to the frames there are; a floating selection is put down on
    // the frame it was lifted from first) or stepped to (Page Up, Page Down,
    // wrapping round), a blank one added after it, it duplicated, deleted
    // (never the last one) or moved `steps` places. Each edit is one step of
    // the history, and writes the frames as pictures of their own: the entry
    // is no longer cut.
    std::size_t currentFrame() const;
    // View > Frames: the strip of the frames under the canvas, on or off.
    void toggleFrameStrip();
    // View > Onion skin: the frame before the current one faint behind it.
    void toggleOnionSkin();
    void chooseFrame(std::size_t frame);
    void stepFrame(int steps);
    void addFrame();
    void duplicateFrame();
    void deleteFrame();
    void moveFrame(int steps);
    // Play and stop the preview: each frame for its delay (or the one rate),
    // looping, on the window's clock in milliseconds, which ticks it on.
    void togglePlay(std::int64_t nowMs);
    void playbackTick(std::int64_t nowMs);
    // The one rate, in frames a second, and whether the frames' own delays win.
    void setPlaybackRate(int framesPerSecond, bool ownDelays);
    // "Save picture...": the frames as a sheet PNG at 1:1, transparent pixels
    // with alpha 0, named by the frame size (so that it loads back as the
    // same frames), or an animated GIF for a name ending in .gif.
    void savePicture();
    // Ctrl+S: an edited picture that came from a PNG file back into it (the
    // first time for that file after asking), anything else as "Save bitmap...".
    void save();
    // The editor, on the current frame of the bitmap shown (a cell of a
    // sheet takes the changes into its place and keeps its size); points are
    // in that frame's pixels, and may lie outside it (a line is cut at its
    // edges). Each change is one step of the history, after which the code
    // is written again; a stroke is one step from the press to the release.
    void chooseTool(Tool tool);
    // The tool strip's toggle: the left button paints transparent pixels.
    void setTransparentInk(bool on);
    // Left paints the format's lit (or dark) pixels, the ones its code gives
    // as 1; right the others; middle transparent pixels where the format
    // writes masks. `shift` fills a rectangle.
    void pointerPressed(PixelPoint at, PointerButton button, bool shift = false);
    void pointerMoved(PixelPoint at, bool shift = false);
    void pointerReleased(PixelPoint at, bool shift = false);
    // On the selection, else the whole frame; a refusal is shown with its reason.
    void applyOperation(Operation operation);
    void resizeCanvas(PictureSize size, ResizeAnchor anchor);
    void cropToSelection();
    // The selection, else the whole frame, to the pixels the code gives as 0.
    void clearBitmap();
    // A new blank bitmap in place of the one shown.
    void newBitmap(PictureSize size);
    // The selection: moved (lifted on its first move), its pixels cleared,
    // put down, or its move or paste cancelled.
    void moveSelection(int dx, int dy);
    void deleteSelection();
    void placeSelection();
    void cancelSelection();
    // Edit > Copy selection: its pixels on the clipboard as a picture and a bitmap.
    void copySelection();
    // Edit > Undo and Redo: the code box's own while it has the focus, else
    // the steps of the bitmap shown.
    // The canvas's own events, in surface pixels: the pixel under the
    // pointer, then the commands above. A press on another frame (a cell of
    // the sheet, a picture beside) chooses it first, so that the tool acts
    // there; a press between a sheet's cells stays on the current frame.
    // A move also says the pixel in the status line: in the frame under the
    // pointer, or while a tool drags, in the frame it acts on.
    void canvasPressed(QPoint surfacePixel, PointerButton button, bool shift);
    void canvasMoved(QPoint surfacePixel, bool shift);
    void canvasReleased(QPoint surfacePixel, bool shift);
    void canvasLeft();
    // A key on the canvas: the arrows move the selection (8 pixels with
    // Shift), Enter places it, Escape cancels it, Delete clears it. Whether
    // the key was the editor's.
    bool canvasKey(int qtKey, bool shift);
    // File > New bitmap... and Image > Resize canvas...: the size asked first.
    void newBitmapCommand();
    void resizeCanvasCommand();
    void toggleGrid();
    bool gridShown() const { return m_state.editor.pixelGrid; }
    Tool tool() const { return m_state.editor.tool; }
    bool transparentInk() const { return m_state.editor.transparentInk; }
    bool hasSelection() const { return m_state.editor.selection.has_value(); }
    void undo();
    void redo();
    // The names of the steps they would undo and redo; empty for none.
    std::string undoName() const { return m_state.editor.history.undoName(); }
    std::string redoName() const { return m_state.editor.history.redoName(); }
    // A single bitmap is shown, which the tools can change.
    bool canEdit() const;
    // The bitmap differs from the picture last opened or saved.
    bool hasUnsavedEdits() const { return m_state.editor.history.isModified(); }

    // The steps the commands share.
    void drawCanvas();
    // Redraws only what shows these pixels of the current frame (a stroke
    // as the pointer moves); the whole canvas when they are null or the
    // surface was not drawn whole at its size.
    void drawCanvasPixels(QRect pixels);
    void generateCode();
    // Runs processFileList from the event loop, once the current handler has
    // returned.
    void postProcessFileList();
    void processFileList();
    void loadPicture(const std::string& path);
    void loadPreferences();
    // The format and sprite options as the controls hold them.
    OutputSettings outputSettings() const;

private:
    CodeOptions codeOptions() const;
    // The drop's work, once the unsaved edits are settled.
    void openFiles(const std::vector<std::string>& paths);
    // The history's side: the state a step changes, put back, or made a step.
    EditSnapshot snapshot() const;
    void restore(EditSnapshot state);
    // Records the step unless it changed nothing, then writes the code
    // (not after "Bitmap <-- Code": the box keeps the code as typed). A step
    // from no bitmap or a batch starts the history anew.
    void recordStep(std::string name, EditSnapshot before, bool writeCode = true);
    // A copy of the frame the tools change, and that frame replaced.
    Frame editedFrame() const;
    // `changed`: the pixels that may differ, redrawn alone; null: all.
    void showEditedFrame(Frame frame, QRect changed = {});
    // Runs `edit` on a copy of the frame being edited and keeps it as the
    // step `step`, unless the edit or the sheet refuses ("Cannot <doing>: <why>").
    void editFrame(const QString& doing, const std::string& step, bool keepSelection,
                   const std::function<std::optional<std::string>(Frame&)>& edit);
    // The frame as `state` held it (a stroke's base).
    Frame frameOf(const EditSnapshot& state) const;
    // What a button paints; nothing (said in the status line) for the middle
    // button of a format without masks.
    std::optional<Ink> inkOf(PointerButton button);
    // The pixels the code gives as 1, and the others.
    Ink litInk() const;
    Ink unlitInk() const;
    void paintStroke(PixelPoint at, bool shift);
    void selectPressed(PixelPoint at);
    void selectMoved(PixelPoint at);
    // Lifts the selection off the frame, when it is not floating yet.
    void liftSelection();
    void showFloating();
    // What the canvas shows, and where a surface pixel falls on it.
    CanvasState canvasState() const;
    std::optional<CanvasPixel> pixelUnder(QPoint surfacePixel) const;
    // The selection kept where it fits the current frame.
    void fitSelection();
    // Why the current frame cannot take `frame` (a cell of a sheet keeps its
    // size); nothing when it can.
    std::optional<QString> frameRefusal(const Frame& frame) const;
    // The canvas's status text with the pixel under the pointer and the
    // selection's size after it.
    void showCanvasStatus();
    // Puts a picture opened from a file first in the recent files, and keeps them.
    void rememberOpened(const std::string& path);
    // The file the recent files are kept in, beside the preferences.
    std::string recentFilesPath() const;
    // What a save dialog proposes: the single picture's folder and name with
    // `suffix`, else `fallback` (a name alone, in the dialog's folder).
    QString proposedSavePath(const char* suffix, const char* fallback) const;
    // The status line for a success, or a failure the next success clears.
    void showStatus(const QString& text);
    void showFailureStatus(const QString& text);
    // "Error: could not save NAME: reason", the name shortened.
    void showSaveFailure(const QString& path, const std::string& reason);
    // "Saved as NAME" when saved, else the failure.
    void showSaveOutcome(const QString& path, const Result<void>& saved);
    // The same for a picture saved, which then holds no unsaved edits.
    void takeSaveOutcome(const QString& path, const Result<void>& saved);
    // "Error: could not load NAME: reason", the name shortened.
    void showLoadFailure(const QString& path, const std::string& reason);
    void selectValue(const std::string& code, const TextSelection& selection);
    // Regenerates the code when the combo's format differs from the last
    // one written, and redraws the canvas when it shows the two differently
    // (the format change and the preferences button).
    void followFormatCombo();
    // Sets "include size" to the default of a format the user has just
    // chosen, when it differs from the last format's: the box keeps what the
    // user chose among formats alike.
    void showSizeDefaultOfChosenFormat();
    void replaceFileList(const std::string& entry);
    // Shows the conversion result as the only slot (after a file or a paste),
    // or the message of a picture too large.
    void takeSingleConversion(TakenPicture taken, QSize size, const char* stepName);
    // Cuts the entries anew when the frame fields changed since they were
    // cut, or at once (a step undone brings back entries cut by other fields).
    void followFrameFields();
    void cutByFrameFields();
    // One bitmap is shown and no stroke is under way: the current frame may
    // change, and the frames.
    bool framesChangeable() const;
    // The entry shown: its frames replaced, `current` the current frame, as
    // the step `name` from `before`.
    void replaceFrames(std::vector<Frame> frames, std::size_t current, const char* name, EditSnapshot before);
    // The entry of a decoded picture through the one way to an entry: a pure
    // black and white picture as it is, another with the last conversion
    // choices, taken at once when they make it pure black and white, or in a batch (not from the clipboard) with a
    // remembered threshold; otherwise the conversion dialog asks. `entry`:
    // the FileList entry the picture comes from, whose name may give the
    // frames.
    TakenPicture convertPicture(const DecodeResult& decoded, const std::string& entry, bool batch, bool fromClipboard);

    SessionView& m_view;
    Prompts& m_prompts;
    QString m_preferencesPath;
    AppState m_state;
    bool m_failureShown = false;  // the status line holds a failure
    bool m_recentFailureShown = false;
    std::string m_canvasStatus;         // what the canvas last said of the bitmap
    std::optional<PixelPoint> m_hover;  // the pixel under the pointer
    QSize m_drawnSize;                  // the canvas surface's size when it was last drawn
    std::string m_failedPath;           // the last file that gave no picture, for its message
    QObject m_queue;                    // the context of posted work: it goes with the session
};

}  // namespace dw
