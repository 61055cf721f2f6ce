#include <mutex>
#include <string>
#include <utility>

#include "picture/LoadFailure.h"
#include "picture/MagickDecoder.h"
#include "picture/MagickPluginApi.h"
#include "picture/PluginLoader.h"

namespace dw {

namespace {

const MagickPluginApi* gApi = nullptr;  // written once, under gLoad
bool gStarted = false;
Failure gRefusal;  // why not started, likewise
std::once_flag gLoad;

}  // namespace

bool StartMagickDecoder() {
    std::call_once(gLoad, [] {
        PluginEntry plugin = OpenPluginEntry(DOTWRIGHT_MAGICK_PLUGIN, "dotwright_magick_plugin");
        gApi = PluginTable<DotwrightMagickPluginEntry>(plugin, kMagickPluginVersion);
        // The policy is installed before the first picture reaches a coder.
        gStarted = gApi != nullptr && gApi->start();
        if (gApi != nullptr && !gStarted)
            plugin.function = Failure{plugin.file, "ImageMagick's policy could not be set"};
        if (!plugin.function) gRefusal = plugin.function.failure();
    });
    return gStarted;
}

DecodeResult DecodeWithMagick(ContentView bytes, const char* coder) {
    if (!StartMagickDecoder()) return NotInstalledFailure(gRefusal);
    return gApi->decode(bytes, coder);
}

}  // namespace dw
