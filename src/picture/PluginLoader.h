#pragma once
// Opening one of our plugins (the readers that need Qt or Magick++), so that
// a program loads those libraries only when a picture needs them.
namespace dw {

// The entry function `entry` of the plugin: the installed one beside the
// program (`installed` under its prefix, "lib/dotwright/libNAME.so"), else the
// one of the build tree (`built`, an absolute path). nullptr when neither
// opens. The plugin stays loaded for the life of the process.
void* OpenPluginEntry(const char* installed, const char* built, const char* entry);

}  // namespace dw
