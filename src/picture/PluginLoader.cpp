#include "picture/PluginLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace dw {

namespace {

// Where an installed program finds a plugin: under the library folder of
// its prefix. A program run from the build tree takes the one built.
std::string InstalledPath(const char* installed) {
    std::string exe(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (length <= 0) return {};
    exe.resize(static_cast<std::size_t>(length));
    const std::size_t slash = exe.find_last_of('/');
    if (slash == std::string::npos) return {};
    return exe.substr(0, slash) + "/../" + installed;
}

void* Open(const std::string& path, const char* entry) {
    if (path.empty() || ::access(path.c_str(), R_OK) != 0) return nullptr;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return nullptr;
    void* function = ::dlsym(module, entry);
    if (function == nullptr) ::dlclose(module);
    return function;
}

}  // namespace

void* OpenPluginEntry(const char* installed, const char* built, const char* entry) {
    if (void* function = Open(InstalledPath(installed), entry)) return function;
    return Open(built, entry);
}

}  // namespace dw
