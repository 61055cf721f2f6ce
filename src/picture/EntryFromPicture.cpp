#include "picture/EntryFromPicture.h"

#include "picture/LoadFailure.h"

namespace dw {

PictureEntry EntryFromPicture(const DecodedPicture& decoded, const EntryChoices& choices,
                              const ConversionPrompt& prompt) {
    if (decoded.status == DecodedPicture::Status::NoPicture) return PictureEntry::failed(NoPictureFailure(decoded));
    ConversionSettings settings = choices.settings;
    if (choices.scaleLargePictures)
        settings = FitLargePicture(settings, decoded.size.width(), decoded.size.height(), choices.largeFit);
    const bool scaled = settings.scale != ScaleFit::None;
    // A picture refused as too large has no pixels.
    if ((!scaled && !FitsPictureLimit(decoded.size)) || decoded.picture.isNull())
        return PictureEntry::failed(TooLargeFailure(scaled ? kBeyondDecoderLimit : kTooLarge, decoded.size));

    ConversionRecord first = Convert(decoded.picture, settings);
    if (!first.alreadyMono && prompt) {
        std::optional<ChosenConversion> chosen = prompt(decoded.picture, settings);
        if (!chosen) return PictureEntry::failed({kCancelled, {}});
        settings = chosen->settings;
        first = std::move(chosen->record);
    }
    if (first.bitmap.isEmpty()) return PictureEntry::failed({kBadImage, "no pixels"});

    std::vector<Frame> pictures;
    pictures.emplace_back(std::move(first.bitmap), std::move(first.mask), decoded.delayMs);
    for (const AnimationFrame& later : decoded.laterFrames) {
        ConversionRecord frame = Convert(later.picture, settings);
        if (frame.bitmap.width() != pictures.front().image.width() ||
            frame.bitmap.height() != pictures.front().image.height())
            break;
        pictures.emplace_back(std::move(frame.bitmap), std::move(frame.mask), later.delayMs);
    }
    return PictureEntry::of(std::move(pictures), choices.grid);
}

}  // namespace dw
