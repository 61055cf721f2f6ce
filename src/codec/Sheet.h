#pragma once
// What the code of one entry holds in a format: its frames, their data bytes
// in the format's layout, the mask and the compressed streams. The generator writes it as text; the status line
// counts it.
#include <optional>
#include <string>
#include <vector>

#include "bitmap/PictureEntry.h"
#include "codec/FrameBytes.h"
#include "codec/Frames.h"
#include "codec/OutputLayout.h"
#include "codec/Record.h"

namespace dw {

enum class MaskMode { None, Auto, Plus, External };

// How the bitmaps are laid out, beside the text options of CodeOptions.
struct OutputSettings {
    OutputFormat format = OutputFormat::Gamebuino;
    LayoutSwitches custom{ByteAxis::Row, FirstPixel::HighBit, true};  // the switches of "Custom"
    bool invert = false;                                              // the other pixels give 1
    MaskMode mask = MaskMode::Auto;
    bool compress = false;
    bool constants = false;  // NAME_width, NAME_height, NAME_frames before the array
    FrameGrid frames;
    bool operator==(const OutputSettings&) const = default;
};

// The record the first format writes for an entry: the code it was read
// from when the entry keeps it, else the record of its first picture.
Record WrittenRecord(const PictureEntry& entry);

// The records a format that writes them writes for an entry, one for each
// frame, inverted and turned as the settings and the format's row say; a
// picture that is its one frame as WrittenRecord gives it.
std::vector<Record> FormatRecords(const PictureEntry& entry, const OutputSettings& output);

struct EncodedArray {
    std::vector<Bytes> frames;   // one block of values per frame
    std::size_t lineValues = 0;  // values a line with "wrap lines"
};

struct EncodedSheet {
    std::string name;  // the array name
    int width = 0;     // of one frame
    int height = 0;
    EncodedArray image;
    std::optional<EncodedArray> mask;   // the NAME_mask array, no header
    std::size_t uncompressedBytes = 0;  // the data as it would be without compression
    bool compressed = false;
};

// For the formats that do not write the record. `entry` is the picture's
// FileList entry, which names the array. Every one writes the frames the
// picture was cut into; masks and compression only those with sprites.
EncodedSheet EncodeSheet(const PictureEntry& picture, const std::string& entry, const OutputSettings& output);

// The array name of a sheet's frames: without the size of a name that cuts it
// (unless the frame fields do).
std::string SheetArrayName(const std::string& entry, const FrameGrid& fields);

// Whether the frame has a transparent pixel.
bool HasTransparency(const Frame& frame);

// The picture as the format's 1 bits: a bitmap where a set pixel is a 1 bit
// of the code, with masked-out pixels clear in the formats with masks.
Bitmap OnePixels(const Frame& frame, const OutputSettings& output);

// The data bytes the code of an entry holds (size header not counted), and
// what they would be uncompressed when the code is compressed.
struct CodeByteCount {
    std::size_t bytes = 0;
    std::optional<std::size_t> uncompressed;
};
CodeByteCount CountCodeBytes(const PictureEntry& picture, const std::string& entry, const OutputSettings& output);

}  // namespace dw
