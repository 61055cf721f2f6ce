#pragma once
// The mask of a picture's transparency, kept beside its bitmap for the
// formats that draw sprites with masks.
#include <optional>
#include <vector>

#include "bitmap/ConversionSettings.h"
#include "bitmap/PictureEntry.h"
#include "picture/Picture.h"

namespace dw {

// A bitmap of the converted bitmap's size where a pixel whose alpha is 128
// or more is set (opaque), turned, flipped and scaled as the conversion
// does the picture; none for a picture without a transparent pixel.
std::optional<Bitmap> TransparencyMask(const Picture& picture, const ConversionSettings& settings);

// A conversion result with its mask beside it (none when the mask is not of
// the result's size).
Frame FrameWithMask(Bitmap result, std::optional<Bitmap> mask);

// The later frames of an animation after the first picture, each converted
// with the first one's settings; a frame that gives a bitmap of another size
// ends the run.
void AppendFrames(std::vector<Frame>& pictures, const std::vector<Picture>& frames, const ConversionSettings& settings);

}  // namespace dw
