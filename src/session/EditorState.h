#pragma once
// The editor's part of the application state: the tool, the stroke under way, the selection and the history.
#include <optional>
#include <string>

#include "edit/FrameOperations.h"
#include "session/EditHistory.h"

namespace dw {

enum class Tool { Pencil, Line, Rectangle, Fill, Select };
// The mouse buttons the canvas passes on.
enum class PointerButton { Left, Right, Middle };

struct EditorState {
    Tool tool = Tool::Pencil;
    // The tool strip's toggle: the left button paints transparent pixels.
    bool transparentInk = false;
    // View > Grid: lines between the pixels at zoom x4 and above.
    bool pixelGrid = false;
    // A stroke: from the press to the release, one step.
    struct Stroke {
        Ink ink = Ink::Set;
        PixelPoint start;
        PixelPoint last;
        EditSnapshot before;  // the step's state before, and the line's or rectangle's base
    };
    std::optional<Stroke> stroke;

    // The selected rectangle, in bitmap pixels.
    std::optional<PixelRect> selection;
    // Where a selection drag began: the corner the rectangle is drawn from.
    std::optional<PixelPoint> selectingFrom;
    // A selection lifted off the picture (moved, or pasted) until it is
    // placed: the frame without it, and the step it will make.
    struct Floating {
        FloatingSelection piece;
        Frame base;
        EditSnapshot before;
        std::string stepName;
    };
    std::optional<Floating> floating;
    // Where the pointer took the floating piece, from its top-left corner.
    std::optional<PixelPoint> dragOffset;

    EditHistory history;
    // The FileList as the last step left it: the name of the pictures a
    // step starts from, while a command in progress already names the next.
    std::string shownFileList;
};

}  // namespace dw
