#pragma once
// Telling a picture file's format from its bytes, and reading the sizes that
// some headers state before any pixel is decoded.
#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

namespace dw {

enum class PictureFormat {
    Unknown,
    // Qt's readers
    Bmp,
    Ico,
    Png,
    Jpeg,
    Gif,
    Tiff,
    Pnm,
    Xpm,
    Mng,
    Wbmp,
    Tga,
    // Magick++
    Jng,
    Pcx,
    PhotoCd,
    DrHalo,
    SunRaster,
    Photoshop,
    Radiance,
};

// The format from the content; only the three formats that have no
// signature (TGA without its footer, WBMP, CUT) are taken from the name.
PictureFormat DetectPictureFormat(const QByteArray& bytes, const QString& path);

// Qt's reader for the format, or nullptr when Qt has none.
const char* QtFormatName(PictureFormat format);

// What the header of a BMP states. Qt refuses a header above 16384 x 16384
// outright, so the size is read here to report it as too large.
struct BmpHeader {
    QSize size;
    // Where the rows of an uncompressed layout end; -1 for compressed and
    // unknown layouts, which are left to Qt.
    qint64 pixelsEnd = -1;
};

std::optional<BmpHeader> ParseBmpHeader(const QByteArray& bytes);

// Qt's MNG reader states no size; the MHDR chunk that must open the file
// holds the frame's. Empty when the file does not say.
QSize MngFrameSize(const QByteArray& bytes);

}  // namespace dw
