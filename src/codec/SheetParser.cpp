/*
 * Turns the text of a C array back into frames, using the output settings to decide how its values
 * are to be read. ParseSheet finds the arrays once and lets PictureArray choose one by trial
 * readings, and ReadSheetArray then sends it down one of three paths: whole records, compressed
 * streams, or a plain table of frames. Each path gets its values through ReadArrayRecord as a
 * record, two size bytes followed by the data, then cuts the data into blocks of one frame and
 * decodes them. Problems travel back as a Failure in the Result, and where a table fits more than
 * one reading the choice made is told in the notes.
 */
#include "codec/SheetParser.h"

#include <algorithm>
#include <string_view>

#include "bitmap/Text.h"
#include "codec/Compression.h"
#include "codec/PlusMaskReading.h"
#include "codec/Rotation.h"

namespace dw {

namespace {

// Also the answer when the image streams differ in size among themselves, or when a side is over
// 255.
constexpr const char* kBadStream = "Error: compressed data ends early or runs past the picture";
// Concerns the masks: given when their streams do not decode, or differ from the images in number
// or size.
constexpr const char* kMixedStreams = "Error: compressed frames of different sizes";
// Pages without a size header: a line of values is one page, W values long
// (a row of a table of frames on one line is one page too).
std::optional<PictureSize> GuessPages(const CodeArray& array, std::size_t frames, bool plus) {
    // With a row for each frame, firstRow already describes a single frame; otherwise the lines of
    // the whole table are counted and must be shared out among the frames.
    const bool rows = array.rowStarts.size() > 1;
    const TableLines& lines = rows ? array.firstRow : array.table;
    // A table written on one unbroken line says nothing about its pages, and values without a
    // prefix are not taken as page data, so neither gets a guess.
    if ((!lines.broken && !rows) || array.values.empty() || !array.values[0].prefixed) return std::nullopt;
    // A plus mask puts two values in each column: a line of 32 values is then a page 16 pixels
    // wide.
    const std::size_t width = plus ? lines.firstLineValues / 2 : lines.firstLineValues;
    // A page is 8 pixels high. Four lines holding two frames give 4 / 2 = 2 pages, so a height of
    // 16. The max keeps a frame count of 0 from dividing.
    const std::size_t height = 8 * (lines.lines / std::max<std::size_t>(rows ? 1 : frames, 1));
    // Out of range sizes are left to the table reader's own shape checks.
    if (width < 1 || width > 255 || height < 1 || height > 255) return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

// A view of the values behind the two size bytes. It points into the record, so the record must
// outlive it, and it must hold at least those two bytes, as the subtraction is unsigned.
std::span<const std::uint8_t> DataOf(const Record& record) {
    return {reinterpret_cast<const std::uint8_t*>(record.data()) + 2, record.size() - 2};
}

// The result has `count` bytes whatever the data holds: what lies past its end stays 0. From 6, a
// count of 4 in 8 bytes gives two copied bytes and two zeros. ReadFrameTable relies on this for a
// mask array shorter than the image.
Bytes Slice(std::span<const std::uint8_t> data, std::size_t from, std::size_t count) {
    Bytes out(count, 0);
    for (std::size_t i = 0; i < count && from + i < data.size(); ++i) out[i] = data[from + i];
    return out;
}

std::string Frames(std::size_t count) { return std::to_string(count) + (count == 1 ? " frame" : " frames"); }

// What the reader had to choose: the shape of code without a header and
// without a size, a header of decimal values.
std::vector<std::string> ReadingNotes(const ParsedArray& parsed, bool pagesGuessed) {
    std::vector<std::string> notes;
    // The table reader takes a size from GuessPages like one the user gave, so that guess has to
    // be reported through its own flag.
    if (parsed.shapeGuessed || pagesGuessed)
        notes.push_back("shape guessed from the lines of the table, as no size is given");
    if (parsed.headerOrData) notes.push_back("read with a size header; the values also fit without one");
    return notes;
}

// Joins the notes with "; " and repeats them in brackets after the summary. The summary is set
// here in full, so the plain one must be passed in even when there are no notes.
void Noted(ParsedSheet& result, const std::string& summary, const std::vector<std::string>& notes) {
    for (const std::string& note : notes) result.note += (result.note.empty() ? "" : "; ") + note;
    result.summary = result.note.empty() ? summary : summary + " (" + result.note + ")";
}

// "Error: 8 values, too few for 16x16: 32 needed", with the caret at the
// end of the table.
Failure LengthError(const CodeArray& array, std::size_t values, int w, int h, std::size_t step, bool plus, bool extra) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h) + (plus ? " with a plus mask" : "");
    // With a step of 32, 40 values are "extra" and the message tells of 8 left over, while 20
    // values are too few and the message names the 32 needed.
    const std::string message = extra ? "Error: " + std::to_string(values) + " values, not whole frames of " + size +
                                            " (" + std::to_string(step) +
                                            " values each): " + std::to_string(values % step) + " left over"
                                      : "Error: " + std::to_string(values) + " values, too few for " + size + ": " +
                                            std::to_string(step) + " needed";
    return {{}, message, 0, TextSelection{array.close, 0}};
}

// Every stream of a compressed array, one after another.
std::optional<std::vector<DecompressedPages>> Streams(std::span<const std::uint8_t> data) {
    std::vector<DecompressedPages> streams;
    std::size_t at = 0;
    while (at < data.size()) {
        // Streams follow each other with no separator: the next one begins where `used` says this
        // one ended, so one bad stream makes the rest unreadable and the whole array is given up.
        std::optional<DecompressedPages> stream = DecompressPages(data.subspan(at));
        if (!stream) return std::nullopt;
        // Comparing with the first stream is enough to keep all of them at one size, which lets
        // callers take the size from element 0.
        if (!streams.empty() && (stream->width != streams[0].width || stream->height != streams[0].height))
            return std::nullopt;
        at += stream->used;
        streams.push_back(std::move(*stream));
    }
    // Empty data is a failure too, so a returned vector has at least one stream and its element 0
    // may be read unchecked.
    if (streams.empty()) return std::nullopt;
    return streams;
}

// The array that holds the mask of arrays[image]: the one its name pairs
// with, else the array right after it.
const CodeArray* MaskArrayFor(const CodeArrays& arrays, std::size_t image) {
    if (const std::optional<std::size_t> paired = MaskArrayOf(arrays, image)) return &arrays.arrays[*paired];
    // The result points into `arrays.arrays`; FirstMaskArray turns it back into an index by
    // subtraction. It is null when the image is the last array and has no partner by name.
    return image + 1 < arrays.arrays.size() ? &arrays.arrays[image + 1] : nullptr;
}

// Compressed frames written an array each, NAME_0, NAME_1, ...: the indexes
// of those arrays when arrays[first] is NAME_0 (or NAME_mask_0), else first alone.
std::vector<std::size_t> FrameArraysFrom(const CodeArrays& arrays, std::size_t first) {
    const std::string& name = arrays.arrays[first].name;
    std::vector<std::size_t> found{first};
    if (!name.ends_with("_0")) return found;
    // The stem keeps its underscore: "logo_0" gives "logo_", then "logo_1", "logo_2" and so on are
    // looked up.
    const std::string stem = name.substr(0, name.size() - 1);
    for (int f = 1;; ++f) {
        const std::optional<std::size_t> next = FindArray(arrays, stem + std::to_string(f));
        // The first number missing ends the list: with logo_0, logo_1 and logo_3, just the first
        // two are taken.
        if (!next) return found;
        found.push_back(*next);
    }
}

// Every stream of those arrays, in order, all of one size.
std::optional<std::vector<DecompressedPages>> StreamsOf(std::string_view code, const CodeArrays& arrays,
                                                        const std::vector<std::size_t>& indexes, ByteAxis axis) {
    const PictureSize any{1, 1};  // the streams hold their own size
    std::vector<DecompressedPages> all;
    for (const std::size_t index : indexes) {
        const Result<ParsedArray> parsed = ReadArrayRecord(code, arrays.arrays[index], any, axis);
        if (!parsed) return std::nullopt;
        std::optional<std::vector<DecompressedPages>> streams = Streams(DataOf(parsed->record));
        // Streams has compared the sizes inside one array; this compares them across arrays, again
        // with the very first stream.
        if (!streams ||
            (!all.empty() && ((*streams)[0].width != all[0].width || (*streams)[0].height != all[0].height)))
            return std::nullopt;
        all.insert(all.end(), streams->begin(), streams->end());
    }
    return all;
}

// The mask arrays of compressed frames: NAME_mask_0, ... beside NAME_0, ...;
// else the one mask array of arrays[image].
std::optional<std::size_t> FirstMaskArray(const CodeArrays& arrays, std::size_t image, bool frameArrays) {
    // An array of a numbered set ends in "_0", which is the two characters cut off here: "logo_0"
    // leads to "logo_mask_0". When that name is missing there is no mask, and the array that
    // follows is not tried in its place.
    if (frameArrays) {
        const std::string& name = arrays.arrays[image].name;
        return FindArray(arrays, name.substr(0, name.size() - 2) + "_mask_0");
    }
    const CodeArray* mask = MaskArrayFor(arrays, image);
    if (mask == nullptr) return std::nullopt;
    return static_cast<std::size_t>(mask - arrays.arrays.data());
}

Result<ParsedSheet> ParseRecordFormat(std::string_view code, const CodeArray& array, const OutputSettings& output,
                                      std::optional<PictureSize> size) {
    const bool turned = LayoutOf(output.format).turned;
    // The format stores the picture turned by a quarter, so the size the user gives for the
    // picture has to be swapped for the record: a picture 8 wide and 16 high is looked for as
    // 16x8.
    if (turned && size) size = PictureSize{size->height, size->width};
    const Result<ParsedArray> read = ReadArrayRecord(code, array, size);
    if (!read) return read.failure();
    const ParsedArray& parsed = *read;
    const int w = RecordWidth(parsed.record);
    const int h = RecordHeight(parsed.record);
    const std::size_t frameBytes = FrameByteCount(w, h, ByteAxis::Row);
    const std::size_t data = static_cast<std::size_t>(RecordDataBytes(parsed.record));
    // The values must make whole records of the size (a table's rows are
    // checked by the table reader).
    if (data < frameBytes || data % frameBytes != 0)
        return LengthError(array, data, w, h, frameBytes, false, data > frameBytes);
    const std::size_t frames = data / frameBytes;
    std::vector<std::string> notes = ReadingNotes(parsed, false);
    // One header followed by several frames' worth of values is ambiguous, as the header describes
    // a single frame. All the frames are taken and the note says so.
    if (parsed.rows == 1 && frames > 1)
        notes.push_back("read as " + Frames(frames) + " after one size header; the record alone is the first");
    ParsedSheet result;
    for (std::size_t f = 0; f < frames; ++f) {
        // Each further frame becomes a record of its own by putting the shared size bytes in front
        // of its slice. With 32 bytes a frame, frame 1 starts at 2 + 32 = 34.
        const Record record = frames == 1
                                  ? parsed.record
                                  : parsed.record.substr(0, 2) + parsed.record.substr(2 + f * frameBytes, frameBytes);
        // The turn back comes before the inversion and before the frame is stored, so the caller
        // gets the picture upright.
        Bitmap picture = BitmapOf(turned ? RotateRecord(record, kToNatural) : record);
        // The typed record is kept just where the pixels are its plain decoding: not inverted, not
        // turned, one frame. A picture 12 wide has 4 spare bits in each row's second byte, which
        // the bitmap cannot hold, so writing it again from pixels would lose them.
        if (output.invert)
            picture = Inverted(picture);
        else if (!turned && frames == 1 && RecordOf(picture) != parsed.record)
            result.typedRecord = parsed.record;  // padding bits set
        result.frames.push_back({std::move(picture), std::nullopt, 0});
    }
    result.options = parsed.options;
    Noted(result, parsed.summary, notes);
    return result;
}

Result<ParsedSheet> ParseCompressed(std::string_view code, const CodeArrays& arrays, std::size_t index,
                                    const OutputSettings& output, const LayoutSwitches& layout, bool blackIsOne) {
    const CodeArray& array = arrays.arrays[index];
    const PictureSize any{1, 1};  // the streams hold their own size
    // StreamsOf reads this array again but drops the reader's message. Reading it here first
    // passes that message on, and gives the options for the result.
    const Result<ParsedArray> parsed = ReadArrayRecord(code, array, any, layout.axis);
    if (!parsed) return parsed.failure();
    const std::vector<std::size_t> imageArrays = FrameArraysFrom(arrays, index);
    const std::optional<std::vector<DecompressedPages>> images = StreamsOf(code, arrays, imageArrays, layout.axis);
    if (!images || images->empty()) return Failure{{}, kBadStream};

    std::optional<std::vector<DecompressedPages>> masks;
    const std::optional<std::size_t> maskArray =
        output.mask != MaskMode::None ? FirstMaskArray(arrays, index, imageArrays.size() > 1) : std::nullopt;
    if (maskArray) {
        // An array the table reader cannot read is passed over and the frames stay without masks.
        // One that does read is taken as the mask, and from there on any mismatch with the images
        // is an error, since masks are paired with frames by position.
        if (ReadArrayRecord(code, arrays.arrays[*maskArray], any, layout.axis)) {
            masks = StreamsOf(code, arrays, FrameArraysFrom(arrays, *maskArray), layout.axis);
            if (!masks || masks->size() != images->size() || (*masks)[0].width != (*images)[0].width ||
                (*masks)[0].height != (*images)[0].height)
                return Failure{{}, kMixedStreams};
        }
    }

    ParsedSheet result;
    const int w = (*images)[0].width;
    const int h = (*images)[0].height;
    if (w > 255 || h > 255) return Failure{{}, kBadStream};
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < images->size(); ++i) {
        Frame frame{FrameFromBytes((*images)[i].pages, w, h, layout, blackIsOne), std::nullopt, 0};
        // The mask is decoded with 1 as set whatever the invert setting is; inversion concerns the
        // image bits alone.
        if (masks) frame.mask = FrameFromBytes((*masks)[i].pages, w, h, layout, true);
        // Adds up the compressed size of the images; the bytes of the mask streams are not in the
        // summary.
        bytes += (*images)[i].used;
        result.frames.push_back(std::move(frame));
    }
    result.options = parsed->options;
    // The 1x1 handed to the reader was a stand-by and the real size sits in the streams, so the
    // table counts as having no size header.
    result.options.size = false;
    result.options.wrap = array.wrapped;
    result.summary = SizeSummary(w, h, static_cast<int>(bytes));
    return result;
}

}  // namespace

namespace {

// The table of the formats without a record, uncompressed. The size a
// comment gives is taken only with `commentSize`.
Result<ParsedSheet> ReadFrameTable(std::string_view code, const CodeArrays& arrays, std::size_t index,
                                   const OutputSettings& output, std::optional<PictureSize> size, bool commentSize) {
    const CodeArray& array = arrays.arrays[index];
    const OutputLayout& format = LayoutOf(output.format);
    const LayoutSwitches layout = SwitchesOf(output.format, output.custom);
    const bool blackIsOne = BlackIsOne(layout, output.invert);
    const bool rows = array.rowStarts.size() > 1;
    // Number of frames the lines of the table are shared among in GuessPages: the count the text
    // names, else its frame comments, and at least 1. With rows it is 1, as just the first row is
    // measured.
    const std::size_t frameCount =
        !rows ? std::max<std::size_t>(
                    array.namedFrames > 0 ? static_cast<std::size_t>(array.namedFrames) : array.frameComments, 1)
              : 1;
    // The size the text names for a table without a header.
    const bool sizeFromComment = !size && array.sizeFromComment && commentSize;
    // Takes the size named in the text when the caller gave none and both sides are in range. A
    // size that comes from a comment needs `commentSize`; one named in another way is taken on
    // both attempts of ReadSheetArray.
    if (!size && (!array.sizeFromComment || commentSize) && array.namedWidth >= 1 &&
        array.namedWidth <= kLargestBitmapSide && array.namedHeight >= 1 && array.namedHeight <= kLargestBitmapSide)
        size = PictureSize{static_cast<int>(array.namedWidth), static_cast<int>(array.namedHeight)};
    // The FX library has no separate mask: it is interleaved whatever is asked.
    const bool plusAsked =
        format.sprites && (output.mask == MaskMode::Plus || (format.fxImage && output.mask == MaskMode::External));
    // Remembered before the guess below fills `size`, so that the notes can tell a guessed size
    // from a given one.
    const bool sizeGiven = size.has_value();
    // Lines stand for pages of 8 pixel rows just with column bytes, and a table that opens with a
    // hex header brings its own size, so the guess is limited to the rest.
    if (!size && layout.axis == ByteAxis::Column && !OpensWithHexHeader(array, layout.axis))
        size = GuessPages(array, frameCount, plusAsked);
    const Result<ParsedArray> read = ReadArrayRecord(code, array, size, layout.axis, format.fxImage);
    if (!read) return read.failure();
    const ParsedArray& parsed = *read;
    std::vector<std::string> notes = ReadingNotes(parsed, !sizeGiven && size.has_value());
    if (sizeFromComment && !parsed.options.size)
        notes.push_back("size " + std::to_string(size->width) + "x" + std::to_string(size->height) +
                        " from the comment by the table");

    const int w = RecordWidth(parsed.record);
    const int h = RecordHeight(parsed.record);
    const std::span<const std::uint8_t> data = DataOf(parsed.record);
    const std::size_t frameBytes = FrameByteCount(w, h, layout.axis);
    const bool hasHeader = parsed.options.size;
    // A mask array named after the image is its mask unless told otherwise.
    const bool pairedMask =
        format.sprites && !format.fxImage && output.mask == MaskMode::Auto && MaskArrayOf(arrays, index);
    // Without a header the table's shape cannot tell a plus mask from frames.
    bool plus = plusAsked;
    // In Auto mode the values may fit both ways: at 16x16 a frame takes 32 bytes, so 64 are two
    // frames, or one frame with its mask woven in. 96 bytes are no multiple of 64 and leave no
    // doubt. A mask array paired by name settles the question beforehand, so it skips this.
    if (format.sprites && output.mask == MaskMode::Auto && !pairedMask && hasHeader && !rows && frameBytes > 0 &&
        !data.empty() && data.size() % (2 * frameBytes) == 0) {
        const std::size_t pairs = data.size() / (2 * frameBytes);
        plus = ReadsAsPlusMask(arrays, index, data, frameBytes);
        notes.push_back(plus ? "read as " + Frames(pairs) + " with a plus mask; " + Frames(2 * pairs) +
                                   " without a mask also fit"
                             : "read as " + Frames(2 * pairs) + "; " + Frames(pairs) + " with a plus mask also fit");
    }
    // From here on `step` is the length of one frame in the table, mask bytes included: 64 rather
    // than 32 for a 16x16 frame with a plus mask.
    const std::size_t step = plus ? 2 * frameBytes : frameBytes;
    // The values must make whole frames of the size.
    if (!rows && (data.size() < step || data.size() % step != 0))
        return LengthError(array, data.size(), w, h, step, plus, data.size() > step);
    const std::size_t frames = rows ? parsed.rows : data.size() / step;

    Bytes externalMask;
    bool external = false;
    if (format.sprites && !format.fxImage && (output.mask == MaskMode::External || pairedMask)) {
        if (const CodeArray* maskArray = MaskArrayFor(arrays, index)) {
            // The mask is read with the image's size, so both cut into frames alike. If it does
            // not read, `external` stays false and the frames come out without masks, with no
            // error.
            if (const Result<ParsedArray> maskRecord =
                    ReadArrayRecord(code, *maskArray, PictureSize{w, h}, layout.axis)) {
                external = true;
                const std::span<const std::uint8_t> maskData = DataOf(maskRecord->record);
                // Copied because the span looks into maskRecord, which ends with this block, while
                // the frames are built further down.
                externalMask.assign(maskData.begin(), maskData.end());
            }
        }
    }

    ParsedSheet result;
    for (std::size_t f = 0; f < frames; ++f) {
        Bytes image = Slice(data, f * step, step);
        Bytes mask;
        if (plus) {
            Bytes pairs = std::move(image);
            image.assign(frameBytes, 0);
            mask.assign(frameBytes, 0);
            // Image and mask bytes alternate, image first: byte 5 of the frame comes from
            // pairs[10] and its mask from pairs[11].
            for (std::size_t i = 0; i < frameBytes; ++i) {
                image[i] = pairs[2 * i];
                mask[i] = pairs[2 * i + 1];
            }
        } else if (external) {
            // Mask frames follow one another without image bytes between them, so the offset
            // counts in frameBytes. Past the end of a short mask array Slice gives zeros, a mask
            // with no pixel set.
            mask = Slice(externalMask, f * frameBytes, frameBytes);
        }
        Frame frame{FrameFromBytes(image, w, h, layout, blackIsOne), std::nullopt, 0};
        if (plus || external) frame.mask = FrameFromBytes(mask, w, h, layout, true);
        result.frames.push_back(std::move(frame));
    }
    result.options = parsed.options;
    result.options.wrap = array.wrapped;
    Noted(result, parsed.summary, notes);
    return result;
}

}  // namespace

Result<ParsedSheet> ReadSheetArray(std::string_view code, const CodeArrays& arrays, std::size_t index,
                                   const OutputSettings& output, std::optional<PictureSize> size) {
    // ParseSheet comes here on purpose with index 0 when no array was found, to get the syntax
    // error as its result.
    if (index >= arrays.arrays.size())
        return Failure{{}, arrays.syntaxError.empty() ? "Error: no such array" : arrays.syntaxError};
    const CodeArray& array = arrays.arrays[index];
    if (LayoutOf(output.format).writesRecord) return ParseRecordFormat(code, array, output, size);
    const OutputLayout& format = LayoutOf(output.format);
    // Compression is looked at just for sprite formats other than the FX image; for the others a
    // set `compress` has no effect and the table is read as plain values.
    if (format.sprites && !format.fxImage && output.compress) {
        const LayoutSwitches layout = SwitchesOf(output.format, output.custom);
        return ParseCompressed(code, arrays, index, output, layout, BlackIsOne(layout, output.invert));
    }
    // A comment's size is a hint: the table is read without it where it does not fit.
    if (!size && array.sizeFromComment)
        if (Result<ParsedSheet> read = ReadFrameTable(code, arrays, index, output, size, true)) return read;
    // Reached when the size is given, when no comment holds one, or when the reading with the
    // comment's size failed. In that last case the error reported is the one from this second
    // reading.
    return ReadFrameTable(code, arrays, index, output, size, false);
}

std::optional<std::size_t> PictureArray(std::string_view code, const CodeArrays& arrays, const OutputSettings& output,
                                        std::optional<PictureSize> size) {
    const std::vector<std::size_t> candidates = CandidateArrays(arrays);
    // A lone candidate is returned without being tried, so a result here does not promise that it
    // reads; ParseSheet then reports that array's own error.
    if (candidates.size() == 1) return candidates.front();
    // The order of the candidates decides: the first that reads wins, even if a later one would
    // too. The trial result is thrown away, and ParseSheet reads the chosen array once more.
    for (std::size_t index : candidates)
        if (ReadSheetArray(code, arrays, index, output, size)) return index;
    return std::nullopt;
}

Result<ParsedSheet> ParseSheet(const std::string& code, const OutputSettings& output, std::optional<PictureSize> size) {
    const CodeArrays arrays = FindArrays(code);
    if (arrays.arrays.empty()) return ReadSheetArray(code, arrays, 0, output, size);
    // When no candidate reads, the default array is read anyway, so the user sees an error about a
    // particular table.
    const std::size_t index = PictureArray(code, arrays, output, size).value_or(DefaultArray(arrays));
    return ReadSheetArray(code, arrays, index, output, size);
}

}  // namespace dw
