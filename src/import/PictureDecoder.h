#pragma once
// Reads picture files: Qt's image readers first, Magick++ for the formats Qt
// lacks. A picture larger than 255 x 255 is refused, from its header where the
// header tells, before any pixel is decoded.
#include <QImage>
#include <QSize>
#include <QString>

namespace dw {

inline constexpr int kMaxPictureSide = 255;

struct DecodedPicture {
    enum class Status { NoPicture, TooLarge, Ok };
    Status status = Status::NoPicture;
    QImage image;  // when Ok: the first frame, ARGB32 (transparency kept)
    QSize size;    // when Ok or TooLarge
};

// Once at start-up: the Magick++ security policy and resource limits (Qt's
// 1 MB allocation limit is set around each read only, so that the clipboard
// keeps Qt's own). DecodePictureFile calls it when nobody has.
void StartPictureDecoder();

// Never throws, crashes or hangs: anything that is not a readable regular
// file holding a picture is NoPicture. The content chooses the reader; the
// name only for TGA, WBMP and CUT, which have no signature. TooLarge comes
// from the header wherever it tells the size, before any pixel is decoded.
DecodedPicture DecodePictureFile(const QString& path);

// True for a picture of at most 255 x 255 pixels.
inline bool FitsPictureLimit(QSize size) {
    return size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide;
}

}  // namespace dw
