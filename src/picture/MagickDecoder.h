#pragma once
// The second decoder, behind DecodePictureFile: Magick++ for the formats of
// the open dialog that Qt does not read, in a plugin opened on first use.
// Built only with DOTWRIGHT_HAVE_MAGICK.
#include "picture/PictureFormat.h"

namespace dw {

// Coders named to ImageMagick; the only ones its policy lets it read.
inline constexpr const char* kMagickPcx = "PCX";
inline constexpr const char* kMagickPhotoCd = "PCD";
inline constexpr const char* kMagickDrHalo = "CUT";
inline constexpr const char* kMagickSunRaster = "SUN";
inline constexpr const char* kMagickJng = "JNG";
inline constexpr const char* kMagickPhotoshop = "PSD";
inline constexpr const char* kMagickRadiance = "HDR";
inline constexpr const char* kMagickTarga = "TGA";

// Opens the plugin and installs the coder allowlist and the resource limits,
// once: later calls, from any thread, return the first one's answer. False
// when the plugin is missing or the policy could not be installed: Magick++
// is then never used.
bool StartMagickDecoder();

// Decodes the bytes with the named coder only (never guessed from the
// content). The size is pinged from the header first. Never throws. Starts
// Magick++ when nobody has; any thread, one decode at a time.
DecodeResult DecodeWithMagick(ContentView bytes, const char* coder);

}  // namespace dw
