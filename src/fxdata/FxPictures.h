#pragma once
// The pictures of a batch as FX data: each one's image after the other, and
// the header lines a game draws them by.
#include <string>

#include "bitmap/PictureEntry.h"
#include "codec/Sheet.h"
#include "fxdata/FxDataFiles.h"

namespace dw {

// Adds the image of the entry's frames under `name` (a C identifier): its
// offset, size and frame count in the header, and the mode that draws it.
// With MaskMode::Auto it has a mask when a pixel is transparent; None
// never, any other always.
void AddFxPicture(FxData& fx, const std::string& name, const PictureEntry& picture, MaskMode mask);

// The FX data of the window's slots (`fileList` names them), named as their
// arrays are.
FxData FxDataOfSlots(const ImageSlots& slots, const std::string& fileList, const OutputSettings& output);

}  // namespace dw
