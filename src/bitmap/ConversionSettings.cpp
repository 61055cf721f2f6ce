/*
 * Works out how large a converted picture becomes and which part of it is used, and turns each
 * setting into a word and back. The size functions share one notion of the target box, which is
 * absent when no scaling is asked for, and calculate in whole numbers with rounding. Each writer
 * has a reader that accepts what it writes; a reader given an unknown word reports failure and
 * leaves the choice of a default to its caller. Nothing here keeps state.
 */
#include "bitmap/ConversionSettings.h"

#include <algorithm>

#include "bitmap/Text.h"

namespace dw {

namespace {

// ReadScale() spells these two sizes out as text, so a change here has to be made there too.
constexpr PictureSize kGamebuinoBox{84, 48};
constexpr PictureSize kArduboyBox{128, 64};

}  // namespace

// Empty only for None. A custom size is held to 1 .. kLargestBitmapSide here, so the settings
// themselves may hold anything and callers can still divide by the sides.
std::optional<PictureSize> ScaleTarget(const ConversionSettings& settings) {
    switch (settings.scale) {
        case ScaleFit::None:
            return std::nullopt;
        case ScaleFit::Gamebuino:
            return kGamebuinoBox;
        case ScaleFit::Arduboy:
            return kArduboyBox;
        case ScaleFit::Custom:
            break;
    }
    return PictureSize{std::clamp(settings.scaleWidth, 1, kLargestBitmapSide),
                       std::clamp(settings.scaleHeight, 1, kLargestBitmapSide)};
}

bool ChangesTone(const ConversionSettings& settings) {
    return settings.gamma != kNeutralGamma || settings.contrast != 0 || settings.brightness != 0;
}

// The largest centred part of the picture with the box's shape. All sides must be at least 1. The
// shapes are compared by cross-multiplying, in long long so that large pictures do not overflow:
// 200 x 100 for 84 x 48 compares 9600 with 8400, so it is wider, and the cut is 175 wide starting
// at x = 12.
CropArea FillCrop(int width, int height, PictureSize box) {
    const long long w = width;
    const long long h = height;
    CropArea area{0, 0, width, height};
    if (w * box.height > h * box.width) {
        // Wider than the box: the height kept, the width cut to its share.
        area.width = static_cast<int>(std::clamp((2 * h * box.width + box.height) / (2LL * box.height), 1LL, w));
        area.x = (width - area.width) / 2;
    } else {
        // Adding half the divisor rounds to the nearest pixel, and the clamp keeps at least one
        // row. A picture of exactly the box's shape comes here too and keeps its full height.
        area.height = static_cast<int>(std::clamp((2 * w * box.height + box.width) / (2LL * box.width), 1LL, h));
        area.y = (height - area.height) / 2;
    }
    return area;
}

// Empty for a picture without pixels. With no scaling the result may be larger than a Bitmap can
// hold; FitLargePicture() is what picks a scale for such a picture.
std::optional<PictureSize> ConvertedSize(int width, int height, const ConversionSettings& settings) {
    if (width < 1 || height < 1) return std::nullopt;
    // A quarter turn swaps the sides before the box is looked at, so the box applies to the
    // picture as turned.
    if (settings.rotation == 90 || settings.rotation == 270) std::swap(width, height);
    const std::optional<PictureSize> box = ScaleTarget(settings);
    if (!box) return PictureSize{width, height};
    // Fill and Stretch both cover the whole box; they differ in what is cut or distorted, not in
    // size.
    if (settings.fit != FitMode::Fit) return *box;
    const long long w = width;
    const long long h = height;
    const long long boxW = box->width;
    const long long boxH = box->height;
    if (w <= boxW && h <= boxH) {
        // Enlarged by the largest whole factor that fits.
        const long long factor = std::min(boxW / w, boxH / h);
        // At least 1, since both sides fit: 40 x 10 in 84 x 48 allows 2 across and 4 down, so it
        // becomes 80 x 20.
        return PictureSize{static_cast<int>(w * factor), static_cast<int>(h * factor)};
    }
    // Reduced to touch the box on the side that binds, the other side rounded.
    if (boxW * h <= boxH * w)
        return PictureSize{box->width, static_cast<int>(std::max(1LL, (2 * h * boxW + w) / (2 * w)))};
    // 100 x 300 in 84 x 48 is bound by its height: (9600 + 300) / 600 gives 16 x 48. The floor of
    // 1 keeps a very thin picture, such as 1 x 1000, from rounding to no width.
    return PictureSize{static_cast<int>(std::max(1LL, (2 * w * boxH + h) / (2 * h))), box->height};
}

// Changes only a picture with a side over the limit and no scale chosen: 300 x 200 gets
// `formatFit`, while 255 x 255 or a scale already set stays as it is.
ConversionSettings FitLargePicture(ConversionSettings settings, int width, int height, ScaleFit formatFit) {
    if (settings.scale == ScaleFit::None && (width > kLargestBitmapSide || height > kLargestBitmapSide))
        settings.scale = formatFit;
    return settings;
}

// The words must be lower case, because ReadDither() lowers only the text it is given.
std::string DitherWord(Dither dither) {
    switch (dither) {
        case Dither::None:
            return "none";
        case Dither::FloydSteinberg:
            return "fs";
        case Dither::Atkinson:
            return "atkinson";
        case Dither::Bayer4:
            return "bayer4";
        case Dither::Bayer8:
            return "bayer8";
    }
    return "none";
}

// Compares with what DitherWord() writes, so a new kind needs its case there and a place in this
// list.
std::optional<Dither> ReadDither(const std::string& word) {
    for (const Dither d : {Dither::None, Dither::FloydSteinberg, Dither::Atkinson, Dither::Bayer4, Dither::Bayer8})
        if (AsciiLower(word) == DitherWord(d)) return d;
    return std::nullopt;
}

std::string ScaleWord(const ConversionSettings& settings) {
    switch (settings.scale) {
        case ScaleFit::None:
            return "none";
        case ScaleFit::Gamebuino:
            return "fit-gamebuino";
        case ScaleFit::Arduboy:
            return "fit-arduboy";
        case ScaleFit::Custom:
            break;
    }
    // Has a value, as None has returned above.
    const PictureSize box = *ScaleTarget(settings);
    // "84x48" and "128x64" read as the fits; with three digits a side the
    // same box reads back as a custom one.
    const bool fitsBox = box == kGamebuinoBox || box == kArduboyBox;
    const auto side = [fitsBox](int n) {
        std::string digits = std::to_string(n);
        // A custom 84 x 48 becomes "084x048" and 128 x 64 becomes "128x064". ScaleTarget() keeps
        // sides to three digits at most, so the subtraction cannot wrap below zero.
        if (fitsBox) digits.insert(0, 3 - digits.size(), '0');
        return digits;
    };
    return side(box.width) + "x" + side(box.height);
}

// On failure the settings are untouched. The named fits leave an earlier custom width and height
// in place.
bool ReadScale(const std::string& word, ConversionSettings& settings) {
    const std::string lower = AsciiLower(word);
    if (lower == "none") {
        settings.scale = ScaleFit::None;
    } else if (lower == "fit-gamebuino" || lower == "84x48") {
        settings.scale = ScaleFit::Gamebuino;
    } else if (lower == "fit-arduboy" || lower == "128x64") {
        settings.scale = ScaleFit::Arduboy;
    } else {
        // "084x048" matches none of the texts above, so it arrives here and stays a custom size.
        const std::optional<PictureSize> size = ReadSizeText(lower, 1);
        if (!size) return false;
        settings.scale = ScaleFit::Custom;
        settings.scaleWidth = size->width;
        settings.scaleHeight = size->height;
    }
    return true;
}

std::string BackgroundWord(Background background) {
    switch (background) {
        case Background::Face:
            return "face";
        case Background::White:
            return "white";
        case Background::Black:
            return "black";
    }
    return "face";
}

std::optional<Background> ReadBackground(const std::string& word) {
    for (const Background b : {Background::Face, Background::White, Background::Black})
        if (AsciiLower(word) == BackgroundWord(b)) return b;
    return std::nullopt;
}

// The text must match exactly: "090", "360" and "-90" are all refused.
std::optional<int> ReadRotation(const std::string& word) {
    for (const int degrees : {0, 90, 180, 270})
        if (word == std::to_string(degrees)) return degrees;
    return std::nullopt;
}

std::string FitWord(FitMode fit) {
    switch (fit) {
        case FitMode::Fit:
            return "fit";
        case FitMode::Fill:
            return "fill";
        case FitMode::Stretch:
            return "stretch";
    }
    return "fit";
}

std::optional<FitMode> ReadFit(const std::string& word) {
    for (const FitMode f : {FitMode::Fit, FitMode::Fill, FitMode::Stretch})
        if (AsciiLower(word) == FitWord(f)) return f;
    return std::nullopt;
}

// Gamma is held in hundredths, and trailing zeros are dropped: 100 gives "1", 220 gives "2.2" and
// 205 gives "2.05".
std::string GammaWord(int gamma) {
    std::string word = std::to_string(gamma / 100);
    const int hundredths = gamma % 100;
    if (hundredths != 0) {
        word += '.' + std::to_string(hundredths / 10);
        if (hundredths % 10 != 0) word += std::to_string(hundredths % 10);
    }
    return word;
}

std::optional<int> ReadGamma(const std::string& word) {
    const std::size_t point = word.find('.');
    const std::string whole = word.substr(0, point);
    const std::string decimals = point == std::string::npos ? std::string() : word.substr(point + 1);
    // At most two digits on each side, so "2.205" is refused rather than rounded; a lone "." is
    // refused as well.
    if (whole.size() > 2 || decimals.size() > 2 || (whole.empty() && decimals.empty())) return std::nullopt;
    const std::optional<int> units = whole.empty() ? 0 : ReadSmallNumber(whole);
    const std::optional<int> parts = decimals.empty() ? 0 : ReadSmallNumber(decimals);
    // A point needs digits after it: "2." is refused, while ".5" counts as 0.5.
    if (!units || !parts || (point != std::string::npos && decimals.empty())) return std::nullopt;
    // A single decimal means tenths: "2.2" gives 200 + 20, while "2.05" gives 200 + 5.
    const int gamma = *units * 100 + (decimals.size() == 1 ? *parts * 10 : *parts);
    if (gamma < kSmallestGamma || gamma > kLargestGamma) return std::nullopt;
    return gamma;
}

}  // namespace dw
