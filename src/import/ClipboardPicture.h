#pragma once
// The clipboard's picture, told as the decoder tells a file's.
#include <optional>

#include "picture/PictureDecoder.h"

class QMimeData;

namespace dw {

// nullopt when the clipboard holds no picture. Qt's own conversion first
// (whatever the platform offers); when that gives nothing, the bytes of a
// picture format go through the decoder, so a picture Qt refuses without a
// word (past its allocation limit, a damaged one) comes with its reason.
// A picture past the decoder's bound is too large with its size, its
// pixels never copied.
std::optional<DecodeResult> ClipboardPicture(const QMimeData* data);

}  // namespace dw
