#pragma once
// Small picture files made at test time: Qt's writers for what Qt writes,
// the bytes of the other formats laid out here by hand. Nothing outside the
// test build is needed.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include "picture/LoadFailure.h"
#include "picture/PictureDecoder.h"

namespace dw::test {

// Whether the decoder was built with Magick++ (and so reads PCX, PSD, ...).
inline constexpr bool kHaveMagick =
#ifdef DOTWRIGHT_HAVE_MAGICK
    true;
#else
    false;
#endif

// 13 x 7, opaque, a smooth colour ramp (kind to JPEG) with 91 distinct
// colours (fits a GIF palette).
QImage ColourPicture();
// The same size: three rows of one half-transparent colour over the ramp.
QImage BandedPicture();
// The same size, greys only, the top row plain.
QImage GreyPicture();
// The same size unless told, black and white only.
QImage MonoPicture(int width = 13, int height = 7);
// Any size, one colour.
QImage PlainPicture(int width, int height, QRgb colour = qRgb(200, 40, 90));

// Through QImageWriter ("bmp", "png", "jpeg", "tiff", "ico", "ppm", "pgm",
// "pbm", "xpm", "wbmp", "webp" (lossless), "xbm").
QByteArray QtWritten(const QImage& picture, const char* format);

QByteArray ProgressiveJpeg(const QImage& picture);  // quality 100
QByteArray MngFile(const QImage& picture);          // one PNG frame
QByteArray JngFile(const QImage& picture);          // baseline JPEG stream, no alpha
QByteArray TgaTrueVision(const QImage& picture);    // uncompressed 24-bit with the 2.0 footer
QByteArray TgaRle(const QImage& picture);           // RLE 32-bit, no footer
QByteArray PcxFile(const QImage& picture);          // 24-bit, three RLE planes
QByteArray SunRasterFile(const QImage& picture);    // 24-bit standard type
// At most 128 colours in all; each frame shown for its delay in hundredths
// of a second, 10 where `delays` gives none.
QByteArray GifFile(const QList<QImage>& frames, const QList<int>& delays = {});
// 8-bit RGB: the merged picture raw or PackBits, or raw after a layer
// that holds the same picture.
enum class PsdLayout { Raw, PackBits, Layered };
QByteArray PsdFile(const QImage& picture, PsdLayout layout = PsdLayout::Raw);
QByteArray HdrFile(const QImage& picture);  // flat RGBE
QByteArray CutFile(const QImage& grey);     // 8-bit RLE, no palette file
// 192 x 128 Base/16 image: the top half at one luma, the bottom at another.
QByteArray PhotoCdFile(quint8 topLuma, quint8 bottomLuma);
QByteArray IlbmFile(const QImage& mono);  // IFF ILBM, one bit plane

// Headers stating a size, with no pixel data after them.
QByteArray PngHeaderOnly(quint32 width, quint32 height);
QByteArray BmpHeaderOnly(qint32 width, qint32 height);
QByteArray GifHeaderOnly(quint16 width, quint16 height);
QByteArray MngHeaderOnly(quint32 width, quint32 height);
QByteArray PsdHeaderOnly(quint32 width, quint32 height);
QByteArray HdrHeaderOnly(int width, int height);
QByteArray PcxHeaderOnly(quint16 width, quint16 height);
QByteArray SunHeaderOnly(quint32 width, quint32 height);
QByteArray TgaHeaderOnly(quint16 width, quint16 height);
QByteArray JngHeaderOnly(quint32 width, quint32 height);
// An icon whose directory states a square side (256 is written as 0) over
// an embedded PNG of any size.
QByteArray IcoOverPng(const QImage& picture, int statedSide);
QByteArray IcoHolding(const QByteArray& png, int statedSide);

// A PNG's compressed data that runs on past the picture: `rows` (filtered,
// as in IDAT) in blocks of their own, then `megabytes` of compressed zeros
// that would inflate to about a gigabyte each, the stream left open; `end`
// ends it after them (the final block and the checksum).
struct SurplusStream {
    QByteArray rows;
    QByteArray surplus;
    QByteArray end;
};
SurplusStream DeflatedWithSurplus(const QByteArray& rows, int megabytes);
// `data` in IDAT chunks of a megabyte, each with a wrong CRC.
QByteArray IdatChunksWithWrongCrcs(const QByteArray& data);

// The chunk framing PNG, MNG and JNG share.
QByteArray PngChunk(const char type[4], const QByteArray& data);

// The largest difference of one channel (alpha included) between two
// pictures of the same size, -1 when the sizes differ.
int MaxChannelDifference(const QImage& a, const QImage& b);

// The decoder as the tests call it: the name Qt holds, opened by its bytes.
DecodeResult DecodeFile(const QString& path);
// The decoded picture as Qt's; null when none.
QImage ImageOf(const DecodeResult& decoded);

// What a decoding gave: a picture, the size of one too large to read, or a failure.
enum class DecodeStatus { NoPicture, TooLarge, Ok };
DecodeStatus StatusOf(const DecodeResult& decoded);
// The picture; null when none came.
const Picture& PictureOf(const DecodeResult& decoded);
// Invalid when no picture or size came.
PixelSize SizeOf(const DecodeResult& decoded);
// The failure's words; empty when a picture or its size came.
std::string WhatOf(const DecodeResult& decoded);
std::string ReasonOf(const DecodeResult& decoded);

}  // namespace dw::test
