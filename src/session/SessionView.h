#pragma once
// What the session needs from whatever shows it: the option values it
// reads and sets, the code text, the canvas and the status line. The
// window implements it with its controls, tests with a recording.
#include <QString>

#include "canvas/DrawingSurface.h"
#include "codec/Sheet.h"

namespace dw {

// The formats a view offers: the first ones of the table of layouts.
inline constexpr std::size_t kWindowFormatCount = 7;

// The screen outlines the canvas offers for the display formats.
struct ScreenOutline {
    int width;
    int height;
};
inline constexpr ScreenOutline kScreenOutlines[] = {{128, 64}, {128, 32}, {84, 48}};

// The output options as the controls hold them.
struct OptionValues {
    bool binary = false;
    bool hexadecimal = true;  // neither of the two after a hand-edited preferences file
    bool sizeHeader = true;
    bool wrapLines = true;
    QString definition;
    int formatIndex = 0;  // an OutputFormat's index, -1 no entry selected
    bool invert = false;
    MaskMode mask = MaskMode::Auto;
    bool compress = false;
    bool constants = false;
    FrameGrid frames;    // the frame size spin boxes and the spacing
    int parseWidth = 0;  // the "width / height" fields by "Bitmap <-- Code": 0 when empty
    int parseHeight = 0;
    LayoutSwitches custom{ByteAxis::Row, FirstPixel::HighBit, true};  // the switches of "Custom"
    int screen = 0;                                                   // an index of kScreenOutlines
    bool operator==(const OptionValues&) const = default;
};

class SessionView {
public:
    virtual ~SessionView() = default;

    virtual OptionValues optionValues() const = 0;
    // Sets the controls without running their commands.
    virtual void setOptionValues(const OptionValues& values) = 0;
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

    virtual void showStatus(const QString& text) = 0;
};

}  // namespace dw
