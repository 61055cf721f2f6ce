#pragma once
// The window's flow for pictures named on its command line or dropped on it,
// without the window: one picture is a single conversion, more are a batch.
// The code is streamed array by array, which gives the same text as
// generating it for all slots at once. Several pictures are decoded and
// converted on one thread per CPU; everything written keeps their order.
#include <string>
#include <vector>

#include "options/Options.h"

namespace dw::cli {

class BmpFolder;
class OutputStream;

struct ConversionJob {
    std::vector<std::string> pictures;  // FileList entries, the bytes as given
    Options settings;                   // the conversion choices among them
    // What a pure black and white picture is converted with: the options of
    // this command line alone, none from the preferences.
    ConversionSettings given;
    bool lineFeeds = false;
    bool header = false;             // the whole code as a header file, as the window's "Save .h..." writes it
    BmpFolder* bmpFolder = nullptr;  // --bmp, or null
    BmpFolder* xbmFolder = nullptr;  // --xbm, or null
    BmpFolder* pngFolder = nullptr;  // --png, or null
    BmpFolder* gifFolder = nullptr;  // --gif, or null
    // The frame grid is this command line's own (--frame): a picture it fits
    // no frame in stops the run. One from the preferences leaves such a
    // picture whole, as the window does.
    bool gridGiven = false;
};

struct ConversionTally {
    int converted = 0;
    int failed = 0;  // pictures that gave no bitmap
    bool bmpFailed = false;
    // The output file is one of the pictures: the run stopped at it.
    bool outputIsPicture = false;
    // The --frame grid fits no whole frame in a picture: the run stopped at
    // it, and this says why.
    std::string gridMisfit;
};

// Writes the code of every converted picture to `out` and one line on
// standard error for every failure. Stops at a picture that `out` would
// replace, or that the --frame grid fits no frame in, before anything of
// that picture is written or said.
ConversionTally ConvertPictures(const ConversionJob& job, OutputStream& out);

// CR LF line breaks to LF.
std::string ToLineFeeds(std::string text);

}  // namespace dw::cli
