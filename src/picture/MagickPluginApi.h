#pragma once
// What the Magick++ plugin offers the decoder that opens it: one table,
// found by the name "dotwright_magick_plugin". Both sides are built from the
// same sources, so the version only guards against a stray older file.
#include "picture/PictureFormat.h"

namespace dw {

inline constexpr int kMagickPluginVersion = 4;

struct MagickPluginApi {
    int version;
    // Installs the coder allowlist and the resource limits, once.
    bool (*start)();
    // The first picture only, its delay unknown (0).
    DecodeResult (*decode)(ContentView bytes, const char* coder);
};

}  // namespace dw

extern "C" {
using DotwrightMagickPluginEntry = const dw::MagickPluginApi* (*)();
}
