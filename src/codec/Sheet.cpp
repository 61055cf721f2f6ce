#include "codec/Sheet.h"

#include "codec/ArrayName.h"
#include "codec/Compression.h"
#include "codec/Rotation.h"

namespace dw {

namespace {

bool HasTransparency(const Frame& frame) {
    if (frame.mask.empty()) return false;
    const int w = BitmapWidth(frame.mask);
    const int h = BitmapHeight(frame.mask);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!PixelAt(frame.mask, x, y)) return true;
    return false;
}

PackedBitmap OpaqueMask(const PackedBitmap& image) {
    const int w = BitmapWidth(image);
    const int h = BitmapHeight(image);
    PackedBitmap mask = BlankBitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixelAt(mask, x, y);
    return mask;
}

MaskMode EffectiveMask(const OutputSettings& output, const std::vector<Frame>& frames) {
    if (!LayoutOf(output.format).sprites) return MaskMode::None;
    if (output.mask != MaskMode::Auto) return output.mask;
    for (const Frame& frame : frames)
        if (HasTransparency(frame)) return MaskMode::Plus;
    return MaskMode::None;
}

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

PackedBitmap Inverted(const PackedBitmap& record) {
    const int w = BitmapWidth(record);
    const int h = BitmapHeight(record);
    PackedBitmap out = BlankBitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!PixelAt(record, x, y)) SetPixelAt(out, x, y);
    return out;
}

PackedBitmap OnePixels(const Frame& frame, const OutputSettings& output) {
    const OutputLayout& layout = LayoutOf(output.format);
    const LayoutSwitches switches = SwitchesOf(output.format, output.custom);
    const bool blackIsOne = BlackIsOne(switches, output.invert);
    const bool masked = layout.sprites && !frame.mask.empty();
    const int w = BitmapWidth(frame.image);
    const int h = BitmapHeight(frame.image);
    PackedBitmap out = BlankBitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (PixelAt(frame.image, x, y) == blackIsOne && (!masked || PixelAt(frame.mask, x, y)))
                SetPixelAt(out, x, y);
    return out;
}

EncodedSheet EncodeSheet(const Slot& slot, const std::string& entry, const OutputSettings& output) {
    const OutputLayout& layout = LayoutOf(output.format);
    const LayoutSwitches switches = SwitchesOf(output.format, output.custom);
    const bool blackIsOne = BlackIsOne(switches, output.invert);

    EncodedSheet sheet;
    sheet.name = MakeArrayName(entry);
    std::vector<Frame> frames;
    if (layout.sprites) {
        FrameGrid grid = output.frames;
        if (!grid.isSet())
            if (const std::optional<SheetName> named = ReadSheetName(entry)) {
                grid = named->grid;
                sheet.name = MakeArrayName(named->stem);
            }
        for (const Frame& picture : slot.frames()) {
            std::vector<Frame> cut = CutFrames(picture, grid);
            frames.insert(frames.end(), std::make_move_iterator(cut.begin()), std::make_move_iterator(cut.end()));
        }
    } else if (slot.isBitmap()) {
        frames.push_back({slot.text, {}});
    }
    if (frames.empty()) return sheet;
    sheet.width = BitmapWidth(frames.front().image);
    sheet.height = BitmapHeight(frames.front().image);

    const MaskMode mask = EffectiveMask(output, frames);
    sheet.compressed = layout.sprites && output.compress;
    const bool plus = mask == MaskMode::Plus && !sheet.compressed;
    if (mask != MaskMode::None && !plus) sheet.mask.emplace();

    const std::size_t pageValues = switches.axis == ByteAxis::Row ? static_cast<std::size_t>(RowBytes(sheet.width))
                                                                  : static_cast<std::size_t>(sheet.width);
    constexpr std::size_t kCompressedLineValues = 16;
    sheet.image.lineValues = sheet.compressed ? kCompressedLineValues : plus ? 2 * pageValues : pageValues;
    if (sheet.mask) sheet.mask->lineValues = sheet.image.lineValues;

    for (const Frame& frame : frames) {
        const PackedBitmap maskBits = mask == MaskMode::None ? PackedBitmap()
                                      : frame.mask.empty()   ? OpaqueMask(frame.image)
                                                             : frame.mask;
        const PackedBitmap* clear = layout.sprites && !frame.mask.empty() ? &frame.mask : nullptr;
        Bytes image = FrameBytes(frame.image, switches, blackIsOne, clear);
        Bytes maskBytes = maskBits.empty() ? Bytes() : FrameBytes(maskBits, switches, true);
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

CodeByteCount CountCodeBytes(const Slot& slot, const std::string& entry, const OutputSettings& output) {
    CodeByteCount count;
    if (!slot.isBitmap()) return count;
    if (output.format == OutputFormat::Gamebuino) {
        count.bytes = static_cast<std::size_t>(DataByteCount(slot.text));
        return count;
    }
    if (output.format == OutputFormat::Arduboy) {
        count.bytes = static_cast<std::size_t>(DataByteCount(RotateBitmap(slot.text, kToArduboy)));
        return count;
    }
    const EncodedSheet sheet = EncodeSheet(slot, entry, output);
    for (const Bytes& block : sheet.image.frames) count.bytes += block.size();
    if (sheet.mask)
        for (const Bytes& block : sheet.mask->frames) count.bytes += block.size();
    if (sheet.compressed) count.uncompressed = sheet.uncompressedBytes;
    return count;
}

}  // namespace dw
