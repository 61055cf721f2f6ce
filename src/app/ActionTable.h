#pragma once
// The window's commands, one row each: the menu it stands in, its caption
// (with the Alt letter after '&'), its keys, the session command it runs and
// when it applies. The menu bar, the buttons that run the same command and
// the list of keyboard shortcuts are made from this table; a new window
// command is a row here and its Session command.
#include <QKeySequence>
#include <cstdint>
#include <span>
#include <string>

namespace dw {

class Session;

enum class MenuOf { File, Edit, View, Help, Image, Tools };
// The menus in the order the menu bar shows them.
inline constexpr MenuOf kMenuOrder[] = {MenuOf::File,  MenuOf::Edit,  MenuOf::View,
                                        MenuOf::Image, MenuOf::Tools, MenuOf::Help};

struct ActionRow {
    const char* name;  // the QAction's object name
    MenuOf menu;
    const char* caption;
    // Portable key text, several separated by "; " (the first is shown); empty: none.
    const char* keys;
    void (*run)(Session&);
    // Null: always applies.
    bool (*applies)(const Session&) = nullptr;
    // Non-null: a switch, and whether it is on.
    bool (*isOn)(const Session&) = nullptr;
    bool separatorBefore = false;
    // Non-null: what the caption is followed by now ("Undo" "Pencil").
    std::string (*captionTail)(const Session&) = nullptr;
    // In the tool strip as well.
    bool inToolStrip = false;
};

std::span<const ActionRow> ActionRows();
// The clock the play preview runs on, in milliseconds.
std::int64_t ClockMs();
// The row of that name; null when none.
const ActionRow* FindActionRow(const char* name);
// The row's keys as Qt reads them.
QList<QKeySequence> ActionKeys(const ActionRow& row);
// The caption without its '&' marks, as lists of commands show it.
QString PlainCaption(const ActionRow& row);
// The menu's caption, with its Alt letter.
QString MenuCaption(MenuOf menu);
// Every command with keys, and the window's keys that are no command, one a line.
QString KeyboardShortcutsText();

}  // namespace dw
