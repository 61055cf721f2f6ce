/*
 * Feeds picture frames to FxImageBytesOf pixel by pixel, and tells whether they need a mask.
 */
#include "codec/FxImage.h"

#include <algorithm>

#include "codec/Sheet.h"

namespace dw {

bool FxNeedsMask(const std::vector<Frame>& frames) {
    return std::any_of(frames.begin(), frames.end(), HasTransparency);
}

Bytes FxImageBytes(const std::vector<Frame>& frames, bool masked) {
    // front() below needs at least one frame.
    if (frames.empty()) return {};
    const Bitmap& first = frames.front().image;
    return FxImageBytesOf(first.width(), first.height(), static_cast<int>(frames.size()), masked,
                          [&frames](int f, int x, int y) {
                              // A frame without a mask is opaque everywhere, so masked and
                              // unmasked frames can share one image.
                              const Frame& frame = frames[static_cast<std::size_t>(f)];
                              // A set pixel is a dark one.
                              return FxPixel{!frame.image.pixel(x, y), !frame.mask || frame.mask->pixel(x, y)};
                          });
}

}  // namespace dw
