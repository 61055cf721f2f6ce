#pragma once
// The application state the commands share. One instance, owned by the
// Session, touched only by the interface thread.
#include <string>
#include <vector>

#include "bitmap/ConversionSettings.h"
#include "bitmap/PictureEntry.h"
#include "options/Options.h"
#include "picture/PictureDecoder.h"
#include "session/EditorState.h"
#include "session/FramePlayer.h"

namespace dw {

// The picture being converted. The design's handle values 0 (none) and
// 65535 (the file dialog was cancelled) are the states None and
// DialogCancelled here.
struct CurrentPicture {
    enum class State { None, DialogCancelled, Held };
    State state = State::None;
    // Held: the picture (none when its header already told it is too large)
    // and an animation's later frames; None after a file that gave no
    // picture: why.
    DecodeResult decoded = Failure{};  // none read: no reason

    bool isNone() const { return state == State::None; }
    void release() { *this = {}; }
};

struct AppState {
    std::string fileList;  // paths (UTF-8 bytes as the system gives them), each followed by CR
    int zoomFactor = kDefaultZoom;
    int showFrames = 1;
    int outputFormat = 0;  // the format index the code was last written in (the slots are always natural)
    int batchThreshold = -1;
    // While the session sets the option controls their commands wait: a
    // view whose setters report back must not regenerate half-set options.
    // (The window's do not: its commands hang on user-only signals.)
    bool settingControls = false;
    CurrentPicture currentPicture;
    ImageSlots imageSlots;
    // The frame fields the entries were cut by: when the fields change the
    // entries are cut anew.
    FrameGrid framesCutBy;
    // The conversion dialog's last choices, which the next one opens with;
    // its trackbar starts at 128 (or the batch's remembered threshold).
    ConversionSettings conversion;
    bool scaleLargePictures = false;  // a picture above 255x255 gets the format's fit
    // What the conversion of the single picture shown did to it, said after
    // its size in the status line; empty for nothing, and after a batch or
    // code read back.
    std::string appliedSteps;
    // The PNG file Ctrl+S was allowed to replace with its edited picture.
    std::string savedBackTo;
    // The pictures opened last, most recent first (File > Open Recent).
    std::vector<std::string> recentFiles;
    // The frame of the entry shown (counted as the grid cuts it) that the
    // strip marks, the tools and the frame commands act on and the onion
    // skin shows; the one current frame. The play preview runs on by itself.
    std::size_t currentFrame = 0;
    FramePlayer player;
    // The strip of the frames under the canvas (where there are several),
    // and the frame before the current one drawn faint behind it.
    bool frameStripShown = true;
    bool onionSkin = false;
    // The array picked from the list of the code's arrays, and the code text
    // it was picked in: the next parse of that very text reads it again.
    std::string pickedArray;
    std::string pickedInCode;
    // The tools, the selection and the undo history of the bitmap shown.
    EditorState editor;
};

}  // namespace dw
