#pragma once
// The one place a picture becomes a bitmap: the conversion dialog's OK, the
// batch, the clipboard paste and dotwright-cli all call Convert.
#include <QImage>

#include "bitmap/ConversionSettings.h"
#include "bitmap/PackedBitmap.h"

namespace dw {

struct ConversionRecord {
    // Empty when the picture gives none: no pixels, or a side above 255
    // once turned and scaled.
    PackedBitmap bitmap;
    // The prepared picture was pure black and white and was taken as it is:
    // the dialog need not ask for a threshold.
    bool alreadyMono = false;
    // Beside the bitmap, for the formats with masks: set where the picture
    // is opaque (alpha 128 or more), turned and scaled with it; empty when
    // no pixel is transparent.
    PackedBitmap mask;
};

// True for 1 to 255 pixels a side: what a record holds.
bool FitsBitmap(QSize size);

// The picture composed over the background, turned, flipped and scaled:
// what the dialog's "original" box shows, opaque (RGB32). Null for a picture
// with no pixels.
QImage PreparePicture(const QImage& picture, const ConversionSettings& settings);

// The bitmap of a prepared picture: as it is when it holds only pure black
// and pure white, else thresholded or dithered.
ConversionRecord TakePrepared(const QImage& prepared, const ConversionSettings& settings);

// TakePrepared(PreparePicture(picture, settings), settings).
ConversionRecord Convert(const QImage& picture, const ConversionSettings& settings);

// A record as a picture: set pixels black, the others white (RGB32). Null
// for a record without a size.
QImage BitmapPicture(const PackedBitmap& bitmap);

// The composition alone: transparent pixels show the background's colour.
QImage ComposeOverBackground(const QImage& picture, Background background);

}  // namespace dw
