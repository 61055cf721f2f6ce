#include "picture/Conversion.h"

#include <algorithm>
#include <optional>

#include "picture/Dithering.h"
#include "picture/PictureGeometry.h"
#include "picture/Tone.h"

namespace dw {

namespace {

constexpr std::uint32_t kColourBits = 0xFFFFFFu;
constexpr std::uint32_t kOpaqueAlpha = 0xFF000000u;
// A pixel whose alpha is this or more is opaque in the mask.
constexpr std::uint32_t kMaskAlpha = 128;

std::uint32_t BackgroundColour(Background background) {
    switch (background) {
        case Background::Face:
            return kFaceColour;  // the preview boxes' face, as transparent pixels have always shown
        case Background::White:
            return 0xFFFFFFFFu;
        case Background::Black:
            return 0xFF000000u;
    }
    return kFaceColour;
}

// value * alpha / 255 rounded to the nearest level, as the painter's
// integer arithmetic gives it, for the two bytes at bits 0-7 and 16-23 at
// once: neither product passes 16 bits, so the halves never mix.
std::uint32_t TimesPair(std::uint32_t pair, std::uint32_t alpha) {
    const std::uint32_t product = (pair & 0xFF00FFu) * alpha;
    return ((product + ((product >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
}

// One pixel over an opaque background: the colour premultiplied by its
// alpha, plus the background's share of what the alpha leaves. Each channel
// stays within 255: its two shares are at most alpha and 255 - alpha.
std::uint32_t Over(std::uint32_t pixel, std::uint32_t background) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0xFFu) return pixel;
    if (alpha == 0) return background;
    const std::uint32_t redBlue = TimesPair(pixel, alpha) + TimesPair(background, 255u - alpha);
    const std::uint32_t green = TimesPair(pixel >> 8, alpha) + TimesPair(background >> 8, 255u - alpha);
    return kOpaqueAlpha | redBlue | (green & 0xFFu) << 8;
}

// The bitmap of a picture made only of pure black and pure white.
std::optional<Bitmap> PackMono(const Picture& picture) {
    Bitmap bitmap(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* line = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t colour = line[x] & kColourBits;
            if (colour == 0) {
                bitmap.setPixel(x, y);
            } else if (colour != kColourBits) {
                return std::nullopt;
            }
        }
    }
    return bitmap;
}

bool Turns(const ConversionSettings& settings) {
    return settings.rotation != 0 || settings.flipHorizontal || settings.flipVertical;
}

bool Crops(const ConversionSettings& settings) {
    return settings.fit == FitMode::Fill && settings.scale != ScaleFit::None;
}

// The prepared picture: the picture itself when it needs no step (an
// opaque picture at its own size is never copied), else `held`. Null for a
// picture with no pixels.
const Picture* Prepare(const Picture& picture, const ConversionSettings& settings, Picture& held) {
    const std::optional<PictureSize> size = ConvertedSize(picture.width, picture.height, settings);
    if (picture.isNull() || !size) return nullptr;
    const Picture* current = &picture;
    if (!IsOpaque(picture)) current = &(held = ComposeOverBackground(picture, settings.background));
    if (Turns(settings))
        current = &(held = TurnPicture(*current, settings.rotation, settings.flipHorizontal, settings.flipVertical));
    if (const std::optional<PictureSize> box = ScaleTarget(settings); box && settings.fit == FitMode::Fill) {
        const CropArea area = FillCrop(current->width, current->height, *box);
        if (area != CropArea{0, 0, current->width, current->height})
            current = &(held = CropPicture(*current, area.x, area.y, area.width, area.height));
    }
    if (current->width != size->width || current->height != size->height)
        current = &(held = ScalePicture(*current, size->width, size->height));
    return current;
}

// Set where the picture is opaque, shaped as the conversion shapes the
// picture: its alpha becomes an opaque picture, black where opaque, that
// takes the same turns and scaling; none without a transparent pixel.
std::optional<Bitmap> TransparencyMask(const Picture& picture, const ConversionSettings& settings) {
    const auto opaque = [](std::uint32_t pixel) { return pixel >> 24 >= kMaskAlpha; };
    if (picture.isNull() || picture.opaque || std::all_of(picture.pixels.begin(), picture.pixels.end(), opaque))
        return std::nullopt;
    Picture alpha = MakePicture(picture.width, picture.height);
    alpha.opaque = true;
    std::transform(picture.pixels.begin(), picture.pixels.end(), alpha.pixels.begin(),
                   [&](std::uint32_t pixel) { return opaque(pixel) ? kOpaqueAlpha : 0xFFFFFFFFu; });
    Picture held;
    const Picture* shaped = Prepare(alpha, settings, held);
    if (shaped == nullptr || !FitsBitmap(shaped->width, shaped->height)) return std::nullopt;
    Bitmap mask(shaped->width, shaped->height);
    for (int y = 0; y < shaped->height; ++y) {
        const std::uint32_t* line = shaped->row(y);
        for (int x = 0; x < shaped->width; ++x)
            if (((line[x] >> 8) & 0xFFu) < 128) mask.setPixel(x, y);  // the green level below half
    }
    return mask;
}

}  // namespace

bool FitsBitmap(int width, int height) {
    return width >= 1 && height >= 1 && width <= kLargestBitmapSide && height <= kLargestBitmapSide;
}

bool IsOpaque(const Picture& picture) {
    return picture.opaque || std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                         [](std::uint32_t pixel) { return pixel >= kOpaqueAlpha; });
}

bool IsBlackAndWhite(const Picture& picture, Background background) {
    const std::uint32_t under = BackgroundColour(background);
    return !picture.isNull() && std::all_of(picture.pixels.begin(), picture.pixels.end(), [&](std::uint32_t pixel) {
        const std::uint32_t colour = Over(pixel, under) & kColourBits;
        return colour == 0 || colour == kColourBits;
    });
}

bool IsBlackAndWhiteWhereOpaque(const Picture& picture) {
    return !picture.isNull() && std::all_of(picture.pixels.begin(), picture.pixels.end(), [](std::uint32_t pixel) {
        const std::uint32_t colour = pixel & kColourBits;
        return pixel >> 24 == 0 || (pixel >> 24 == 0xFF && (colour == 0 || colour == kColourBits));
    });
}

std::uint64_t ConversionMemory(const Picture& picture, const std::vector<AnimationFrame>& laterFrames,
                               const ConversionSettings& settings) {
    const std::uint64_t copies = (picture.opaque ? 0u : 1u) + (Turns(settings) ? 1u : 0u) + (Crops(settings) ? 1u : 0u);
    std::uint64_t bytes = (1 + copies) * picture.pixels.size() * sizeof(std::uint32_t);
    for (const AnimationFrame& frame : laterFrames) bytes += frame.picture.pixels.size() * sizeof(std::uint32_t);
    return bytes;
}

Picture ComposeOverBackground(const Picture& picture, Background background) {
    Picture composed = picture;
    composed.opaque = true;
    if (IsOpaque(picture)) return composed;
    const std::uint32_t colour = BackgroundColour(background);
    for (std::uint32_t& pixel : composed.pixels) pixel = Over(pixel, colour);
    return composed;
}

Picture PreparePicture(const Picture& picture, const ConversionSettings& settings) {
    Picture held;
    const Picture* prepared = Prepare(picture, settings, held);
    if (prepared == nullptr) return {};
    Picture copy = prepared == &held ? std::move(held) : *prepared;
    copy.opaque = true;
    return copy;
}

ConversionRecord TakePrepared(const Picture& prepared, const ConversionSettings& settings) {
    ConversionRecord record;
    if (!FitsBitmap(prepared.width, prepared.height)) return record;
    if (std::optional<Bitmap> mono = PackMono(prepared)) {
        record.bitmap = *std::move(mono);
        record.alreadyMono = true;
        return record;
    }
    record.bitmap = ChangesTone(settings) ? Dithered(ApplyTone(prepared, settings), settings.threshold, settings.dither)
                                          : Dithered(prepared, settings.threshold, settings.dither);
    return record;
}

ConversionRecord Convert(const Picture& picture, const ConversionSettings& settings) {
    Picture held;
    const Picture* prepared = Prepare(picture, settings, held);
    ConversionRecord record = TakePrepared(prepared != nullptr ? *prepared : Picture{}, settings);
    if (!record.bitmap.isEmpty()) record.mask = TransparencyMask(picture, settings);
    return record;
}

}  // namespace dw
