/*
 * Appends pictures to FX data, the image bytes and the header lines that describe them growing
 * together. The slot loop gives each filled slot a claimed array name and hands it to the function
 * that writes one picture.
 */
#include "fxdata/FxPictures.h"

#include "bitmap/FileList.h"
#include "codec/ArrayName.h"
#include "codec/FxImage.h"

namespace dw {

void AddFxPicture(FxData& fx, const std::string& name, const PictureEntry& picture, MaskMode mask) {
    const std::vector<Frame>& frames = picture.frames();
    if (frames.empty()) return;
    const bool masked = mask == MaskMode::Auto ? FxNeedsMask(frames) : mask != MaskMode::None;
    const Bitmap& first = frames.front().image;
    fx.body += "// FX::drawBitmap(x, y, " + name + ", frame, " + FxDrawMode(masked) + ");\n";
    // The label takes the data size before the image is appended: with 100 bytes already there,
    // this picture starts at offset 100.
    fx.body += FxLabelLine("", name, fx.data.size());
    fx.body += FxSizeConstants("", name, first.width(), first.height(), static_cast<int>(frames.size()),
                               FxSizeNames::Underscore, true);
    const Bytes image = FxImageBytes(frames, masked);
    fx.data.insert(fx.data.end(), image.begin(), image.end());
}

FxData FxDataOfSlots(const ImageSlots& slots, const std::string& fileList, const OutputSettings& output) {
    FxData fx;
    ArrayNames names;
    const std::size_t count = std::min(slots.size(), static_cast<std::size_t>(EntryCount(fileList)));
    for (std::size_t i = 0; i < count; ++i) {
        if (!slots[i].hasFrames()) continue;
        // Entries count from 1, slots from 0: slot 0 takes entry 1.
        const std::string entry = Entry(fileList, static_cast<int>(i) + 1);
        AddFxPicture(fx, names.claim(SheetArrayName(entry, output.frames)), slots[i], output.mask);
    }
    return fx;
}

}  // namespace dw
