/*
 * Names the numbers by which the main window's commands, controls and notifications are told
 * apart. They are inline constexpr ints, so any number of source files can include them and use
 * them as case labels or template arguments.
 */
#pragma once
// Command and control ids of the main window, for events and tests.

namespace dw::ids {

// The control ids from here to CodeBox are all different, and a new one must take an unused
// number. The order is not strict: ArrayList and GuessButton follow the other buttons by number.
inline constexpr int Canvas = 1000;
inline constexpr int ZoomLabel = 1001;
inline constexpr int StatusLabel = 1002;
inline constexpr int LoadButton = 1101;
inline constexpr int PasteButton = 1102;
inline constexpr int ParseButton = 1103;
inline constexpr int SavePrefsButton = 1104;
inline constexpr int LoadPrefsButton = 1105;
inline constexpr int CopyCodeButton = 1106;
inline constexpr int SaveHeaderButton = 1107;
inline constexpr int ArrayList = 1108;
inline constexpr int GuessButton = 1109;
inline constexpr int ZoomSlider = 1500;
inline constexpr int BinOption = 2101;
inline constexpr int HexOption = 2102;
inline constexpr int SizeCheck = 2103;
inline constexpr int WrapCheck = 2104;
inline constexpr int DefinitionBox = 2105;
inline constexpr int GoButton = 2106;
inline constexpr int FormatCombo = 2107;
inline constexpr int InvertCheck = 2108;
inline constexpr int FrameWidthSpin = 2109;
inline constexpr int FrameHeightSpin = 2110;
inline constexpr int SpacingSpin = 2111;
inline constexpr int MaskCombo = 2112;
inline constexpr int CompressCheck = 2113;
inline constexpr int ConstantsCheck = 2114;
inline constexpr int ParseWidthSpin = 2115;
inline constexpr int ParseHeightSpin = 2116;
inline constexpr int CustomBytesCombo = 2117;
inline constexpr int CustomBitCombo = 2118;
inline constexpr int CustomOneCombo = 2119;
inline constexpr int ScreenCombo = 2120;
inline constexpr int SaveXbmButton = 2121;
inline constexpr int CodeBox = 2201;
// The canvas menu's items are the prompts' (session/Prompts.h).

// Notification codes a command carries.
inline constexpr int NotifyClick = 0;
inline constexpr int NotifyAccelerator = 1;  // also a double click
// Notification codes are numbered apart from the ids and need only differ from one another.
inline constexpr int NotifySelectionConfirmed = 9;

}  // namespace dw::ids
