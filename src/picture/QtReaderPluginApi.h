#pragma once
// What the plugin of Qt's image readers offers the decoder that opens it:
// one table, found by the name "dotwright_qt_reader_plugin". Both sides are
// built from the same sources, so the version only guards against a stray
// older file.
#include "picture/PictureFormat.h"

namespace dw {

inline constexpr int kQtReaderPluginVersion = 3;

struct QtReaderPluginApi {
    int version;
    // Decodes the bytes with Qt's reader `qtFormat` only, the checks of the
    // content already made. `askSize`: the reader's own size is checked
    // against the decoder's bound before it reads (the caller knows none).
    // `holdLimit`: a ParallelDecoding holds Qt's allocation limit, so the
    // read leaves it alone. The first picture only.
    DecodeResult (*decode)(ContentView bytes, const char* qtFormat, bool askSize, bool holdLimit);
    // Raises Qt's allocation limit for every read from now on (true), or puts
    // Qt's own back (false).
    void (*holdAllocationLimit)(bool hold);
};

}  // namespace dw

extern "C" {
using DotwrightQtReaderPluginEntry = const dw::QtReaderPluginApi* (*)();
}
