#pragma once
// What a conversion dialog is asked with, and what it gives back, whoever
// answers it (the conversion dialog, a script). The session asks only when
// the picture needs the user: a pure black-and-white picture, or a batch
// picture with a remembered threshold, is converted without asking.
#include <optional>
#include <string>

#include "bitmap/ConversionSettings.h"
#include "picture/Conversion.h"
#include "picture/Picture.h"

namespace dw {

struct ConvertRequest {
    // Within the decoder's bound; above 255 a side only with a scale chosen.
    Picture picture;
    // The choices the dialog opens with; the trackbar starts at the threshold.
    ConversionSettings settings;
    bool batch = false;  // the FileList holds two or more entries: "Apply to next images too"
    std::string path;    // the entry of the FileList, whose name a batch's dialog shows
    bool scaleLargePictures = false;
};

struct ConvertOutcome {
    std::optional<ConversionRecord> result;  // the one conversion of the choices at OK; nullopt when cancelled
    ConversionSettings settings;             // the choices at OK
    bool applyToNext = false;                // OK with "Apply to next images too" ticked
    bool scaleLargePictures = false;
};

}  // namespace dw
