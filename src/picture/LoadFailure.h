#pragma once
// The texts of a picture that gave no bitmap, with the reason, for the
// batch listing, dotwright-cli and the window's message.
#include <string>

#include "picture/PictureDecoder.h"

namespace dw {

// The failure text of a batch slot: "ko: cannot read (permission denied)"
// when the file could not be read, "ko: bad image (not a picture Dotwright
// reads)" when its content is no picture we read, "ko: too large (300000000
// bytes)" when it is too large to be read at all.
std::string NoPictureText(const DecodedPicture& decoded);

// `base` ("ko dim > 255" or the decoder's bound) and the size when known:
// "ko dim > 255 (300x200)".
std::string TooLargeText(const char* base, PixelSize size);

}  // namespace dw
