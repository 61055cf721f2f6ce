#include "cli/ConvertPictures.h"

#include <QFile>

#include "bitmap/FileList.h"
#include "bitmap/ImageSlots.h"
#include "cli/BmpFolder.h"
#include "cli/Diagnostics.h"
#include "cli/OutputStream.h"
#include "codec/Rotation.h"
#include "import/MonoConversion.h"
#include "import/PictureDecoder.h"

namespace dw::cli {

namespace {

// The slot the window's batch would hold for this picture, in the natural layout.
Slot ConvertOne(const std::string& path, int threshold) {
    const DecodedPicture decoded = DecodePictureFile(QFile::decodeName(QByteArray::fromStdString(path)));
    if (decoded.status == DecodedPicture::Status::NoPicture) return Slot::Failure(kBadImage);
    if (decoded.status == DecodedPicture::Status::TooLarge || !FitsPictureLimit(decoded.size) ||
        decoded.image.isNull())
        return Slot::Failure(kTooLarge);
    PackedBitmap record = ConvertPicture(decoded.image, threshold);
    if (record.empty()) return Slot::Failure(kBadImage);  // a side of 0: nothing a record can hold
    return Slot::Bitmap(std::move(record));
}

}  // namespace

std::string ToLineFeeds(std::string text) {
    std::size_t to = 0;
    for (std::size_t from = 0; from < text.size(); ++from) {
        if (text[from] == '\r' && from + 1 < text.size() && text[from + 1] == '\n') continue;
        text[to++] = text[from];
    }
    text.resize(to);
    return text;
}

ConversionTally ConvertPictures(const ConversionJob& job, OutputStream& out) {
    ConversionTally tally;
    const Settings& settings = job.settings;
    ImageSlots slot(1);
    std::string entry;
    for (const std::string& path : job.pictures) {
        slot[0] = ConvertOne(path, job.threshold);
        if (slot[0].isFailure()) {
            ++tally.failed;
            Report(path, slot[0].text);
            continue;
        }
        ++tally.converted;
        if (job.bmpFolder != nullptr) {
            const std::string error = job.bmpFolder->write(path, slot[0].text);
            if (!error.empty()) {
                tally.bmpFailed = true;
                Report(path, error);
            }
        }
        if (settings.format != 0) RotateSlots(slot, kToArduboy);
        entry.clear();
        AppendEntry(entry, path);
        std::string code = GenerateCodeText(slot, entry, settings.definition, settings.code);
        out.write(job.lineFeeds ? ToLineFeeds(std::move(code)) : code);
    }
    return tally;
}

}  // namespace dw::cli
