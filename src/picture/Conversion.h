#pragma once
// The one place a picture becomes a bitmap: the conversion dialog's OK, the
// batch, the clipboard paste and dotwright-cli all call Convert.
#include <cstdint>
#include <optional>
#include <vector>

#include "bitmap/Bitmap.h"
#include "bitmap/ConversionSettings.h"
#include "picture/Picture.h"

namespace dw {

struct ConversionRecord {
    // Empty when the picture gives none: no pixels, or a side above 255
    // once turned and scaled.
    Bitmap bitmap;
    // The prepared picture was pure black and white and was taken as it is:
    // the dialog need not ask for a threshold.
    bool alreadyMono = false;
    // Beside the bitmap, for the formats with masks: set where the picture
    // is opaque (alpha 128 or more), turned and scaled with it; none when
    // no pixel is transparent.
    std::optional<Bitmap> mask;
};

// True for 1 to 255 pixels a side: what a bitmap holds.
bool FitsBitmap(int width, int height);

// True when no pixel is transparent: drawn over any background, the picture
// shows exactly its own colours.
bool IsOpaque(const Picture& picture);

// True when the picture, composed over `background`, holds only pure black
// and pure white: a picture that needs no conversion.
bool IsBlackAndWhite(const Picture& picture, Background background);

// True when every pixel is pure black, pure white or wholly transparent:
// black and white over any background.
bool IsBlackAndWhiteWhereOpaque(const Picture& picture);

// The picture composed over the background, turned, flipped, cut to a
// fill's box and scaled: what the dialog's "original" box shows, opaque. Null for a picture with
// no pixels.
Picture PreparePicture(const Picture& picture, const ConversionSettings& settings);

// The bitmap of a prepared picture: as it is when it holds only pure black
// and pure white, else toned, then thresholded or dithered.
ConversionRecord TakePrepared(const Picture& prepared, const ConversionSettings& settings);

// TakePrepared(PreparePicture(picture, settings), settings), with the mask
// of the picture's transparency, shaped by the same steps.
ConversionRecord Convert(const Picture& picture, const ConversionSettings& settings);

// The most memory the conversion of a decoded picture holds at once, the
// pictures included: the later frames (converted one by one after it), and
// Convert's copies of a picture it scales down (any larger than a bitmap):
// one composed over the background unless it is known to be opaque (then
// one of its alpha for the mask), one more while either turns, and one more
// for the part a fill keeps.
std::uint64_t ConversionMemory(const Picture& picture, const std::vector<AnimationFrame>& laterFrames,
                               const ConversionSettings& settings);

// The composition alone, opaque: each pixel drawn over the background's
// colour as a painter draws it (the colour premultiplied by its alpha, then
// the background's share added, each rounded to the nearest level), so a
// transparent pixel shows the background.
Picture ComposeOverBackground(const Picture& picture, Background background);

}  // namespace dw
