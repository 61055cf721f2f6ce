#include "cli/ConvertPictures.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "bitmap/FileList.h"
#include "bitmap/PictureEntry.h"
#include "cli/BmpFolder.h"
#include "cli/Diagnostics.h"
#include "cli/MemoryBudget.h"
#include "cli/OrderedWork.h"
#include "cli/OutputStream.h"
#include "codec/Frames.h"
#include "export/FrameFiles.h"
#include "export/HeaderFile.h"
#include "fxdata/FxPictures.h"
#include "picture/EntryFromPicture.h"
#include "picture/PictureDecoder.h"

namespace dw::cli {

namespace {

// What a picture too large for a bitmap, but not for the decoder, can do.
constexpr const char* kScaleHint = ": use --scale to fit it";

// One picture's share of the run, worked out on any thread.
struct ConvertedPicture : ConvertedFile {
    std::string code;  // its arrays under the names the picture alone gives them
    std::vector<std::string> names;
};

}  // namespace

// The share of the budget outlives the decoded picture.
void ConvertPictureFile(const std::string& path, const Options& settings, const ConversionSettings& given,
                        MemoryBudget& budget, ConvertedFile& converted) {
    MemoryBudget::Share share(budget);
    const DecodeResult decoded = DecodePictureFile(
        path, [&share](std::uint64_t bytes) { share.hold(bytes); }, &converted.file);
    EntryChoices choices;
    choices.settings = settings.conversion;
    choices.given = given;
    choices.scaleLargePictures = settings.scaleLargePictures;
    choices.largeFit = LayoutOf(settings.output.format).largeFit;
    choices.grid = GridFor(settings.output.frames, path);
    choices.beforeConverting = [&share, &decoded](const ConversionSettings& chosen) {
        share.hold(ConversionMemory(decoded->picture, decoded->laterFrames, chosen));
    };
    converted.entry.front() = EntryFromPicture(decoded, choices).entry;
    // The decoder took the picture whole: only a bitmap cannot hold it.
    const std::optional<Failure>& failure = converted.entry.front().failure();
    converted.scaleWouldFit = failure && failure->what == kTooLarge && decoded && !decoded->isTooLarge();
}

namespace {

ConvertedPicture Convert(const ConversionJob& job, const std::string& path, MemoryBudget& budget) {
    ConvertedPicture converted;
    ConvertPictureFile(path, job.settings, job.given, budget, converted);
    if (!converted.entry.front().isFailure()) {
        std::string entry;
        AppendEntry(entry, path);
        ArrayNames alone;
        converted.code = GenerateCodeText(converted.entry, entry, job.settings.definition, job.settings.code,
                                          job.settings.output, alone);
        converted.names = alone.given();
    }
    return converted;
}

// "--frame 20x20 --spacing 1 leaves no whole frame in hero.png (16x8)".
std::string GridMisfit(const FrameGrid& grid, const std::string& path, const Bitmap& picture) {
    std::string said = "--frame " + std::to_string(grid.width) + "x" + std::to_string(grid.height);
    if (grid.spacing > 0) said += " --spacing " + std::to_string(grid.spacing);
    return said + " leaves no whole frame in " + path + " (" + std::to_string(picture.width()) + "x" +
           std::to_string(picture.height()) + ")";
}

}  // namespace

int HelperThreads(std::size_t pictures) {
    cpu_set_t allowed;
    std::size_t cpus = std::max(1u, std::thread::hardware_concurrency());
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cpus = static_cast<std::size_t>(std::max(1, CPU_COUNT(&allowed)));
    return static_cast<int>(std::min(cpus, pictures)) - 1;
}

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
        // Known only now, from the file the worker read: no picture is opened twice.
        if (out.replaces(converted.file)) {
            tally.outputIsPicture = true;
            return tally;
        }
        const PictureEntry& picture = converted.entry.front();
        if (picture.isFailure()) {
            ++tally.failed;
            // The listing's text, reason included.
            Report(path, picture.failure()->text() + (converted.scaleWouldFit ? kScaleHint : ""));
            continue;
        }
        const FrameGrid& grid = job.settings.output.frames;
        if (job.gridGiven && !GridFitsAFrame(grid, picture.image().width(), picture.image().height())) {
            tally.gridMisfit = GridMisfit(grid, path, picture.image());
            return tally;
        }
        ++tally.converted;
        if (job.pngFolder != nullptr) {
            const int spacing = picture.grid().spacing;  // the options' or the file name's
            const Result<std::string> sheet = EncodeSheetPng(picture.frames(), spacing, kMaxDecodedSide);
            const Result<void> written =
                sheet ? job.pngFolder->writeFile(path, SheetPngName(path, picture.frames(), spacing), *sheet)
                      : Result<void>(Failure{path, sheet.failure().reason});
            if (!written) {
                tally.bmpFailed = true;
                Report(written.failure());
            }
        }
        if (job.gifFolder != nullptr) {
            const Result<std::string> animation = EncodeAnimatedGif(picture.frames());
            const Result<void> written = animation ? job.gifFolder->writeFile(path, AnimatedGifName(path), *animation)
                                                   : Result<void>(Failure{path, animation.failure().reason});
            if (!written) {
                tally.bmpFailed = true;
                Report(written.failure());
            }
        }
        if (job.bmpFolder != nullptr) {
            if (const Result<void> written = job.bmpFolder->write(path, picture.image()); !written) {
                tally.bmpFailed = true;
                Report(written.failure());
            }
        }
        if (job.xbmFolder != nullptr) {
            if (const Result<void> written = job.xbmFolder->writeXbm(path, picture.image(), job.settings.output.invert);
                !written) {
                tally.bmpFailed = true;
                Report(written.failure());
            }
        }
        std::string entry;
        AppendEntry(entry, path);
        if (job.fx != nullptr) {
            AddFxPicture(*job.fx, names.claim(SheetArrayName(entry, job.settings.output.frames)), picture,
                         job.settings.output.mask);
            continue;
        }
        // The code made ahead holds, unless an earlier picture took one of its names.
        std::string code = names.takeAll(converted.names)
                               ? converted.code
                               : GenerateCodeText(converted.entry, entry, job.settings.definition, job.settings.code,
                                                  job.settings.output, names);
        if (job.header) {
            header.code += code;
            header.pictures.push_back(HeaderPictureNames(entry, converted.entry).front());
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
