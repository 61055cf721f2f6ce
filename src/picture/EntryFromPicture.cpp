#include "picture/EntryFromPicture.h"

#include "picture/LoadFailure.h"

namespace dw {

namespace {

std::string SizeWords(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// "composed over white, turned 90°, flipped horizontally, scaled to fit
// 128x64 (300x200 is over 255x255), gamma 1.8, contrast +10": the steps
// `settings` take on the picture, in the order they are taken.
// The tone is named only when it acted: a prepared picture of pure black
// and white is taken as it is.
std::string AppliedSteps(const Picture& picture, const ConversionSettings& settings, bool largeFit, bool toned) {
    std::vector<std::string> steps;
    if (!IsOpaque(picture) && settings.background != Background::Face)
        steps.push_back(std::string("composed over ") + (settings.background == Background::White ? "white" : "black"));
    if (settings.rotation != 0) steps.push_back("turned " + std::to_string(settings.rotation) + "\u00B0");
    if (settings.flipHorizontal && settings.flipVertical)
        steps.emplace_back("flipped both ways");
    else if (settings.flipHorizontal)
        steps.emplace_back("flipped horizontally");
    else if (settings.flipVertical)
        steps.emplace_back("flipped vertically");
    if (const std::optional<PictureSize> box = ScaleTarget(settings)) {
        const char* how = settings.fit == FitMode::Fill      ? "scaled to fill "
                          : settings.fit == FitMode::Stretch ? "stretched to "
                                                             : "scaled to fit ";
        std::string scaled = how + SizeWords(box->width, box->height);
        if (largeFit)
            scaled += " (" + SizeWords(picture.width, picture.height) + " is over " +
                      SizeWords(kLargestBitmapSide, kLargestBitmapSide) + ")";
        steps.push_back(std::move(scaled));
    }
    const auto signedWord = [](int n) { return (n > 0 ? "+" : "") + std::to_string(n); };
    if (toned && settings.gamma != kNeutralGamma) steps.push_back("gamma " + GammaWord(settings.gamma));
    if (toned && settings.contrast != 0) steps.push_back("contrast " + signedWord(settings.contrast));
    if (toned && settings.brightness != 0) steps.push_back("brightness " + signedWord(settings.brightness));
    std::string text;
    for (const std::string& step : steps) text += (text.empty() ? "" : ", ") + step;
    return text;
}

Picture CutPicture(const Picture& picture, const FrameCell& cell) {
    Picture part = MakePicture(cell.width, cell.height);
    part.opaque = picture.opaque;
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x) part.row(y)[x] = picture.at(cell.left + x, cell.top + y);
    return part;
}

// A black and white sheet over the limit whose frames are within it (the
// BMP file of parsed code holds its frames side by side) is taken frame by
// frame; nullopt for any other picture.
std::optional<PictureEntry> SheetOverTheLimit(const DecodedPicture& decoded, const ConversionSettings& settings,
                                              const FrameGrid& grid) {
    const std::vector<FrameCell> cells = GridCells(decoded.picture.width, decoded.picture.height, grid);
    if (cells.empty() || cells.front().width > kLargestBitmapSide || cells.front().height > kLargestBitmapSide)
        return std::nullopt;
    std::vector<Frame> frames;
    for (const FrameCell& cell : cells) {
        ConversionRecord frame = Convert(CutPicture(decoded.picture, cell), settings);
        if (frame.bitmap.isEmpty()) return std::nullopt;
        frames.emplace_back(std::move(frame.bitmap), std::move(frame.mask), decoded.delayMs);
    }
    return PictureEntry::of(std::move(frames));
}

}  // namespace

TakenPicture EntryFromPicture(const DecodeResult& decoding, const EntryChoices& choices,
                              const ConversionPrompt& prompt) {
    if (!decoding) return {PictureEntry::failed(decoding.failure())};
    const DecodedPicture& decoded = *decoding;
    // A picture that needs no conversion is changed only by what was given
    // for this one, never by choices remembered from another picture.
    const bool asItIs = IsBlackAndWhite(decoded.picture, choices.given.background);
    ConversionSettings settings = asItIs ? choices.given : choices.settings;
    const bool largeFit = choices.scaleLargePictures && settings.scale == ScaleFit::None &&
                          !FitsBitmap(decoded.size.width(), decoded.size.height());
    if (largeFit) settings = FitLargePicture(settings, decoded.size.width(), decoded.size.height(), choices.largeFit);
    const bool scaled = settings.scale != ScaleFit::None;
    // The limit is a frame's: a sheet of frames within it needs no scaling.
    if (!scaled && asItIs && !FitsPictureLimit(decoded.size) && !decoded.picture.isNull())
        if (std::optional<PictureEntry> sheet = SheetOverTheLimit(decoded, settings, choices.grid))
            return {std::move(*sheet)};
    // A picture refused as too large has no pixels.
    if ((!scaled && !FitsPictureLimit(decoded.size)) || decoded.picture.isNull())
        return {PictureEntry::failed(TooLargeFailure(scaled ? kBeyondDecoderLimit : kTooLarge, decoded.size))};

    if (choices.beforeConverting) choices.beforeConverting(settings);
    ConversionRecord first = Convert(decoded.picture, settings);
    if (!first.alreadyMono && prompt) {
        std::optional<ChosenConversion> chosen = prompt(decoded.picture, settings);
        if (!chosen) return {PictureEntry::failed({kCancelled, {}})};
        settings = chosen->settings;
        first = std::move(chosen->record);
    }
    if (first.bitmap.isEmpty()) return {PictureEntry::failed({kBadImage, "no pixels"})};
    const bool toned = !first.alreadyMono;

    std::vector<Frame> pictures;
    pictures.emplace_back(std::move(first.bitmap), std::move(first.mask), decoded.delayMs);
    for (const AnimationFrame& later : decoded.laterFrames) {
        ConversionRecord frame = Convert(later.picture, settings);
        if (frame.bitmap.width() != pictures.front().image.width() ||
            frame.bitmap.height() != pictures.front().image.height())
            break;
        pictures.emplace_back(std::move(frame.bitmap), std::move(frame.mask), later.delayMs);
    }
    const bool fitKept = largeFit && settings.scale == choices.largeFit;
    return {PictureEntry::of(std::move(pictures), choices.grid),
            AppliedSteps(decoded.picture, settings, fitKept, toned)};
}

}  // namespace dw
