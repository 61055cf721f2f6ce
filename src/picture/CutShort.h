#pragma once
// Files cut short that a reader would take without a word: a GIF reader and Qt's
// XBM reader fill what is missing with the background, and ImageMagick
// builds a Photoshop picture from its layers when the merged picture after
// them is cut. The structure is walked here first. Each check is done
// when the file holds its whole picture, else the damaged picture's failure.
#include <cstdint>
#include <string>

#include "picture/PictureFormat.h"

namespace dw {

// The blocks, up to the trailer: the first picture must be whole. A file
// may end without its trailer after a whole block (some encoders never
// write one), never inside a block.
Result<void> CheckGifBlocks(ContentView bytes);

// What the same walk finds, or its refusal: the pictures whole in the file
// and the pixels decoding them takes (each picture's own or the screen's,
// whichever is larger), so that a GIF of too many frames, or frames that
// claim far more pixels than its screen, is refused before any is decoded.
// A picture whose LZW codes start wider than 8 bits is refused too, naming
// its code size.
struct GifBlocks {
    int frames = 0;
    std::int64_t pixels = 0;
};
Result<GifBlocks> WalkGifBlocks(ContentView bytes);

// The values of the bits array against the size the defines state.
Result<void> CheckXbmValues(ContentView bytes);

// The lengths of the sections and of the merged picture (raw or PackBits)
// against the file's size.
Result<void> CheckPsdSections(ContentView bytes);

}  // namespace dw
