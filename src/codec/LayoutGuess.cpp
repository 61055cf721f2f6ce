#include "codec/LayoutGuess.h"

#include <algorithm>
#include <cmath>

#include "codec/DrawingScore.h"
#include "codec/GuessEvidence.h"
#include "codec/PlusMaskReading.h"
#include "codec/SheetParser.h"

namespace dw {

namespace {

// The sizes the consoles' and displays' libraries draw most: sprites, tiles,
// the screens, the Arduboy2 logo.
constexpr PictureSize kUsualSizes[] = {
    {8, 8},  {16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 64}, {128, 32},  {84, 48}, {88, 16}, {16, 8},
    {8, 16}, {32, 16}, {16, 32}, {64, 32}, {32, 64}, {96, 16}, {72, 40},  {128, 128}, {96, 96}, {16, 24}, {24, 16}};

// How much each hint counts, in points of the score.
constexpr double kPolarity = 8;       // at most, for a picture whose 1 bits are all its background
constexpr double kHeaderHabit = 1.5;  // a header where the format's code has none, or none where it has one
constexpr double kTurned = 1;         // the seed's turned layout, rarer than the plain one
constexpr double kNamedSize = 8;      // the size NAME_width and NAME_height give
constexpr double kCallSize = 8;       // the size a call drawing the array passes beside it
constexpr double kImageSize = 12;     // a mask beside its image has the image's size
constexpr double kCommentSize = 6;    // a size a comment before the table or in it writes
constexpr double kLineWidth = 3;      // a line of the table is a row (or a page) of this width
constexpr double kLineCount = 1;      // and the lines are its rows (or pages)
constexpr double kUsualSize = 1.5;
constexpr double kAspect = 2;         // per doubling past 4:1
constexpr double kMaskGiven = 0.5;    // a mask mode the parser would not take by itself
constexpr double kHeaderAsData = 20;  // the decimal values of a header read as pixels
// A size header that some format reads and the values fit exactly (whole
// frames) is rarely there by chance: readings that take it for pixels, or
// invent a shape for them, come after it.
constexpr double kIgnoresHeader = 40;
constexpr double kSameBits = 40;  // a reading of bits a better one shows already (see GuessLayouts)
// The data as written needs no option: a format's background is its 0 bits,
// so of a picture and its negative, which look alike, the plain one wins.
constexpr double kInvertGiven = 10;
// Binary literals show the pixels of a row as the author drew them, the
// leftmost digit the leftmost pixel: a table mostly of them is rows, high
// bit first, as drawn (not turned).
constexpr double kBinaryRows = 4;
// The code names the library that draws the format (its call, its header).
constexpr double kLibraryNamed = 6;
// Mixed padding bits: the unused bits of a layout are all 0 as converters
// write them (or all 1, as some hand-typed binary literals have them); each
// bit that strays from the others counts against a reading that reads data
// no one wrote that way, up to the whole of it from six bits on.
constexpr double kPaddingStray = 10;
constexpr double kPaddingSet = 60;
constexpr double kBlankOfDrawing = 100;

// The byte side of a layout: a row layout's width is 8 pixels a byte; a
// page layout's (and the turned record's) height is 8 rows a byte.
ByteAxis ShapeAxis(const OutputLayout& layout) {
    return layout.turned || layout.switches.axis == ByteAxis::Column ? ByteAxis::Column : ByteAxis::Row;
}

// Every W x H of a frame of `bytes` values in a layout: first the sizes the
// code names that fit (padding bits and all, one frame or several), then
// those of whole bytes.
std::vector<PictureSize> ShapesOf(std::size_t bytes, ByteAxis axis, const std::vector<PictureSize>& hinted) {
    std::vector<PictureSize> shapes;
    const auto add = [&](PictureSize size) {
        if (std::find(shapes.begin(), shapes.end(), size) == shapes.end()) shapes.push_back(size);
    };
    for (const PictureSize size : hinted)
        if (bytes % FrameByteCount(size.width, size.height, axis) == 0) add(size);
    for (std::size_t groups = 1; groups <= 32 && groups <= bytes; ++groups) {
        if (bytes % groups != 0) continue;
        const std::size_t other = bytes / groups;
        const int grouped = std::min(static_cast<int>(groups) * 8, kLargestBitmapSide);
        if (other > static_cast<std::size_t>(kLargestBitmapSide)) continue;
        const int side = static_cast<int>(other);
        // A row layout: `groups` bytes a row; a page layout: `groups` pages.
        add(axis == ByteAxis::Row ? PictureSize{grouped, side} : PictureSize{side, grouped});
    }
    return shapes;
}

// The values of one frame of a table without a header, for each count of
// frames its comments or constants give.
std::vector<std::size_t> FrameValueCounts(const CodeArray& array) {
    const bool rows = array.rowStarts.size() > 1;
    const std::size_t values = rows ? array.rowStarts[1] - array.rowStarts[0] : array.values.size();
    std::vector<std::size_t> counts{values};
    const std::size_t frames =
        array.namedFrames > 0 ? static_cast<std::size_t>(array.namedFrames) : array.frameComments;
    if (!rows && frames > 1 && values % frames == 0) counts.push_back(values / frames);
    return counts;
}

// The sizes the code gives, besides the table's lines: what the calls
// drawing it pass, what comments write, what a mask's image has.
struct GivenSizes {
    std::vector<PictureSize> calls;
    std::vector<PictureSize> comments;
    std::vector<PictureSize> image;
};

bool Holds(const std::vector<PictureSize>& sizes, PictureSize size) {
    return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

double ShapeHint(const CodeArray& array, const GivenSizes& given, PictureSize size, ByteAxis axis) {
    double hint = 0;
    if (Holds(given.comments, size)) hint += kCommentSize;
    if (Holds(given.image, size)) hint += kImageSize;
    if (size.width == array.namedWidth && size.height == array.namedHeight) hint += kNamedSize;
    if (Holds(given.calls, size)) hint += kCallSize;
    const TableLines& lines = array.rowStarts.size() > 1 ? array.firstRow : array.table;
    if (lines.broken) {
        // The bytes of a row (its last one holding padding) or of a page.
        const auto lineBytes = static_cast<std::size_t>(axis == ByteAxis::Row ? RowBytes(size.width) : size.width);
        const auto lineCount = static_cast<std::size_t>(axis == ByteAxis::Row ? size.height : RowBytes(size.height));
        if (lineBytes == lines.firstLineValues) {
            hint += kLineWidth;
            if (lineCount == lines.lines) hint += kLineCount;
        }
    }
    for (const PictureSize usual : kUsualSizes)
        if (usual.width == size.width && usual.height == size.height) hint += kUsualSize;
    const double aspect = std::abs(std::log2(static_cast<double>(size.width) / size.height));
    return hint - kAspect * std::max(0.0, aspect - 2);
}

// The background of a drawing is mostly the format's 0 bits, as a screen
// is mostly unlit or a page mostly blank, and so is its border (a filled
// shape may cover more than half of it): a reading is less likely the more
// of its background its 1 bits are.
double PolarityHint(const std::vector<Frame>& frames, const OutputSettings& settings) {
    double pixels = 0;
    double ones = 0;
    double border = 0;
    double borderOnes = 0;
    for (const Frame& frame : frames) {
        const Bitmap bits = OnePixels(frame, settings);
        for (int y = 0; y < bits.height(); ++y)
            for (int x = 0; x < bits.width(); ++x) {
                const double one = bits.pixel(x, y) ? 1 : 0;
                pixels += 1;
                ones += one;
                if (x == 0 || y == 0 || x + 1 == bits.width() || y + 1 == bits.height()) {
                    border += 1;
                    borderOnes += one;
                }
            }
    }
    if (pixels == 0) return 0;
    const double share = 0.7 * ones / pixels + 0.3 * borderOnes / border;
    // The share of the picture its ink takes, as the reading draws it.
    const double ink = settings.invert ? 1 - share : share;
    return -kPolarity * std::max(0.0, 2 * ink - 1);
}

// Decimal values before hexadecimal or binary ones are a size header, not data.
bool LeadsWithHeaderNumbers(const CodeArray& array) {
    if (array.values.size() < 3 || array.values[0].prefixed || array.values[1].prefixed) return false;
    return std::any_of(array.values.begin() + 2, array.values.end(), [](const CodeValue& v) { return v.prefixed; });
}

bool MostlyBinary(const CodeArray& array) {
    const auto binary =
        std::count_if(array.values.begin(), array.values.end(), [](const CodeValue& v) { return v.binary; });
    return 2 * static_cast<std::size_t>(binary) > array.values.size();
}

double BinaryHint(const CodeArray& array, const OutputLayout& layout) {
    const bool drawn =
        !layout.turned && layout.switches.axis == ByteAxis::Row && layout.switches.first == FirstPixel::HighBit;
    return drawn && MostlyBinary(array) ? kBinaryRows : 0;
}

struct Trial {
    OutputSettings settings;
    std::optional<PictureSize> size;
    double hint = 0;
};

// For a mask array (NAME_mask beside NAME), the sizes its image reads with
// a header of its own (in the layouts that read it so) or is named or drawn
// with (in any layout).
struct ImageSize {
    PictureSize size;
    const OutputLayout* layout = nullptr;  // null for any
};

std::vector<ImageSize> ImageSizesOfMask(std::string_view code, const CodeArrays& arrays, std::size_t mask,
                                        const std::vector<const OutputLayout*>& layouts) {
    std::vector<ImageSize> sizes;
    for (std::size_t image = 0; image < arrays.arrays.size(); ++image) {
        if (image == mask || MaskArrayOf(arrays, image) != mask) continue;
        const CodeArray& array = arrays.arrays[image];
        for (const OutputLayout* layout : layouts) {
            OutputSettings settings;
            settings.format = layout->format;
            const Result<ParsedSheet> own = ReadSheetArray(code, arrays, image, settings, std::nullopt);
            if (own && own->options.size && !own->frames.empty())
                sizes.push_back({{own->frames.front().image.width(), own->frames.front().image.height()}, layout});
        }
        if (array.namedWidth > 0 && array.namedHeight > 0 && array.namedWidth <= kLargestBitmapSide &&
            array.namedHeight <= kLargestBitmapSide)
            sizes.push_back({{static_cast<int>(array.namedWidth), static_cast<int>(array.namedHeight)}});
        for (const PictureSize call : CallSizes(code, array)) sizes.push_back({call});
    }
    return sizes;
}

// The image's size in a layout: its own, or that of a layout of the same
// bytes (a mask without a header beside an image with one).
std::vector<PictureSize> ImageSizesIn(const std::vector<ImageSize>& sizes, const OutputLayout& layout) {
    std::vector<PictureSize> in;
    for (const ImageSize& image : sizes)
        if (image.layout == nullptr ||
            (image.layout->turned == layout.turned && image.layout->switches.axis == layout.switches.axis &&
             image.layout->switches.first == layout.switches.first))
            in.push_back(image.size);
    return in;
}

std::vector<Trial> TrialsOf(std::string_view code, const CodeArrays& arrays, std::size_t index) {
    const CodeArray& array = arrays.arrays[index];
    // Custom's switches are another row's unless the user gives them.
    std::vector<const OutputLayout*> layouts;
    for (const OutputLayout& layout : OutputLayouts())
        if (!layout.switchesFromUser) layouts.push_back(&layout);
    const std::vector<ImageSize> imageSizes = ImageSizesOfMask(code, arrays, index, layouts);
    GivenSizes given{CallSizes(code, array), CommentSizes(code, array), {}};
    std::vector<PictureSize> hinted;
    for (const std::vector<PictureSize>* sizes : {&given.calls, &given.comments})
        hinted.insert(hinted.end(), sizes->begin(), sizes->end());
    if (array.namedWidth > 0 && array.namedHeight > 0 && array.namedWidth <= kLargestBitmapSide &&
        array.namedHeight <= kLargestBitmapSide)
        hinted.push_back({static_cast<int>(array.namedWidth), static_cast<int>(array.namedHeight)});
    // Which read with a header of their own: a given size never overrides it.
    std::vector<bool> headers;
    for (const OutputLayout* layout : layouts) {
        OutputSettings settings;
        settings.format = layout->format;
        const Result<ParsedSheet> own = ReadSheetArray(code, arrays, index, settings, std::nullopt);
        headers.push_back(own && own->options.size);
    }
    const bool headerFits = std::find(headers.begin(), headers.end(), true) != headers.end();
    std::vector<Trial> trials;
    for (std::size_t l = 0; l < layouts.size(); ++l) {
        const OutputLayout& layout = *layouts[l];
        OutputSettings settings;
        settings.format = layout.format;
        const double habit = (layout.turned ? -kTurned : 0) + (NamesTheLibrary(code, layout) ? kLibraryNamed : 0) +
                             BinaryHint(array, layout);
        if (headers[l]) {
            const double headerHint = habit - (layout.sizeAsArguments ? kHeaderHabit : 0);
            // Frames or a plus mask: the parser's own choice first, then the others.
            for (const MaskMode mask : layout.sprites ? std::vector{MaskMode::Auto, MaskMode::None, MaskMode::Plus}
                                                      : std::vector{MaskMode::Auto}) {
                settings.mask = mask;
                for (const bool invert : {false, true}) {
                    settings.invert = invert;
                    trials.push_back({settings, std::nullopt, headerHint - (mask == MaskMode::Auto ? 0 : kMaskGiven)});
                }
            }
            settings.mask = MaskMode::Auto;
        } else {
            const double headerHint = habit - (layout.sizeAsArguments ? 0 : kHeaderHabit) -
                                      (LeadsWithHeaderNumbers(array) ? kHeaderAsData : 0) -
                                      (headerFits ? kIgnoresHeader : 0);
            const ByteAxis axis = ShapeAxis(layout);
            given.image = ImageSizesIn(imageSizes, layout);
            std::vector<PictureSize> shapesHinted = given.image;
            shapesHinted.insert(shapesHinted.end(), hinted.begin(), hinted.end());
            for (const std::size_t count : FrameValueCounts(array))
                for (const PictureSize shape : ShapesOf(count, axis, shapesHinted))
                    for (const bool invert : {false, true}) {
                        settings.invert = invert;
                        trials.push_back({settings, shape, headerHint + ShapeHint(array, given, shape, axis)});
                    }
        }
        // The bit stream of drawCompressed holds its own size.
        if (layout.sprites && !layout.fxImage) {
            settings.compress = true;
            for (const bool invert : {false, true}) {
                settings.invert = invert;
                trials.push_back({settings, std::nullopt, habit});
            }
        }
    }
    return trials;
}

// The data of a reading, less its size header: each row of a table of
// frames, or the whole table, holding whole frames.
std::vector<Bytes> DataOf(const CodeArray& array, const LayoutReading& reading) {
    const std::size_t header = !reading.header ? 0 : LayoutOf(reading.settings.format).fxImage ? 4 : 2;
    std::vector<std::size_t> starts = array.rowStarts.size() > 1 ? array.rowStarts : std::vector<std::size_t>{0};
    starts.push_back(array.values.size());
    std::vector<Bytes> rows;
    for (std::size_t row = 0; row + 1 < starts.size(); ++row) {
        Bytes& data = rows.emplace_back();
        for (std::size_t i = starts[row] + header; i < starts[row + 1]; ++i)
            data.push_back(static_cast<std::uint8_t>(array.values[i].byte.value_or(0)));
    }
    return rows;
}

PaddingCount PaddingOf(const CodeArray& array, const LayoutReading& reading) {
    PaddingCount count;
    if (reading.settings.compress || reading.frames.empty()) return count;
    const Frame& frame = reading.frames.front();
    const Bytes used =
        UsedBits({frame.image.width(), frame.image.height()}, reading.settings.format, frame.mask.has_value());
    for (const Bytes& data : DataOf(array, reading)) CountPadding(data, used, count);
    return count;
}

// A plus mask the name says (not a mask sheet beside its image) or the
// values show (each image byte inside the mask byte after it, which real
// plus masks keep and frames rarely do) is the reading's; values that stray
// from their masks say it is none.
constexpr double kPlusMaskNamed = 16;
constexpr double kPlusMaskNests = 12;
double PlusMaskHint(const CodeArrays& arrays, std::size_t index, const LayoutReading& reading) {
    if (reading.frames.empty() || !reading.frames.front().mask) return 0;
    const CodeArray& array = arrays.arrays[index];
    double hint = PlusMaskByName(arrays, array.name).value_or(false) ? kPlusMaskNamed : 0;
    bool nests = true;
    bool strays = false;
    for (const Bytes& data : DataOf(array, reading)) {
        const std::optional<bool> byValues = PlusMaskByValues(data);
        nests = nests && byValues.value_or(false);
        strays = strays || !byValues.value_or(true);
    }
    if (strays) return hint - kPlusMaskNests;
    return hint + (nests ? kPlusMaskNests : 0);
}

double PaddingHint(const PaddingCount& padding) {
    const std::size_t stray = std::min(padding.set, padding.bits - padding.set);
    if (stray == 0) return 0;
    const std::size_t drawn = std::min(padding.pixelsSet, padding.pixels - padding.pixelsSet);
    if (drawn == 0) return -kBlankOfDrawing;
    return -std::min(kPaddingSet, kPaddingStray * static_cast<double>(stray));
}

// Pictures the same on both sides rather than above and below stand upright.
constexpr double kUpright = 2;

// The picture drawn in the comments beside the table is the reading's.
constexpr double kCommentArt = 30;

// The drawing score in points: 100 for a plain drawing, 0 for noise. A few
// pixels say little either way (a 5x5 sprite's corners look like noise):
// the score of a small picture is drawn towards the middle, half way at
// kFewPixels pixels.
constexpr double kFewPixels = 64;
double DrawingPoints(double cost, const std::vector<Frame>& frames) {
    double pixels = 0;
    for (const Frame& frame : frames) pixels += static_cast<double>(frame.image.width() * frame.image.height());
    const double trust = pixels / (pixels + kFewPixels);
    return 50 + trust * (50 - 100 * cost);
}

double ArtHint(const std::vector<std::string_view>& art, const std::vector<Bitmap>& ones) {
    return !art.empty() && DrawsTheArt(art, ones) ? kCommentArt : 0;
}

// The count of frames the comments ("// frame 1") or a constant give: a
// reading of another count goes against the author's word.
constexpr double kOtherFrameCount = 6;
double FrameCountHint(const CodeArray& array, std::size_t frames) {
    const std::size_t stated =
        array.namedFrames > 0 ? static_cast<std::size_t>(array.namedFrames) : array.frameComments;
    return stated > 1 && frames != stated ? -kOtherFrameCount : 0;
}

bool SamePictures(const std::vector<Frame>& a, const std::vector<Frame>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].image != b[i].image || a[i].mask != b[i].mask) return false;
    return true;
}

}  // namespace

std::vector<LayoutReading> GuessLayouts(std::string_view code, const CodeArrays& arrays, std::size_t index) {
    std::vector<LayoutReading> readings;
    if (index >= arrays.arrays.size()) return readings;
    const std::vector<std::string_view> art = CommentArt(code, arrays.arrays[index]);
    for (const Trial& trial : TrialsOf(code, arrays, index)) {
        Result<ParsedSheet> read = ReadSheetArray(code, arrays, index, trial.settings, trial.size);
        if (!read || read->frames.empty()) continue;
        const OutputLayout& layout = LayoutOf(trial.settings.format);
        std::vector<Bitmap> images;
        for (const Frame& frame : read->frames) images.push_back(frame.image);
        const double cost = NoiseCost(images, ShapeAxis(layout));
        LayoutReading reading{trial.settings, trial.size, read->options.size, std::move(read->frames), 0};
        std::vector<Bitmap> ones;
        for (const Frame& frame : reading.frames) ones.push_back(OnePixels(frame, reading.settings));
        reading.score = DrawingPoints(cost, reading.frames) + trial.hint +
                        PolarityHint(reading.frames, reading.settings) - (trial.settings.invert ? kInvertGiven : 0) +
                        PaddingHint(PaddingOf(arrays.arrays[index], reading)) + ArtHint(art, ones) +
                        PlusMaskHint(arrays, index, reading) +
                        FrameCountHint(arrays.arrays[index], reading.frames.size()) + kUpright * UprightSymmetry(ones);
        const auto same = std::find_if(readings.begin(), readings.end(), [&](const LayoutReading& other) {
            return SamePictures(other.frames, reading.frames);
        });
        if (same == readings.end())
            readings.push_back(std::move(reading));
        else if (reading.score > same->score)
            *same = std::move(reading);
    }
    const auto byScore = [](const LayoutReading& a, const LayoutReading& b) { return a.score > b.score; };
    std::stable_sort(readings.begin(), readings.end(), byScore);
    // A reading of the same bits as a better one in another format's colours
    // shows the user nothing new: the readings of other bits come before it.
    std::vector<std::vector<Bitmap>> shown;
    for (LayoutReading& reading : readings) {
        std::vector<Bitmap> ones;
        for (const Frame& frame : reading.frames) ones.push_back(OnePixels(frame, reading.settings));
        if (std::find(shown.begin(), shown.end(), ones) != shown.end())
            reading.score -= kSameBits;
        else
            shown.push_back(std::move(ones));
    }
    std::stable_sort(readings.begin(), readings.end(), byScore);
    return readings;
}

}  // namespace dw
