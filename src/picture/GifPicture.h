#pragma once
// GIF pictures through giflib, from the file's bytes in memory: every frame
// of an animation composed on the logical screen as the file says (its
// place, its colour table, its transparent index, interlacing, and the
// disposal of the frame before it: kept, cleared to transparent, or the
// screen restored to what it was before that frame), each with its delay.
// Plain C++.
#include <cstdint>
#include <span>

#include "picture/PictureDecoder.h"

namespace dw {

// More frames than any sprite sheet holds: a file of thousands is refused.
inline constexpr int kMaxGifFrames = 1000;

// The screen's size is checked against the bounds before anything else;
// then the blocks are walked, and a file whose frames together take more
// than maxPixels (each frame counted as the screen, or its own size when
// it claims more) or that holds more than kMaxGifFrames frames is refused as
// too large with the reason, before any pixel is decoded. A frame whose data does not
// decode is Damaged, naming the frame. A delay below 2 hundredths of a
// second, or none, reads as 100 ms, as browsers show it.
DecodeResult DecodeGifPicture(std::span<const char> file, int maxSide, std::int64_t maxPixels);

// The most the reader allocates for the file: the screen for each frame,
// for the composition and for the screen kept to restore; 0 when it is
// refused before any pixel.
std::uint64_t GifDecodingBytes(std::span<const char> file);

}  // namespace dw
