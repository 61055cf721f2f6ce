#pragma once
// Reads picture files: our own readers (PNG, BMP, IFF, GIF), Qt's image readers
// for most other formats and Magick++ for the formats Qt lacks, each of
// those two in a plugin opened on first use, so that a run of PNG or BMP
// pictures loads neither. Plain C++. A picture
// larger than the decoder's bound (8192 a side, 40 megapixels) is refused,
// from its header where the header tells, before any pixel is decoded. A
// failure keeps its reason.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bitmap/Bitmap.h"
#include "files/Failure.h"
#include "files/RegularFile.h"
#include "picture/Picture.h"

namespace dw {

// The largest picture the decoder reads at all.
inline constexpr int kMaxDecodedSide = 8192;
inline constexpr std::int64_t kMaxDecodedPixels = 40'000'000;

// 40 megapixels uncompressed at 48 bits a pixel, the most any format of
// the open dialog stores them in; a larger file is refused unread.
inline constexpr std::uint64_t kMaxPictureFileBytes = 256 * 1024 * 1024;

// A stated or decoded size; invalid (-1 x -1) when not known.
class PixelSize {
public:
    constexpr PixelSize() = default;
    constexpr PixelSize(int width, int height) : width_(width), height_(height) {}
    constexpr int width() const { return width_; }
    constexpr int height() const { return height_; }
    constexpr bool isValid() const { return width_ >= 0 && height_ >= 0; }
    constexpr bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    constexpr bool operator==(const PixelSize&) const = default;

private:
    int width_ = -1;
    int height_ = -1;
};

// What the decoder makes of a file's content: its picture, or a picture too
// large to decode, whose pixels are then not read: the picture is null and
// `size` is what its header states (invalid when it states none).
struct DecodedPicture {
    Picture picture;  // the first frame
    int delayMs = 0;  // how long an animation shows the first frame; 0 when not known
    PixelSize size;
    // An animated GIF's frames after the first, each of the first's size.
    std::vector<AnimationFrame> laterFrames;

    bool isTooLarge() const { return picture.isNull(); }
    bool operator==(const DecodedPicture&) const = default;
    static DecodedPicture tooLarge(PixelSize size) {
        DecodedPicture result;
        result.size = size;
        return result;
    }
};

// A decoding gives the picture, or the failure as the batch listing words
// it: kCannotRead with the file's reason ("no such file", "is a FIFO, not a
// regular file"), kBadImage ("the file is empty", "not a picture Dotwright
// reads", "damaged picture: <what the reader said>", "the decoder for this
// format is not installed (<plugin>: no such file)"), kTooLargeFile
// ("300000000 bytes", a file refused unread).
using DecodeResult = Result<DecodedPicture>;

// Qt's allocation limit is one setting for the whole process, so each of
// its reads sets it and puts the old value back (the clipboard keeps Qt's own).
// While a ParallelDecoding lives the limit stays set instead, and
// DecodePictureFile may run on several threads at once. Make and destroy it
// while no picture is being read.
class ParallelDecoding {
public:
    ParallelDecoding();
    ~ParallelDecoding();
    ParallelDecoding(const ParallelDecoding&) = delete;
    ParallelDecoding& operator=(const ParallelDecoding&) = delete;
};

// Told, before each step of a decoding, the memory it holds from then on,
// so that a batch can take that share of its budget first (it may wait):
// twice the file's size before the file is read (a picture seldom takes
// less than its file), then, before the decoding, the file and the most
// the reader allocates for the size the header states, or for the largest
// picture it reads when the header states none.
using MemoryGate = std::function<void(std::uint64_t bytes)>;

// Never throws, crashes or hangs: anything that is not a readable regular
// file holding a picture fails with its reason. `path` is the file name's
// bytes, as given. The content chooses the reader; the name only for TGA,
// WBMP and CUT, which have no signature. A picture too large comes from the
// header wherever it tells the size, before any pixel is decoded. What Qt's
// readers say while decoding becomes the reason, never a message on the
// terminal. `file`, when given, gets the file the name led to whenever
// there was one (also when it was refused): a batch tells by it that its
// output is one of its pictures. `reading` chooses whose reading of the
// pixels a PNG gives. Several threads at once only under a ParallelDecoding.
DecodeResult DecodePictureFile(const std::string& path, const MemoryGate& gate = {},
                               std::optional<FileId>* file = nullptr, PixelReading reading = PixelReading::Qt);

// The same for bytes already read (more than kMaxPictureFileBytes are
// refused as a file would be); `name` only gives the suffix.
DecodeResult DecodePictureBytes(std::string_view bytes, std::string_view name);

// True for a picture a bitmap takes as it is (at most kLargestBitmapSide a
// side); larger ones must be scaled.
inline bool FitsPictureLimit(PixelSize size) {
    return size.width() <= kLargestBitmapSide && size.height() <= kLargestBitmapSide;
}

// True for a picture within the decoder's bound.
inline bool FitsDecoderLimit(PixelSize size) {
    return size.width() <= kMaxDecodedSide && size.height() <= kMaxDecodedSide &&
           std::int64_t{size.width()} * size.height() <= kMaxDecodedPixels;
}

}  // namespace dw
