#pragma once
// The window's flow for pictures named on its command line or dropped on it,
// without the window: one picture is a single conversion, more are a batch.
// The code is streamed array by array, which gives the same text as
// generating it for all slots at once. Several pictures are decoded and
// converted on one thread per CPU; everything written keeps their order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bitmap/PictureEntry.h"
#include "files/RegularFile.h"
#include "options/Options.h"

namespace dw {

struct FxData;

namespace cli {

class BmpFolder;
class MemoryBudget;
class OutputStream;

// The pictures decoded and converted at once hold at most about this much,
// one picture larger than it alone.
inline constexpr std::uint64_t kBatchMemory = 512 * 1024 * 1024;

// One picture file as a run converts it, on any thread.
struct ConvertedFile {
    // The one entry, in the natural layout: the window's batch would hold the
    // same; --bmp writes its picture. Or its failure with the reason.
    ImageSlots entry{PictureEntry{}};
    std::optional<FileId> file;  // the file its name led to, as it was read
    bool scaleWouldFit = false;  // refused as too large for a bitmap, which --scale mends
};

// The name is opened by its bytes as given; `given` is what a pure black
// and white picture is converted with.
void ConvertPictureFile(const std::string& path, const Options& settings, const ConversionSettings& given,
                        MemoryBudget& budget, ConvertedFile& converted);

// Threads besides this one, which works too: together one for each CPU
// this process may use, and none for a single picture.
int HelperThreads(std::size_t pictures);

struct ConversionJob {
    std::vector<std::string> pictures;  // FileList entries, the bytes as given
    Options settings;                   // the conversion choices among them
    // What a pure black and white picture is converted with: the options of
    // this command line alone, none from the preferences.
    ConversionSettings given;
    bool lineFeeds = false;
    bool header = false;             // the whole code as a header file, as the window's "Save .h..." writes it
    BmpFolder* bmpFolder = nullptr;  // --bmp, or null
    BmpFolder* xbmFolder = nullptr;  // --xbm, or null
    BmpFolder* pngFolder = nullptr;  // --png, or null
    BmpFolder* gifFolder = nullptr;  // --gif, or null
    // The frame grid is this command line's own (--frame): a picture it fits
    // no frame in stops the run. One from the preferences leaves such a
    // picture whole, as the window does.
    bool gridGiven = false;
    FxData* fx = nullptr;  // --fx: the pictures go there instead of the code, or null
};

struct ConversionTally {
    int converted = 0;
    int failed = 0;  // pictures that gave no bitmap
    bool bmpFailed = false;
    // The output file is one of the pictures: the run stopped at it.
    bool outputIsPicture = false;
    // The --frame grid fits no whole frame in a picture: the run stopped at
    // it, and this says why.
    std::string gridMisfit;
};

// Writes the code of every converted picture to `out` and one line on
// standard error for every failure. Stops at a picture that `out` would
// replace, or that the --frame grid fits no frame in, before anything of
// that picture is written or said.
ConversionTally ConvertPictures(const ConversionJob& job, OutputStream& out);

// CR LF line breaks to LF.
std::string ToLineFeeds(std::string text);

}  // namespace cli
}  // namespace dw
