#pragma once
// Opening one of our plugins (the readers that need Qt or Magick++), so that
// a program loads those libraries only when a picture needs them.
#include <string>

#include "files/Failure.h"

namespace dw {

struct PluginEntry {
    std::string file;  // the plugin's path, loaded or not
    // The entry function, or the file or folder at fault and why it was
    // refused: {"/usr/lib/dotwright/libdotwright-qt-reader.so", "writable by others"}.
    Result<void*> function = Failure{};
};

// The entry function `entry` of the plugin `fileName` ("libNAME.so"), from
// the installed plugin folder beside the program ("../lib/dotwright" from
// its folder), or, for a program in a build tree, from the build tree's
// own. Refused unless the file and every folder above it can be changed
// only by root or by the user running the program; the file checked is
// the one loaded. The plugin stays loaded for the life of the process.
PluginEntry OpenPluginEntry(const char* fileName, const char* entry);

// The table that the plugin's entry function, of type `Entry`, gives when
// it is of `version`; otherwise nullptr, and the entry's failure says why.
template <typename Entry>
auto PluginTable(PluginEntry& plugin, int version) {
    const auto entry = plugin.function ? reinterpret_cast<Entry>(*plugin.function) : nullptr;
    const auto table = entry != nullptr ? entry() : nullptr;
    if (table != nullptr && table->version == version) return table;
    if (entry != nullptr) plugin.function = Failure{plugin.file, "a plugin of another version"};
    return decltype(table){};
}

}  // namespace dw
