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
// What transparent pixels are composed over: the preview boxes' face (they
// come out unset), white or black.
enum class Background { Face, White, Black };
// The controls' face, grey 240 (0xAARRGGBB): the boxes are drawn on it, and
// Background::Face composes transparent pixels over it.
inline constexpr std::uint32_t kFaceColour = 0xFFF0F0F0u;
enum class ScaleFit { None, Gamebuino, Arduboy, Custom };

inline constexpr int kDefaultThreshold = 128;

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
    bool operator==(const ConversionSettings&) const = default;
};

// The box the picture is fitted into; nullopt for ScaleFit::None.
std::optional<PictureSize> ScaleTarget(const ConversionSettings& settings);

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

}  // namespace dw
