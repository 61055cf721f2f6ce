#pragma once
// What a conversion of one picture is asked with, and what it gives back,
// whoever answers it (the conversion dialog, a script).
#include <QImage>
#include <optional>

#include "bitmap/PackedBitmap.h"

namespace dw {

struct ConvertRequest {
    QImage picture;              // at most 255 x 255
    bool batch = false;          // the FileList holds two or more entries
    int batchThreshold = -1;     // -1, or the threshold remembered in this batch
    bool fromClipboard = false;  // a clipboard picture never takes the remembered threshold
};

struct ConvertOutcome {
    std::optional<PackedBitmap> result;  // nullopt when cancelled
    int batchThreshold = -1;             // updated by OK with "Apply to next images too"
    bool shown = false;                  // whether the dialog waited for the user
};

}  // namespace dw
