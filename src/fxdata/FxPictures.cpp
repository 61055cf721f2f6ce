#include "fxdata/FxPictures.h"

#include "codec/FxImage.h"

namespace dw {

void AddFxPicture(FxData& fx, const std::string& name, const PictureEntry& picture, MaskMode mask) {
    const std::vector<Frame>& frames = picture.frames();
    if (frames.empty()) return;
    const bool masked = mask == MaskMode::Auto ? FxNeedsMask(frames) : mask != MaskMode::None;
    const Bitmap& first = frames.front().image;
    fx.body += "// FX::drawBitmap(x, y, " + name + ", frame, " + FxDrawMode(masked) + ");\n";
    fx.body += FxLabelLine("", name, fx.data.size());
    fx.body += FxSizeConstants("", name, first.width(), first.height(), static_cast<int>(frames.size()),
                               FxSizeNames::Underscore, true);
    const Bytes image = FxImageBytes(frames, masked);
    fx.data.insert(fx.data.end(), image.begin(), image.end());
}

}  // namespace dw
