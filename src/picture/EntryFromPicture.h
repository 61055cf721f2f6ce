#pragma once
// The one way from a decoded picture to a picture entry, for the window's
// batch, its single load and its paste, and for dotwright-cli: the fit of a
// large picture, the size checks, the conversion with the mask of the
// picture's transparency, an animation's later frames, and the frames of
// the grid.
#include <functional>
#include <optional>

#include "bitmap/ConversionSettings.h"
#include "bitmap/PictureEntry.h"
#include "picture/Conversion.h"
#include "picture/PictureDecoder.h"

namespace dw {

struct EntryChoices {
    ConversionSettings settings;
    // A picture above 255 a side with no scale chosen is fitted by `largeFit`.
    bool scaleLargePictures = false;
    ScaleFit largeFit = ScaleFit::Arduboy;
    FrameGrid grid;  // what the pictures are cut into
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

// Without a prompt the picture is taken as the settings convert it. The
// later frames of an animation are converted with the first one's choices; a
// frame of another size ends them. Each frame keeps its delay. A failure says what and why: the
// decoder's (kCannotRead, kBadImage), kTooLarge or kBeyondDecoderLimit with
// the size, kCancelled, kBadImage "no pixels".
PictureEntry EntryFromPicture(const DecodedPicture& decoded, const EntryChoices& choices,
                              const ConversionPrompt& prompt = {});

}  // namespace dw
