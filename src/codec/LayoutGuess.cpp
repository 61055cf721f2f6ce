#include "codec/LayoutGuess.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "codec/DrawingScore.h"
#include "codec/SheetParser.h"

namespace dw {

namespace {

// The sizes the consoles' and displays' libraries draw most: sprites, tiles,
// the screens, the Arduboy2 logo.
constexpr PictureSize kUsualSizes[] = {
    {8, 8},  {16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 64}, {128, 32},  {84, 48}, {88, 16}, {16, 8},
    {8, 16}, {32, 16}, {16, 32}, {64, 32}, {32, 64}, {96, 16}, {72, 40},  {128, 128}, {96, 96}, {16, 24}, {24, 16}};

// How much each hint counts, in points of the score.
constexpr double kPolarity = 12;      // at most, for a picture whose 1 bits are all its background
constexpr double kHeaderHabit = 1.5;  // a header where the format's code has none, or none where it has one
constexpr double kTurned = 1;         // the seed's turned layout, rarer than the plain one
constexpr double kNamedSize = 8;      // the size NAME_width and NAME_height give
constexpr double kCallSize = 8;       // the size a call drawing the array passes beside it
constexpr double kLineWidth = 3;      // a line of the table is a row (or a page) of this width
constexpr double kLineCount = 1;      // and the lines are its rows (or pages)
constexpr double kUsualSize = 1.5;
constexpr double kAspect = 2;         // per doubling past 4:1
constexpr double kMaskGiven = 0.5;    // a mask mode the parser would not take by itself
constexpr double kHeaderAsData = 20;  // the decimal values of a header read as pixels

// The byte side of a layout: a row layout's width is 8 pixels a byte; a
// page layout's (and the turned record's) height is 8 rows a byte.
ByteAxis ShapeAxis(const OutputLayout& layout) {
    return layout.turned || layout.switches.axis == ByteAxis::Column ? ByteAxis::Column : ByteAxis::Row;
}

// Every W x H of a frame of `bytes` values in a layout.
std::vector<PictureSize> ShapesOf(std::size_t bytes, ByteAxis axis) {
    std::vector<PictureSize> shapes;
    for (std::size_t groups = 1; groups <= 32 && groups <= bytes; ++groups) {
        if (bytes % groups != 0) continue;
        const std::size_t other = bytes / groups;
        const int grouped = std::min(static_cast<int>(groups) * 8, kLargestBitmapSide);
        if (other > static_cast<std::size_t>(kLargestBitmapSide)) continue;
        const int side = static_cast<int>(other);
        // A row layout: `groups` bytes a row; a page layout: `groups` pages.
        shapes.push_back(axis == ByteAxis::Row ? PictureSize{grouped, side} : PictureSize{side, grouped});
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

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

std::optional<int> SideOf(std::string_view argument) {
    const std::size_t first = argument.find_first_not_of(" \t\r\n");
    const std::size_t last = argument.find_last_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view digits = argument.substr(first, last - first + 1);
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    const int side = std::stoi(std::string(digits));
    return side >= 1 && side <= kLargestBitmapSide ? std::optional<int>(side) : std::nullopt;
}

// The sizes the calls that draw the array give with it: the two numbers
// after it (drawBitmap(x, y, bitmap, w, h, colour)) or before it
// (drawXBM(x, y, w, h, bitmap)), for each call after the table.
std::vector<PictureSize> CallSizes(std::string_view code, const CodeArray& array) {
    std::vector<PictureSize> sizes;
    if (array.name.empty()) return sizes;
    for (std::size_t at = code.find(array.name, array.close); at != std::string_view::npos;
         at = code.find(array.name, at + 1)) {
        const std::size_t end = at + array.name.size();
        if ((at > 0 && IsNameCharacter(code[at - 1])) || (end < code.size() && IsNameCharacter(code[end]))) continue;
        // The call's arguments: back to its '(' and on to its ')', in one statement.
        const std::size_t open = code.find_last_of("(;{}", at);
        const std::size_t close = code.find_first_of(");{}", end);
        if (open == std::string_view::npos || code[open] != '(' || close == std::string_view::npos ||
            code[close] != ')')
            continue;
        std::vector<std::string_view> arguments;
        std::size_t from = open + 1;
        std::size_t self = 0;
        for (std::size_t i = from; i <= close; ++i) {
            if (i != close && code[i] != ',') continue;
            if (from <= at && at < i) self = arguments.size();
            arguments.push_back(code.substr(from, i - from));
            from = i + 1;
        }
        const auto pairAt = [&](std::size_t first) {
            if (first + 1 >= arguments.size()) return;
            const std::optional<int> w = SideOf(arguments[first]);
            const std::optional<int> h = SideOf(arguments[first + 1]);
            if (w && h) sizes.push_back({*w, *h});
        };
        pairAt(self + 1);
        if (self >= 2) pairAt(self - 2);
    }
    return sizes;
}

double ShapeHint(const CodeArray& array, const std::vector<PictureSize>& callSizes, PictureSize size, ByteAxis axis) {
    double hint = 0;
    if (size.width == array.namedWidth && size.height == array.namedHeight) hint += kNamedSize;
    if (std::any_of(callSizes.begin(), callSizes.end(),
                    [&](PictureSize call) { return call.width == size.width && call.height == size.height; }))
        hint += kCallSize;
    const TableLines& lines = array.rowStarts.size() > 1 ? array.firstRow : array.table;
    if (lines.broken) {
        const std::size_t lineWidth = axis == ByteAxis::Row ? 8 * lines.firstLineValues : lines.firstLineValues;
        const std::size_t lineCount = axis == ByteAxis::Row ? lines.lines : 8 * lines.lines;
        if (lineWidth == static_cast<std::size_t>(size.width)) {
            hint += kLineWidth;
            if (lineCount == static_cast<std::size_t>(size.height)) hint += kLineCount;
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

struct Trial {
    OutputSettings settings;
    std::optional<PictureSize> size;
    double hint = 0;
};

std::vector<Trial> TrialsOf(std::string_view code, const CodeArrays& arrays, std::size_t index) {
    const CodeArray& array = arrays.arrays[index];
    const std::vector<PictureSize> callSizes = CallSizes(code, array);
    std::vector<Trial> trials;
    for (const OutputLayout& layout : OutputLayouts()) {
        // Custom's switches are another row's unless the user gives them.
        if (layout.switchesFromUser) continue;
        OutputSettings settings;
        settings.format = layout.format;
        const double habit = layout.turned ? -kTurned : 0;
        // With its header, if it has one: a given size never overrides it.
        const Result<ParsedSheet> own = ReadSheetArray(code, arrays, index, settings, std::nullopt);
        const bool header = own && own->options.size;
        if (header) {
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
                                      (LeadsWithHeaderNumbers(array) ? kHeaderAsData : 0);
            const ByteAxis axis = ShapeAxis(layout);
            for (const std::size_t count : FrameValueCounts(array))
                for (const PictureSize shape : ShapesOf(count, axis))
                    for (const bool invert : {false, true}) {
                        settings.invert = invert;
                        trials.push_back({settings, shape, headerHint + ShapeHint(array, callSizes, shape, axis)});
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
    for (const Trial& trial : TrialsOf(code, arrays, index)) {
        Result<ParsedSheet> read = ReadSheetArray(code, arrays, index, trial.settings, trial.size);
        if (!read || read->frames.empty()) continue;
        const OutputLayout& layout = LayoutOf(trial.settings.format);
        std::vector<Bitmap> images;
        for (const Frame& frame : read->frames) images.push_back(frame.image);
        const double cost = NoiseCost(images, ShapeAxis(layout));
        LayoutReading reading{trial.settings, trial.size, read->options.size, std::move(read->frames), 0};
        reading.score = 100 * (1 - cost) + trial.hint + PolarityHint(reading.frames, reading.settings);
        const auto same = std::find_if(readings.begin(), readings.end(), [&](const LayoutReading& other) {
            return SamePictures(other.frames, reading.frames);
        });
        if (same == readings.end())
            readings.push_back(std::move(reading));
        else if (reading.score > same->score)
            *same = std::move(reading);
    }
    std::stable_sort(readings.begin(), readings.end(),
                     [](const LayoutReading& a, const LayoutReading& b) { return a.score > b.score; });
    return readings;
}

}  // namespace dw
