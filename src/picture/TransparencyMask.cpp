/*
 * Cuts a picture's alpha to a one-bit mask whose set pixels are the opaque ones, and pairs masks
 * with converted bitmaps as frames. The alpha goes through the turns and scaling as a black and
 * white picture and is cut again at half afterwards.
 */
#include "picture/TransparencyMask.h"

#include <algorithm>

#include "picture/Conversion.h"
#include "picture/PictureGeometry.h"

namespace dw {

namespace {
// Alpha 128 counts as opaque, 127 as transparent.
constexpr std::uint32_t kOpaqueAlpha = 128;
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kTransparent = 0xFFFFFFFFu;

bool IsOpaquePixel(std::uint32_t pixel) { return pixel >> 24 >= kOpaqueAlpha; }
}  // namespace

std::optional<Bitmap> TransparencyMask(const Picture& picture, const ConversionSettings& settings) {
    if (picture.isNull() || picture.opaque) return std::nullopt;
    const std::optional<ScaleBox> size = ConvertedSize(picture.width, picture.height, settings);
    if (!size) return std::nullopt;
    // A picture may carry alpha and still have no pixel below the limit; it gets no mask either.
    if (std::all_of(picture.pixels.begin(), picture.pixels.end(), IsOpaquePixel)) return std::nullopt;
    // The alpha as an opaque picture (black where opaque), so it takes the
    // same turns and scaling as the picture's colours.
    Picture alpha = MakePicture(picture.width, picture.height);
    alpha.opaque = true;
    std::transform(picture.pixels.begin(), picture.pixels.end(), alpha.pixels.begin(),
                   [](std::uint32_t pixel) { return IsOpaquePixel(pixel) ? kOpaque : kTransparent; });
    // Turning comes before scaling, since the size wanted is compared with the sides of the turned
    // picture.
    if (settings.rotation != 0 || settings.flipHorizontal || settings.flipVertical)
        alpha = TurnPicture(alpha, settings.rotation, settings.flipHorizontal, settings.flipVertical);
    if (alpha.width != size->width || alpha.height != size->height)
        alpha = ScalePicture(alpha, size->width, size->height);
    const Picture& shaped = alpha;
    if (!FitsBitmap(shaped.width, shaped.height)) return std::nullopt;
    Bitmap mask(shaped.width, shaped.height);
    for (int y = 0; y < shaped.height; ++y) {
        const std::uint32_t* line = shaped.row(y);
        for (int x = 0; x < shaped.width; ++x)
            if (((line[x] >> 8) & 0xFFu) < 128) mask.setPixel(x, y);  // the green level below half
    }
    return mask;
}

Frame FrameWithMask(Bitmap result, std::optional<Bitmap> mask) {
    // Compared before `result` is moved from below; a mask of another size is dropped and the
    // frame goes on without one.
    const bool fits = mask && mask->width() == result.width() && mask->height() == result.height();
    return {std::move(result), fits ? std::move(mask) : std::nullopt, 0};
}

// `pictures` must already hold a frame, whose size the others have to match. The first frame that
// converts to another size ends the run: those appended before it stay, those after it are not
// converted.
void AppendFrames(std::vector<Frame>& pictures, const std::vector<Picture>& frames,
                  const ConversionSettings& settings) {
    for (const Picture& frame : frames) {
        ConversionRecord record = Convert(frame, settings);
        if (record.bitmap.width() != pictures.front().image.width() ||
            record.bitmap.height() != pictures.front().image.height())
            return;
        pictures.push_back(FrameWithMask(std::move(record.bitmap), std::move(record.mask)));
    }
}

}  // namespace dw
