#pragma once
// The one way from a decoded picture to a picture entry, for the window's
// batch, its single load and its paste, and for dotwright-cli: the fit of a
// large picture, the size checks, the conversion with the mask of the
// picture's transparency, an animation's later frames, and the frames of
// the grid.
#include <functional>
#include <optional>
#include <string>

#include "bitmap/ConversionSettings.h"
#include "bitmap/PictureEntry.h"
#include "picture/Conversion.h"
#include "picture/PictureDecoder.h"

namespace dw {

struct EntryChoices {
    // For a picture that needs converting: the remembered choices, with
    // those given for this conversion over them.
    ConversionSettings settings;
    // For a picture that is pure black and white as it is decoded (composed
    // over the given background): only the choices given for this very
    // conversion, never remembered ones.
    ConversionSettings given;
    // A picture above 255 a side with no scale chosen is fitted by `largeFit`.
    bool scaleLargePictures = false;
    ScaleFit largeFit = ScaleFit::Arduboy;
    FrameGrid grid;  // what the pictures are cut into
    // Told the settings the picture will be converted with, just before it
    // is (a batch holds the memory the conversion will take).
    std::function<void(const ConversionSettings&)> beforeConverting = {};
};

// The user's choices for a picture, and the conversion they give.
struct ChosenConversion {
    ConversionSettings settings;
    ConversionRecord record;
};

// Asked when the picture, converted with `settings`, is not pure black and
// white: the choices to take instead (the conversion dialog), or nullopt
// when the user cancelled.
using ConversionPrompt =
    std::function<std::optional<ChosenConversion>(const Picture& picture, const ConversionSettings& settings)>;

// The entry, and what its conversion did to the picture beyond taking it
// ("scaled to fit 84x48, turned 90°"; empty for nothing), for the status.
struct TakenPicture {
    PictureEntry entry;
    std::string applied = {};
};

// Without a prompt the picture is taken as the settings convert it; a pure
// black and white picture (`given`) is offered to the prompt only when the
// given choices turn it grey, as a fit of a large picture does. The later
// frames of an animation are converted with the first one's choices; a
// frame of another size ends them. Each frame keeps its delay. A failure
// says what and why: the
// decoder's (kCannotRead, kBadImage), kTooLarge or kBeyondDecoderLimit with
// the size, kCancelled, kBadImage "no pixels".
TakenPicture EntryFromPicture(const DecodeResult& decoding, const EntryChoices& choices,
                              const ConversionPrompt& prompt = {});

}  // namespace dw
