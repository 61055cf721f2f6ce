/*
 * Holds the window's commands as one constant table and answers questions about it. A row ties a
 * name, menu, caption and keys to plain functions that take the Session: one runs the command, and
 * optional ones say whether it applies, whether it is on and what follows the caption. The
 * predicates take a const Session and are asked anew at each call, so the table keeps no state of
 * its own. The functions after the table read the rows back by order or by name and turn their key
 * and caption text into Qt types, and the shortcuts text is built from the same rows.
 */
#include "app/ActionTable.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstring>

#include "session/Prompts.h"
#include "session/Session.h"

namespace dw {

namespace {

// The canvas menu's two commands, from the menu bar.
void SaveBitmap(Session& s) { s.exportBitmap(ids::MenuSaveBitmap); }
// Goes through the same exportBitmap as SaveBitmap; the id passed is the whole difference between
// saving and copying.
void CopyBitmap(Session& s) { s.exportBitmap(ids::MenuCopyToClipboard); }
// The three predicates below fit the applies field of a row, so several rows share one rule
// instead of repeating a lambda.
bool OneBitmap(const Session& s) { return s.showsOneBitmap(); }
bool Editable(const Session& s) { return s.canEdit(); }
// A selection alone is not enough: copySelection and crop also need the session to be editable.
bool Selected(const Session& s) { return s.canEdit() && s.hasSelection(); }
// The flips, turns, shifts and the inversion all pass through here, each row naming its Operation.
// Resizing, cropping and clearing call session methods of their own.
void Apply(Session& s, Operation operation) { s.applyOperation(operation); }
// A row holds a bare function pointer, which cannot carry a captured value. Making the tool a
// template argument gives each tool its own function with the signature that run needs.
template <Tool tool>
void Choose(Session& s) {
    s.chooseTool(tool);
}
// The counterpart of Choose for the isOn field. The tool rows all compare against the one
// s.tool(), so at most one of them is on at a time; the transparentInk row reads a separate
// setting and can be on beside any of them.
template <Tool tool>
bool Chosen(const Session& s) {
    return s.tool() == tool;
}

}  // namespace

// Stands between two unnamed namespaces because the header declares it and other files may call
// it; inside either one it would be a different, private function.
std::int64_t ClockMs() {
    // The steady clock never runs backwards when the system time is changed. Its starting point is
    // arbitrary, so only the difference between two readings means anything: 5250 after 5000 is a
    // quarter of a second.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

// Fields are filled by position, so a row that needs a late field must spell out the ones before
// it. In "save", the values after the run function are OneBitmap for applies, nullptr for isOn and
// true for separatorBefore. Fields left off take the defaults of ActionRow. The lambdas must
// capture nothing, or they would not convert to function pointers. Names must be unique, since a
// lookup stops at the first match, and row order is the order in which callers see the commands.
constexpr ActionRow kRows[] = {
    // "Open Recent" follows, its items the session's recent files.
    {"open", MenuOf::File, "&Open picture...", "Ctrl+O", [](Session& s) { s.loadButton(); }},
    {"pastePicture", MenuOf::File, "Paste p&icture", "", [](Session& s) { s.pastePicture(); }},
    {"newBitmap", MenuOf::File, "&New bitmap...", "Ctrl+N", [](Session& s) { s.newBitmapCommand(); }},
    {"save", MenuOf::File, "&Save", "Ctrl+S", [](Session& s) { s.save(); }, OneBitmap, nullptr, true},
    {"saveBitmap", MenuOf::File, "Save &bitmap...", "", SaveBitmap, OneBitmap},
    {"savePicture", MenuOf::File, "Save &picture...", "Ctrl+Shift+S", [](Session& s) { s.savePicture(); }, Editable},
    {"saveHeader", MenuOf::File, "Save .&h...", "", [](Session& s) { s.saveHeader(); }},
    {"saveXbm", MenuOf::File, "Save .&xbm...", "", [](Session& s) { s.saveXbm(); }, OneBitmap},
    {"exportFx", MenuOf::File, "Export &FX data...", "", [](Session& s) { s.exportFxData(); },
     [](const Session& s) { return s.hasPictures(); }},
    {"quit", MenuOf::File, "&Quit", "Ctrl+Q", [](Session& s) { s.quit(); }, nullptr, nullptr, true},

    {"undo", MenuOf::Edit, "&Undo", "Ctrl+Z", [](Session& s) { s.undo(); }, nullptr, nullptr, false,
     [](const Session& s) { return s.undoName(); }},
    {"redo", MenuOf::Edit, "&Redo", "Ctrl+Shift+Z; Ctrl+Y", [](Session& s) { s.redo(); }, nullptr, nullptr, false,
     [](const Session& s) { return s.redoName(); }},
    // Ctrl+V outside the text fields is the window's own (a picture wins over text).
    {"paste", MenuOf::Edit, "&Paste from clipboard", "Ctrl+V", [](Session& s) { s.pasteFromClipboard(); }, nullptr,
     nullptr, true},
    {"copyCode", MenuOf::Edit, "&Copy code", "", [](Session& s) { s.copyCode(); }},
    {"copyBitmap", MenuOf::Edit, "Copy bi&tmap", "Ctrl+Shift+C", CopyBitmap, OneBitmap},
    {"copySelection", MenuOf::Edit, "Copy s&election", "Ctrl+C", [](Session& s) { s.copySelection(); }, Selected},
    {"selectAllCode", MenuOf::Edit, "Select &all code", "Ctrl+A", [](Session& s) { s.selectAllCode(); }},
    {"parse", MenuOf::Edit, "Bitmap <-- C&ode", "", [](Session& s) { s.parseCode(); }},
    {"guessLayout", MenuOf::Edit, "W&hich layout is this?", "", [](Session& s) { s.guessLayout(); }},
    {"savePrefs", MenuOf::Edit, "&Save preferences", "", [](Session& s) { s.savePreferences(); }, nullptr, nullptr,
     true},
    {"loadPrefs", MenuOf::Edit, "&Load preferences", "", [](Session& s) { s.loadPreferencesButton(); }},

    {"zoomIn", MenuOf::View, "Zoom &in", "Ctrl++; Ctrl+=", [](Session& s) { s.zoomBy(1); }},
    {"zoomOut", MenuOf::View, "Zoom &out", "Ctrl+-", [](Session& s) { s.zoomBy(-1); }},
    {"zoom1", MenuOf::View, "Zoom x&1", "Ctrl+1", [](Session& s) { s.zoomMoved(1); }, nullptr, nullptr, true},
    {"zoom2", MenuOf::View, "Zoom x&2", "Ctrl+2", [](Session& s) { s.zoomMoved(2); }},
    {"zoom3", MenuOf::View, "Zoom x&3", "Ctrl+3", [](Session& s) { s.zoomMoved(3); }},
    {"zoom4", MenuOf::View, "Zoom x&4", "Ctrl+4", [](Session& s) { s.zoomMoved(4); }},
    {"zoom5", MenuOf::View, "Zoom x&5", "Ctrl+5", [](Session& s) { s.zoomMoved(5); }},
    {"zoom6", MenuOf::View, "Zoom x&6", "Ctrl+6", [](Session& s) { s.zoomMoved(6); }},
    {"zoom7", MenuOf::View, "Zoom x&7", "Ctrl+7", [](Session& s) { s.zoomMoved(7); }},
    {"zoom8", MenuOf::View, "Zoom x&8", "Ctrl+8", [](Session& s) { s.zoomMoved(8); }},
    // "Grid" and "Show transparency" go after the outlines, with the editor.
    {"screenOutlines", MenuOf::View, "&Screen outlines", "Ctrl+L", [](Session& s) { s.toggleScreenOutlines(); },
     [](const Session& s) { return s.screenOutlinesApply(); },
     [](const Session& s) { return s.state().showFrames != 0; }, true},

    {"frameStrip", MenuOf::View, "&Frames", "Ctrl+Shift+F", [](Session& s) { s.toggleFrameStrip(); }, nullptr,
     [](const Session& s) { return s.state().frameStripShown; }, true},
    {"onionSkin", MenuOf::View, "Onion s&kin", "", [](Session& s) { s.toggleOnionSkin(); }, nullptr,
     [](const Session& s) { return s.state().onionSkin; }},
    {"previousFrame", MenuOf::View, "Pre&vious frame", "PgUp", [](Session& s) { s.stepFrame(-1); }, OneBitmap},
    {"nextFrame", MenuOf::View, "&Next frame", "PgDown", [](Session& s) { s.stepFrame(1); }, OneBitmap},
    {"addFrame", MenuOf::View, "&Add frame", "", [](Session& s) { s.addFrame(); }, OneBitmap},
    {"duplicateFrame", MenuOf::View, "&Duplicate frame", "", [](Session& s) { s.duplicateFrame(); }, OneBitmap},
    {"deleteFrame", MenuOf::View, "D&elete frame", "", [](Session& s) { s.deleteFrame(); }, OneBitmap},
    {"moveFrameLeft", MenuOf::View, "Move frame &left", "Ctrl+Shift+Left", [](Session& s) { s.moveFrame(-1); },
     OneBitmap},
    {"moveFrameRight", MenuOf::View, "Move frame ri&ght", "Ctrl+Shift+Right", [](Session& s) { s.moveFrame(1); },
     OneBitmap},
    {"play", MenuOf::View, "&Play", "Space", [](Session& s) { s.togglePlay(ClockMs()); }, OneBitmap,
     [](const Session& s) { return s.state().player.playing(); }},

    {"grid", MenuOf::View, "&Grid", "Ctrl+G", [](Session& s) { s.toggleGrid(); }, nullptr,
     [](const Session& s) { return s.gridShown(); }},

    {"flipHorizontally", MenuOf::Image, "Flip &horizontally", "",
     [](Session& s) { Apply(s, Operation::FlipHorizontally); }, Editable},
    {"flipVertically", MenuOf::Image, "Flip &vertically", "", [](Session& s) { Apply(s, Operation::FlipVertically); },
     Editable},
    {"rotate90", MenuOf::Image, "&Rotate 90\u00b0", "Ctrl+R", [](Session& s) { Apply(s, Operation::Turn90); }, Editable,
     nullptr, true},
    {"rotate180", MenuOf::Image, "Rotate &180\u00b0", "", [](Session& s) { Apply(s, Operation::Turn180); }, Editable},
    {"rotate270", MenuOf::Image, "Rotate &270\u00b0", "Ctrl+Shift+R", [](Session& s) { Apply(s, Operation::Turn270); },
     Editable},
    {"invert", MenuOf::Image, "&Invert", "Ctrl+I", [](Session& s) { Apply(s, Operation::Invert); }, Editable, nullptr,
     true},
    {"shiftLeft", MenuOf::Image, "Shift &left", "Ctrl+Left", [](Session& s) { Apply(s, Operation::ShiftLeft); },
     Editable},
    {"shiftRight", MenuOf::Image, "Shift r&ight", "Ctrl+Right", [](Session& s) { Apply(s, Operation::ShiftRight); },
     Editable},
    {"shiftUp", MenuOf::Image, "Shift &up", "Ctrl+Up", [](Session& s) { Apply(s, Operation::ShiftUp); }, Editable},
    {"shiftDown", MenuOf::Image, "Shift &down", "Ctrl+Down", [](Session& s) { Apply(s, Operation::ShiftDown); },
     Editable},
    {"resizeCanvas", MenuOf::Image, "Resize &canvas...", "", [](Session& s) { s.resizeCanvasCommand(); }, Editable,
     nullptr, true},
    {"crop", MenuOf::Image, "Cr&op to selection", "Ctrl+Shift+X", [](Session& s) { s.cropToSelection(); }, Selected},
    {"clear", MenuOf::Image, "Cl&ear", "", [](Session& s) { s.clearBitmap(); }, Editable},

    {"pencil", MenuOf::Tools, "&Pencil", "B", Choose<Tool::Pencil>, nullptr, Chosen<Tool::Pencil>, false, nullptr,
     true},
    {"line", MenuOf::Tools, "&Line", "L", Choose<Tool::Line>, nullptr, Chosen<Tool::Line>, false, nullptr, true},
    {"rectangle", MenuOf::Tools, "&Rectangle (Shift: filled)", "U", Choose<Tool::Rectangle>, nullptr,
     Chosen<Tool::Rectangle>, false, nullptr, true},
    {"fill", MenuOf::Tools, "&Fill", "G", Choose<Tool::Fill>, nullptr, Chosen<Tool::Fill>, false, nullptr, true},
    {"select", MenuOf::Tools, "&Select", "M", Choose<Tool::Select>, nullptr, Chosen<Tool::Select>, false, nullptr,
     true},
    {"transparentInk", MenuOf::Tools, "&Transparent", "T", [](Session& s) { s.setTransparentInk(!s.transparentInk()); },
     nullptr, [](const Session& s) { return s.transparentInk(); }, true, nullptr, true},

    {"keyboardShortcuts", MenuOf::Help, "&Keyboard shortcuts", "F1", [](Session& s) { s.keyboardShortcuts(); }},
    {"about", MenuOf::Help, "&About Dotwright", "", [](Session& s) { s.about(); }},
};

}  // namespace

// The span views static storage, so it and pointers to its rows stay valid for the whole run of
// the program.
std::span<const ActionRow> ActionRows() { return kRows; }

// The name must be a valid C string that matches in case as well: "zoomIn" finds a row, "zoomin"
// gives null.
const ActionRow* FindActionRow(const char* name) {
    // strcmp compares the text; comparing the pointers would fail for equal names stored at
    // different addresses. The scan is linear over a short table.
    for (const ActionRow& row : kRows)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

// The portable format keeps the table independent of language and platform. "Ctrl+Shift+Z; Ctrl+Y"
// yields two sequences in that order, so the preferred key must be written first. The text is read
// as Latin-1, which is enough for key names in plain ASCII.
QList<QKeySequence> ActionKeys(const ActionRow& row) {
    return QKeySequence::listFromString(QLatin1String(row.keys), QKeySequence::PortableText);
}

// Read as UTF-8 because the rotate captions hold a degree sign. Every '&' goes, so "Paste
// p&icture" becomes "Paste picture"; a caption could not show a real ampersand this way.
QString PlainCaption(const ActionRow& row) { return QString::fromUtf8(row.caption).remove(u'&'); }

// Each menu is a case and there is no default, which lets a compiler warn when a new MenuOf value
// is left out here.
QString MenuCaption(MenuOf menu) {
    switch (menu) {
        case MenuOf::File:
            return QStringLiteral("&File");
        case MenuOf::Edit:
            return QStringLiteral("&Edit");
        case MenuOf::View:
            return QStringLiteral("&View");
        case MenuOf::Help:
            return QStringLiteral("&Help");
        case MenuOf::Image:
            return QStringLiteral("Ima&ge");
        case MenuOf::Tools:
            return QStringLiteral("Tools");  // t, o, l and s are taken
    }
    // Reached only by a value that is none of the enumerators; the result is then a null string.
    return {};
}

// Walks the rows in table order, so the text follows the menus as the table groups them, then adds
// the keys that belong to no row.
QString KeyboardShortcutsText() {
    QStringList lines;
    for (const ActionRow& row : kRows) {
        QStringList keys;
        // Parsed from portable text but written as native text, so the user sees the key names of
        // their own platform.
        for (const QKeySequence& key : ActionKeys(row)) keys << key.toString(QKeySequence::NativeText);
        // Both texts go into one arg call, which fills the places in a single pass, so a percent
        // sign in a caption or key could not be taken for a place. The "redo" row reads "Redo:
        // Ctrl+Shift+Z, Ctrl+Y" where the native names match the portable ones.
        if (!keys.isEmpty()) lines << QStringLiteral("%1: %2").arg(PlainCaption(row), keys.join(QStringLiteral(", ")));
    }
    // These lines are fixed text with nothing behind them in the table, so a change to such a key
    // must be repeated here by hand.
    lines << QStringLiteral("Canvas menu: Menu, Shift+F10") << QStringLiteral("Zoom about the pointer: Ctrl+wheel")
          << QStringLiteral("Scroll sideways: Shift+wheel") << QStringLiteral("A tab in the code: Ctrl+Tab")
          << QStringLiteral("Apply the definition: Enter");
    // Joining puts breaks only between lines, so the text does not end with an empty one.
    return lines.join(u'\n');
}

}  // namespace dw
