#pragma once
// The failure of a picture that gave no bitmap, with the reason, for the
// batch listing, dotwright-cli and the window's message.
#include "bitmap/PictureEntry.h"
#include "picture/PictureDecoder.h"

namespace dw {

// kCannotRead with the reason ("permission denied") when the file could not
// be read, kBadImage ("not a picture Dotwright reads") when its content is
// no picture we read; "ko: too large (300000000 bytes)" when it is too large
// to be read at all.
Failure NoPictureFailure(const DecodedPicture& decoded);

// `what` (kTooLarge or kBeyondDecoderLimit) and the size when known: "300x200".
Failure TooLargeFailure(const char* what, PixelSize size);

}  // namespace dw
