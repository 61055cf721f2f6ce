#include <mutex>
#include <string>

#include "picture/MagickDecoder.h"
#include "picture/MagickPluginApi.h"
#include "picture/PluginLoader.h"

namespace dw {

namespace {

const MagickPluginApi* gApi = nullptr;  // written once, under gLoad
bool gStarted = false;
std::once_flag gLoad;

}  // namespace

bool StartMagickDecoder() {
    std::call_once(gLoad, [] {
        const auto entry = reinterpret_cast<DotwrightMagickPluginEntry>(OpenPluginEntry(
            DOTWRIGHT_MAGICK_PLUGIN_INSTALLED, DOTWRIGHT_MAGICK_PLUGIN_BUILT, "dotwright_magick_plugin"));
        const MagickPluginApi* api = entry != nullptr ? entry() : nullptr;
        gApi = api != nullptr && api->version == kMagickPluginVersion ? api : nullptr;
        // The policy is installed before the first picture reaches a coder.
        gStarted = gApi != nullptr && gApi->start();
    });
    return gStarted;
}

DecodedPicture DecodeWithMagick(Bytes bytes, const char* coder) {
    if (!StartMagickDecoder()) {
        DecodedPicture result;
        result.failure = DecodeFailure::Damaged;
        result.detail = "the decoder for this format is not installed";
        return result;
    }
    return gApi->decode(bytes, coder);
}

}  // namespace dw
