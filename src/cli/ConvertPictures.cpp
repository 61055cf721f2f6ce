#include "cli/ConvertPictures.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "bitmap/FileList.h"
#include "bitmap/ImageSlots.h"
#include "cli/BmpFolder.h"
#include "cli/Diagnostics.h"
#include "cli/MemoryBudget.h"
#include "cli/OrderedWork.h"
#include "cli/OutputStream.h"
#include "export/HeaderFile.h"
#include "picture/Conversion.h"
#include "picture/LoadFailure.h"
#include "picture/PictureDecoder.h"
#include "picture/TransparencyMask.h"

namespace dw::cli {

namespace {

// What a picture too large for a bitmap, but not for the decoder, can do.
constexpr const char* kScaleHint = ": use --scale to fit it";

// The pictures decoded and converted at once hold at most about this much,
// one picture larger than it alone.
constexpr std::uint64_t kBatchMemory = 512 * 1024 * 1024;

// One picture's share of the run, worked out on any thread.
struct ConvertedPicture {
    Slot natural;        // for --bmp; the window's batch would hold the same
    ImageSlots written;  // for the code
    std::string code;    // its arrays under the names the picture alone gives them
    std::vector<std::string> names;
};

// The slot in the natural layout, and the reason of a failure. The name is
// opened by its bytes as given. The share of the budget outlives the
// decoded picture.
void ConvertOne(const std::string& path, const Options& settings, MemoryBudget& budget, ConvertedPicture& converted) {
    MemoryBudget::Share share(budget);
    const DecodedPicture decoded = DecodePictureFile(path, [&share](std::uint64_t bytes) { share.hold(bytes); });
    if (decoded.status == DecodedPicture::Status::NoPicture) {
        converted.natural = Slot::failure(NoPictureText(decoded));
        return;
    }
    ConversionSettings conversion = settings.conversion;
    if (settings.scaleLargePictures)
        conversion = FitLargePicture(
            conversion, decoded.size.width(), decoded.size.height(),
            settings.output.format == OutputFormat::Gamebuino ? ScaleFit::Gamebuino : ScaleFit::Arduboy);
    const bool scaled = conversion.scale != ScaleFit::None;
    if ((!scaled && !FitsPictureLimit(decoded.size)) || decoded.status == DecodedPicture::Status::TooLarge ||
        decoded.picture.isNull()) {
        std::string failure = TooLargeText(scaled ? kBeyondDecoderLimit : kTooLarge, decoded.size);
        if (!scaled && decoded.status == DecodedPicture::Status::Ok && !decoded.picture.isNull()) failure += kScaleHint;
        converted.natural = Slot::failure(failure);
        return;
    }
    share.hold(ConversionMemory(decoded.picture, decoded.laterFrames, conversion));
    ConversionRecord record = Convert(decoded.picture, conversion);
    if (record.bitmap.empty()) {
        converted.natural = Slot::failure(std::string(kBadImage) + " (no pixels)");  // nothing a record can hold
        return;
    }
    converted.natural = SlotWithMask(std::move(record.bitmap), std::move(record.mask));
    AppendFrames(converted.natural, decoded.laterFrames, conversion);
}

ConvertedPicture Convert(const ConversionJob& job, const std::string& path, MemoryBudget& budget) {
    ConvertedPicture converted;
    ConvertOne(path, job.settings, budget, converted);
    if (!converted.natural.isFailure()) {
        converted.written = {converted.natural};
        std::string entry;
        AppendEntry(entry, path);
        ArrayNames alone;
        converted.code = GenerateCodeText(converted.written, entry, job.settings.definition, job.settings.code,
                                          job.settings.output, alone);
        converted.names = alone.given();
    }
    return converted;
}

// Threads besides this one, which works too: together one for each CPU
// this process may use, and none for a single picture.
int HelperThreads(std::size_t pictures) {
    cpu_set_t allowed;
    std::size_t cpus = std::max(1u, std::thread::hardware_concurrency());
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cpus = static_cast<std::size_t>(std::max(1, CPU_COUNT(&allowed)));
    return static_cast<int>(std::min(cpus, pictures)) - 1;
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
    // The output, the reports and the BMP files follow the order of the
    // pictures; only the decoding and the conversion run ahead.
    const ParallelDecoding parallel;
    MemoryBudget budget(kBatchMemory);
    OrderedWork<ConvertedPicture> work(
        job.pictures.size(), HelperThreads(job.pictures.size()),
        [&job, &budget](std::size_t i) { return Convert(job, job.pictures[i], budget); });
    ArrayNames names;  // given in output order, so a repeated name is numbered as in the window
    struct {
        std::string code;
        std::vector<std::string> pictures;
    } header;  // with --header, written once every picture is in
    for (std::size_t i = 0; i < job.pictures.size(); ++i) {
        const std::string& path = job.pictures[i];
        const ConvertedPicture converted = work.take(i);
        if (converted.natural.isFailure()) {
            ++tally.failed;
            Report(path, converted.natural.text);  // the listing's text, reason included
            continue;
        }
        ++tally.converted;
        if (job.bmpFolder != nullptr) {
            const std::string error = job.bmpFolder->write(path, converted.natural.text);
            if (!error.empty()) {
                tally.bmpFailed = true;
                Report(path, error);
            }
        }
        if (job.xbmFolder != nullptr) {
            const std::string error = job.xbmFolder->writeXbm(path, converted.natural.text, job.settings.output.invert);
            if (!error.empty()) {
                tally.bmpFailed = true;
                Report(path, error);
            }
        }
        std::string entry;
        AppendEntry(entry, path);
        // The code made ahead holds, unless an earlier picture took one of its names.
        std::string code = names.takeAll(converted.names)
                               ? converted.code
                               : GenerateCodeText(converted.written, entry, job.settings.definition, job.settings.code,
                                                  job.settings.output, names);
        if (job.header) {
            header.code += code;
            header.pictures.push_back(HeaderPictureNames(entry, converted.written).front());
            continue;
        }
        out.write(job.lineFeeds ? ToLineFeeds(std::move(code)) : code);
    }
    if (job.header)
        out.write(HeaderText(header.code, header.pictures,
                             HeaderSettings(job.settings.output.format, job.settings.code, job.settings.definition)));
    return tally;
}

}  // namespace dw::cli
