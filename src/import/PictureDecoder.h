#pragma once
// Reads picture files: Qt's image readers first, our own readers for the
// layouts Qt gets wrong, and Magick++ for the formats Qt lacks. A picture
// larger than the decoder's bound (8192 a side, 40 megapixels) is refused,
// from its header where the header tells, before any pixel is decoded. A
// failure keeps its reason.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace dw {

// The largest picture a bitmap takes as it is; larger ones must be scaled.
inline constexpr int kMaxPictureSide = 255;
// The largest picture the decoder reads at all.
inline constexpr int kMaxDecodedSide = 8192;
inline constexpr qint64 kMaxDecodedPixels = 40'000'000;

// 40 megapixels uncompressed at 48 bits a pixel, the most any format of
// the open dialog stores them in; a larger file is refused unread.
inline constexpr std::uint64_t kMaxPictureFileBytes = 256 * 1024 * 1024;

// Why a file gave no picture.
enum class DecodeFailure {
    None,
    Missing,         // no such file
    AccessDenied,    // the system refused to open it
    Folder,          // a folder
    NotRegularFile,  // a FIFO, a device, a socket
    Unreadable,      // opened but not read (an I/O error)
    UnknownFormat,   // not a picture we read
    Damaged,         // a picture's format whose content does not decode
    TooLarge,        // past the decoder's bound, from its header or its content
};

struct DecodedPicture {
    enum class Status { NoPicture, TooLarge, Ok };
    Status status = Status::NoPicture;
    QImage image;  // when Ok: the first frame, ARGB32 (transparency kept), or RGB32 when opaque
    QSize size;    // when Ok, and when TooLarge where the size is known
    // An animated GIF's frames after the first, each of the first's size.
    std::vector<QImage> laterFrames;
    DecodeFailure failure = DecodeFailure::UnknownFormat;  // None when Ok
    // The particulars, when there are any: the system's words, what the
    // reader said, "is a FIFO", "larger than 64 MB".
    std::string detail;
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
// file holding a picture fails with its reason. `path` is the file name's
// bytes, as given. The content chooses the reader; the name only for TGA,
// WBMP and CUT, which have no signature. TooLarge comes from the header
// wherever it tells the size, before any pixel is decoded. What Qt's
// readers say while decoding becomes the detail, never a message on the
// terminal. Several threads at once only under a ParallelDecoding.
DecodedPicture DecodePictureFile(const std::string& path);
DecodedPicture DecodePictureFile(const QString& path);

// The same for bytes already read; `name` only gives the suffix.
DecodedPicture DecodePictureBytes(const QByteArray& bytes, const QString& name);

// True for a picture of at most kMaxPictureSide a side.
inline bool FitsPictureLimit(QSize size) { return size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide; }

// True for a picture within the decoder's bound.
inline bool FitsDecoderLimit(QSize size) {
    return size.width() <= kMaxDecodedSide && size.height() <= kMaxDecodedSide &&
           qint64{size.width()} * size.height() <= kMaxDecodedPixels;
}

// A failure as a few words: "no such file", "permission denied", "is a
// folder", "is a FIFO, not a regular file", "not a picture Dotwright reads",
// "damaged picture: <what the reader said>", "300x200". Empty when Ok.
std::string DescribeDecodeFailure(const DecodedPicture& decoded);

}  // namespace dw
