#pragma once
// Turning between the natural (Gamebuino) layout and the Arduboy layout, where
// the picture is turned a quarter turn clockwise and each turned row is
// right-aligned in its bytes.
#include "codec/Record.h"

namespace dw {

enum RotationDirection { kToNatural = 0, kToArduboy = 1 };

// A W x H record becomes H x W; missing data bytes count as white, so the
// result is always complete.
Record RotateRecord(const Record& record, int direction);

}  // namespace dw
