#pragma once
// Reads picture files: Qt's image readers first, Magick++ for the formats Qt
// lacks. A picture larger than the decoder's bound (8192 a side, 40
// megapixels) is refused, from its header where the header tells, before any
// pixel is decoded.
#include <QImage>
#include <QSize>
#include <QString>

namespace dw {

// The largest picture a bitmap takes as it is; larger ones must be scaled.
inline constexpr int kMaxPictureSide = 255;
// The largest picture the decoder reads at all.
inline constexpr int kMaxDecodedSide = 8192;
inline constexpr qint64 kMaxDecodedPixels = 40'000'000;

struct DecodedPicture {
    enum class Status { NoPicture, TooLarge, Ok };
    Status status = Status::NoPicture;
    QImage image;  // when Ok: the first frame, ARGB32 (transparency kept)
    QSize size;    // when Ok or TooLarge
};

// Starts Magick++ (its security policy and resource limits) now; otherwise
// it starts on the first picture that needs it, so a run of pictures that
// Qt reads never pays for it. Once, from any thread.
void StartPictureDecoder();

// Qt's 1 MB allocation limit is one setting for the whole process, so each
// read sets it and puts the old value back (the clipboard keeps Qt's own).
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

// Never throws, crashes or hangs: anything that is not a readable regular
// file holding a picture is NoPicture. The content chooses the reader; the
// name only for TGA, WBMP and CUT, which have no signature. TooLarge comes
// from the header wherever it tells the size, before any pixel is decoded.
// Several threads at once only under a ParallelDecoding.
DecodedPicture DecodePictureFile(const QString& path);

// True for a picture of at most 255 x 255 pixels.
inline bool FitsPictureLimit(QSize size) { return size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide; }

// True for a picture within the decoder's bound.
inline bool FitsDecoderLimit(QSize size) {
    return size.width() <= kMaxDecodedSide && size.height() <= kMaxDecodedSide &&
           qint64{size.width()} * size.height() <= kMaxDecodedPixels;
}

}  // namespace dw
