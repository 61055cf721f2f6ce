#pragma once
// How a picture becomes a bitmap: every choice of the conversion dialog, the
// batch and dotwright-cli in one value. Each default keeps the plain grey
// threshold of a picture at its own size.
#include <cstdint>
#include <optional>
#include <string>

#include "bitmap/Bitmap.h"

namespace dw {

enum class Dither { None, FloydSteinberg, Atkinson, Bayer4, Bayer8 };
// What transparent pixels are composed over: the preview boxes' light grey
// face, white or black.
enum class Background { Face, White, Black };
// The controls' face, grey 240 (0xAARRGGBB): the boxes are drawn on it, and
// Background::Face composes transparent pixels over it.
inline constexpr std::uint32_t kFaceColour = 0xFFF0F0F0u;
enum class ScaleFit { None, Gamebuino, Arduboy, Custom };
// How a scaled picture takes its box: whole inside it with its shape kept,
// covering it with its shape kept and the overflow cut off around the
// centre, or stretched to it.
enum class FitMode { Fit, Fill, Stretch };

inline constexpr int kDefaultThreshold = 128;
// Brightness and contrast run from -kToneRange to kToneRange, 0 changing
// nothing; the gamma is kept in hundredths.
inline constexpr int kToneRange = 100;
inline constexpr int kNeutralGamma = 100;
inline constexpr int kSmallestGamma = 10;
inline constexpr int kLargestGamma = 1000;

struct ConversionSettings {
    int threshold = kDefaultThreshold;  // 0 to 255: a grey below it is black; the bias of every dither
    Dither dither = Dither::None;
    ScaleFit scale = ScaleFit::None;
    int scaleWidth = 0;  // the box a Custom scale fits the picture into, 1 to 255 a side
    int scaleHeight = 0;
    int rotation = 0;  // degrees clockwise: 0, 90, 180 or 270, before the flips
    bool flipHorizontal = false;
    bool flipVertical = false;
    Background background = Background::Face;
    FitMode fit = FitMode::Fit;
    // The tone, applied in linear light to the prepared picture before the
    // threshold or dither, in this order: the gamma (light raised to
    // 100 / gamma), the contrast (the distance from the grey of the default
    // threshold times 2^(contrast / 20)), the brightness (brightness / 100
    // of white added).
    int gamma = kNeutralGamma;
    int contrast = 0;
    int brightness = 0;
    bool operator==(const ConversionSettings&) const = default;
};

// The box the picture is fitted into; nullopt for ScaleFit::None.
std::optional<PictureSize> ScaleTarget(const ConversionSettings& settings);

// True when the tone changes some grey.
bool ChangesTone(const ConversionSettings& settings);

// Where a picture of width x height is cut to take the shape of `box`
// before it fills it: the whole width or height, centred.
struct CropArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const CropArea&) const = default;
};
CropArea FillCrop(int width, int height, PictureSize box);

// The picture's size once turned and scaled; nullopt for a side of 0.
std::optional<PictureSize> ConvertedSize(int width, int height, const ConversionSettings& settings);

// For a picture above 255 a side with no scale chosen, when large pictures
// are to be scaled: `formatFit`, the fit of the output format. Otherwise the
// settings as they are.
ConversionSettings FitLargePicture(ConversionSettings settings, int width, int height, ScaleFit formatFit);

// The words of the command line and the preferences file: "none", "fs",
// "atkinson", "bayer4", "bayer8"; "84x48", "128x64", "fit-gamebuino",
// "fit-arduboy", "WxH"; "90", "180", "270"; "h", "v"; "face", "white",
// "black". Reading takes any case and gives nullopt for anything else.
std::string DitherWord(Dither dither);
std::optional<Dither> ReadDither(const std::string& word);
// "none", "fit-gamebuino", "fit-arduboy", else the custom box as "WxH";
// a custom box of a fit's size as "084x048" or "128x064", since "84x48" and
// "128x64" name the fits. ReadScale reads each back as it was.
std::string ScaleWord(const ConversionSettings& settings);
// Sets scale, scaleWidth and scaleHeight; false, changing nothing, for a
// word that names no scale.
bool ReadScale(const std::string& word, ConversionSettings& settings);
std::string BackgroundWord(Background background);
std::optional<Background> ReadBackground(const std::string& word);
std::optional<int> ReadRotation(const std::string& word);
// "fit", "fill", "stretch".
std::string FitWord(FitMode fit);
std::optional<FitMode> ReadFit(const std::string& word);
// The gamma in hundredths as a decimal ("1", "1.8", "0.45"); reading takes
// up to two decimals from 0.1 to 10.
std::string GammaWord(int gamma);
std::optional<int> ReadGamma(const std::string& word);

}  // namespace dw
