#pragma once
// An entry's frames as picture files other programs show: a sheet PNG (the
// frames left to right, `spacing` pixels between and around them, named
// `name_WxH[_S].png` so that it is cut back into the same frames) and an
// animated GIF (each frame's delay, looping, transparency kept). Black
// pixels black, white ones white, masked-out ones transparent. Plain C++:
// the PNG through EncodePngWithMask, the GIF over giflib.
#include <string>
#include <vector>

#include "bitmap/PictureEntry.h"
#include "files/Failure.h"

namespace dw {

// How long a frame of no known delay shows: one rate for all.
inline constexpr int kDefaultFramesPerSecond = 8;

// The file contents, or why there are none: a failure whose `what` is
// empty, for the caller names the file. The frames are of the first's size.
// A sheet wider than `widest` (the widest picture the decoder reads, so
// that the sheet loads back) is refused.
Result<std::string> EncodeSheetPng(const std::vector<Frame>& frames, int spacing, int widest);
Result<std::string> EncodeAnimatedGif(const std::vector<Frame>& frames);

// "hero_16x24.png" (or "hero_16x24_2.png" with spacing) for the frames of
// the picture file `picturePath` ("sprites/hero.png", "hero_16x24.png").
std::string SheetPngName(const std::string& picturePath, const std::vector<Frame>& frames, int spacing);
// "hero.gif", the size dropped from a sheet's name.
std::string AnimatedGifName(const std::string& picturePath);

}  // namespace dw
