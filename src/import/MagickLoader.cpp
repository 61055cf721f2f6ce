#include <dlfcn.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "import/MagickDecoder.h"
#include "import/MagickPluginApi.h"

namespace dw {

namespace {

// Where an installed program finds the plugin: beside it, under the
// library folder of its prefix; a program run from the build tree takes
// the one that was built.
std::string InstalledPluginPath() {
    std::string exe(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (length <= 0) return {};
    exe.resize(static_cast<std::size_t>(length));
    const std::size_t slash = exe.find_last_of('/');
    if (slash == std::string::npos) return {};
    return exe.substr(0, slash) + "/../" DOTWRIGHT_MAGICK_PLUGIN_INSTALLED;
}

const MagickPluginApi* Open(const std::string& path) {
    if (path.empty() || ::access(path.c_str(), R_OK) != 0) return nullptr;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return nullptr;
    const auto entry = reinterpret_cast<DotwrightMagickPluginEntry>(::dlsym(module, "dotwright_magick_plugin"));
    const MagickPluginApi* api = entry != nullptr ? entry() : nullptr;
    if (api == nullptr || api->version != kMagickPluginVersion) {
        ::dlclose(module);
        return nullptr;
    }
    return api;  // stays loaded for the life of the process
}

const MagickPluginApi* gApi = nullptr;  // written once, under gLoad
bool gStarted = false;
std::once_flag gLoad;

}  // namespace

bool StartMagickDecoder() {
    std::call_once(gLoad, [] {
        gApi = Open(InstalledPluginPath());
        if (gApi == nullptr) gApi = Open(DOTWRIGHT_MAGICK_PLUGIN_BUILT);
        // The policy is installed before the first picture reaches a coder.
        gStarted = gApi != nullptr && gApi->start();
    });
    return gStarted;
}

DecodedPicture DecodeWithMagick(const QByteArray& bytes, const char* coder) {
    if (!StartMagickDecoder()) {
        DecodedPicture result;
        result.failure = DecodeFailure::Damaged;
        result.detail = "the decoder for this format is not installed";
        return result;
    }
    return gApi->decode(bytes, coder);
}

}  // namespace dw
