/*
 * Turns a picture's frames into the bytes of a code table, and counts those bytes. A format that
 * writes records goes through FormatRecords, one record per frame; the others go through
 * EncodeSheet, which gives a block of bytes per frame and, where the mask stays apart, a second
 * list of mask blocks. CountCodeBytes runs the same encoding and adds up the result, so the count
 * follows any change made to either path.
 */
#include "codec/Sheet.h"

#include "codec/ArrayName.h"
#include "codec/Compression.h"
#include "codec/Rotation.h"

namespace dw {

namespace {

// Stands in for the mask of a frame that has none, so that once a sheet is written with a mask,
// each of its frames supplies mask bytes.
Bitmap OpaqueMask(const Bitmap& image) {
    Bitmap mask(image.width(), image.height());
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) mask.setPixel(x, y);
    return mask;
}

// Settles the mask mode once for the whole sheet. With Auto, a single frame with a transparent
// pixel is enough to give all frames a mask, which keeps their blocks alike in form.
MaskMode EffectiveMask(const OutputSettings& output, const std::vector<Frame>& frames) {
    if (!LayoutOf(output.format).sprites) return MaskMode::None;
    // The FX library draws its mask only from the image's own bytes.
    if (LayoutOf(output.format).fxImage && output.mask == MaskMode::External) return MaskMode::Plus;
    if (output.mask != MaskMode::Auto) return output.mask;
    for (const Frame& frame : frames)
        if (HasTransparency(frame)) return MaskMode::Plus;
    return MaskMode::None;
}

// Image bytes A B and mask bytes M N become A M B N. The mask must be at least as long as the
// image, since it is read by the image's index.
Bytes Interleaved(const Bytes& image, const Bytes& mask) {
    Bytes both;
    both.reserve(image.size() * 2);
    for (std::size_t i = 0; i < image.size(); ++i) {
        both.push_back(image[i]);
        both.push_back(mask[i]);
    }
    return both;
}

}  // namespace

// The size is dropped only when no grid is set and the name itself parses as a sheet name;
// otherwise the array is named from the whole entry.
std::string SheetArrayName(const std::string& entry, const FrameGrid& fields) {
    // A sheet cut by its file name is named without the size.
    if (!fields.isSet())
        if (const std::optional<SheetName> named = ReadSheetName(entry)) return ArrayNameOfStem(named->stem);
    return MakeArrayName(entry);
}

// A mask that is opaque throughout counts as no transparency, so Auto writes none for it.
bool HasTransparency(const Frame& frame) {
    if (!frame.mask) return false;
    for (int y = 0; y < frame.mask->height(); ++y)
        for (std::uint8_t opaque : frame.mask->row(y))
            if (opaque == 0) return true;
    return false;
}

// Bytes typed by hand are preferred because they can hold padding bits and surplus bytes that a
// record rebuilt from pixels would lose.
Record WrittenRecord(const PictureEntry& entry) {
    return entry.typedRecord().empty() ? RecordOf(entry.image()) : entry.typedRecord();
}

std::vector<Record> FormatRecords(const PictureEntry& entry, const OutputSettings& output) {
    const bool turned = LayoutOf(output.format).turned;
    const std::vector<Frame>& frames = entry.frames();
    // The record as typed belongs to the picture whole.
    const bool wholePicture = frames.size() == 1 && frames.front().image == entry.image();
    std::vector<Record> records;
    for (const Frame& frame : frames) {
        // Inverting starts from the pixels even for a whole picture, so typed padding and surplus
        // bytes do not carry over.
        const Record record = output.invert  ? RecordOf(Inverted(frame.image))
                              : wholePicture ? WrittenRecord(entry)
                                             : RecordOf(frame.image);
        records.push_back(turned ? RotateRecord(record, kToArduboy) : record);
    }
    return records;
}

// Marks the pixels whose bit is 1 in the written code. Where white is one, a white pixel is set
// only if the mask, when the format has sprites, is opaque there.
Bitmap OnePixels(const Frame& frame, const OutputSettings& output) {
    const OutputLayout& layout = LayoutOf(output.format);
    const LayoutSwitches switches = SwitchesOf(output.format, output.custom);
    const bool blackIsOne = BlackIsOne(switches, output.invert);
    const Bitmap* mask = layout.sprites && frame.mask ? &*frame.mask : nullptr;
    Bitmap out(frame.image.width(), frame.image.height());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (frame.image.pixel(x, y) == blackIsOne && (mask == nullptr || mask->pixel(x, y))) out.setPixel(x, y);
    return out;
}

EncodedSheet EncodeSheet(const PictureEntry& picture, const std::string& entry, const OutputSettings& output) {
    const OutputLayout& layout = LayoutOf(output.format);
    const LayoutSwitches switches = SwitchesOf(output.format, output.custom);
    const bool blackIsOne = BlackIsOne(switches, output.invert);

    EncodedSheet sheet;
    sheet.name = SheetArrayName(entry, output.frames);
    const std::vector<Frame>& frames = picture.frames();
    // The size below comes from the first frame, so there must be one.
    if (frames.empty()) return sheet;
    sheet.width = frames.front().image.width();
    sheet.height = frames.front().image.height();

    const MaskMode mask = EffectiveMask(output, frames);
    sheet.compressed = layout.sprites && !layout.fxImage && output.compress;
    // Compressed data is never interleaved: a Plus mask then goes into blocks of its own, just as
    // an External one does.
    const bool plus = mask == MaskMode::Plus && !sheet.compressed;
    if (mask != MaskMode::None && !plus) sheet.mask.emplace();

    // A frame 16 pixels wide gives 2 values a line along rows and 16 otherwise; a plus mask
    // doubles that to 4 or 32, keeping each line a full row or page.
    const std::size_t pageValues = switches.axis == ByteAxis::Row ? static_cast<std::size_t>(RowBytes(sheet.width))
                                                                  : static_cast<std::size_t>(sheet.width);
    constexpr std::size_t kCompressedLineValues = 16;
    sheet.image.lineValues = sheet.compressed ? kCompressedLineValues : plus ? 2 * pageValues : pageValues;
    if (sheet.mask) sheet.mask->lineValues = sheet.image.lineValues;

    for (const Frame& frame : frames) {
        // The frame's own mask is handed over even when the mask mode is None, so it can still
        // affect the image bytes.
        const Bitmap* clear = layout.sprites && frame.mask ? &*frame.mask : nullptr;
        Bytes image = FrameBytes(frame.image, switches, blackIsOne, clear);
        Bytes maskBytes;
        if (mask != MaskMode::None)
            maskBytes = FrameBytes(frame.mask ? *frame.mask : OpaqueMask(frame.image), switches, true);
        // Must be added before compression, which replaces both byte strings.
        sheet.uncompressedBytes += image.size() + maskBytes.size();
        if (sheet.compressed) {
            image = CompressPages(image, sheet.width, sheet.height);
            if (!maskBytes.empty()) maskBytes = CompressPages(maskBytes, sheet.width, sheet.height);
        }
        if (plus) {
            sheet.image.frames.push_back(Interleaved(image, maskBytes));
        } else {
            sheet.image.frames.push_back(std::move(image));
            if (sheet.mask) sheet.mask->frames.push_back(std::move(maskBytes));
        }
    }
    return sheet;
}

CodeByteCount CountCodeBytes(const PictureEntry& picture, const std::string& entry, const OutputSettings& output) {
    CodeByteCount count;
    if (!picture.hasFrames()) return count;
    if (LayoutOf(output.format).writesRecord) {
        for (const Record& record : FormatRecords(picture, output))
            count.bytes += static_cast<std::size_t>(RecordDataBytes(record));
        return count;
    }
    // The name is built here too, but only the blocks and the uncompressed total are used.
    const EncodedSheet sheet = EncodeSheet(picture, entry, output);
    for (const Bytes& block : sheet.image.frames) count.bytes += block.size();
    if (sheet.mask)
        for (const Bytes& block : sheet.mask->frames) count.bytes += block.size();
    if (sheet.compressed) count.uncompressed = sheet.uncompressedBytes;
    return count;
}

}  // namespace dw
