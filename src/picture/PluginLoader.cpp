#include "picture/PluginLoader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace dw {

namespace {

namespace fs = std::filesystem;

// Both relative, set at configure time: the installed plugin folder seen
// from the installed programs' folder ("../lib/dotwright"), and the build
// tree's seen from the build tree's root ("lib/dotwright").
constexpr const char* kFromProgram = DOTWRIGHT_PLUGINS_FROM_PROGRAM;
constexpr const char* kInBuildTree = DOTWRIGHT_PLUGINS_IN_BUILD_TREE;

bool Exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string SystemWords(int error) { return std::error_code(error, std::generic_category()).message(); }

// The running program, as the kernel names it: absolute, links resolved.
fs::path ProgramPath() {
    std::string exe(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (length <= 0) return {};
    exe.resize(static_cast<std::size_t>(length));
    return exe;
}

// An installed program takes the folder under its prefix. The programs,
// tests and benchmarks of a build tree sit at different depths in it, so
// such a program goes up from its folder to the build tree's root: the
// nearest folder holding the CMakeCache.txt that CMake keeps there. No
// absolute folder is compiled in: a copied program never reaches the tree
// it was built in, and whatever it finds is checked like any other.
fs::path PluginFolder(const fs::path& programFolder) {
    const fs::path installed = (programFolder / kFromProgram).lexically_normal();
    if (Exists(installed)) return installed;
    for (fs::path folder = programFolder;; folder = folder.parent_path()) {
        if (Exists(folder / "CMakeCache.txt")) return folder / kInBuildTree;
        if (folder == folder.parent_path()) return installed;
    }
}

// Done when the file or folder `path`, of this status, can be changed by no
// one but root and the user running the program, else why it can. In a
// sticky folder writable by all (/tmp) only an entry's owner can rename or
// remove it, so such a folder may lie above the plugin's own.
Result<void> Trusted(const std::string& path, const struct stat& info, bool stickyAllowed) {
    if (info.st_uid != 0 && info.st_uid != ::geteuid()) return Failure{path, "owned by another user"};
    if (stickyAllowed && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0) return {};
    if ((info.st_mode & S_IWOTH) != 0) return Failure{path, "writable by others"};
    if ((info.st_mode & S_IWGRP) != 0) return Failure{path, "writable by its group"};
    return {};
}

// The first of `folder` (without links) and the folders above it that
// someone else could change, and why; done when there is none.
Result<void> UntrustedFolder(const fs::path& folder) {
    for (fs::path at = folder;; at = at.parent_path()) {
        struct stat info {};
        if (::stat(at.c_str(), &info) != 0) return Failure{at.string(), SystemWords(errno)};
        if (Result<void> trusted = Trusted(at.string(), info, at != folder); !trusted) return trusted;
        if (at == at.parent_path()) return {};
    }
}

// `file` refused, for a reason of `at` (the file itself unless told).
PluginEntry Refused(const std::string& file, std::string why, const std::string& at = {}) {
    return {file, Failure{at.empty() ? file : at, std::move(why)}};
}

// What dlerror says, without the name the file was opened by.
std::string LoaderWords(const std::string& openedAs) {
    const char* said = ::dlerror();
    std::string words = said != nullptr ? said : "cannot be loaded";
    if (words.starts_with(openedAs + ": ")) words.erase(0, openedAs.size() + 2);
    return words;
}

// Done when the open file `file` may be loaded, else why not.
Result<void> Loadable(int fd, const std::string& file) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Failure{file, SystemWords(errno)};
    if (!S_ISREG(info.st_mode)) return Failure{file, "not a regular file"};
    return Trusted(file, info, false);
}

// Takes `fd`. The open file is checked, then loaded through its descriptor,
// so a file put in its place after the check is never the one loaded. The
// loader knows it by the name "/proc/self/fd/N", also after dlclose when it
// cannot be unloaded, and would take a later file opened under the same
// number for it: a descriptor that reached dlopen stays open.
PluginEntry Load(int fd, const std::string& file, const char* entry) {
    if (const Result<void> loadable = Loadable(fd, file); !loadable) {
        ::close(fd);
        return {file, loadable.failure()};
    }
    const std::string openedAs = "/proc/self/fd/" + std::to_string(fd);
    void* module = ::dlopen(openedAs.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const std::string words = LoaderWords(openedAs);
        ::close(fd);
        return Refused(file, "not a plugin: " + words);
    }
    void* function = ::dlsym(module, entry);
    if (function == nullptr) {
        ::dlclose(module);
        return Refused(file, std::string("not a plugin: it has no ") + entry);
    }
    return {file, function};
}

}  // namespace

PluginEntry OpenPluginEntry(const char* fileName, const char* entry) {
    const fs::path program = ProgramPath();
    if (program.empty()) return Refused(fileName, "the program's own path is unknown", "/proc/self/exe");
    const fs::path folder = PluginFolder(program.parent_path());
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (error == std::errc::no_such_file_or_directory) return Refused(folder / fileName, "no such file");
    if (error) return Refused(folder / fileName, error.message(), folder);
    if (const Result<void> trusted = UntrustedFolder(real); !trusted) return {real / fileName, trusted.failure()};
    const std::string file = real / fileName;
    // Not through a link, whose target no check above covers; a FIFO in
    // the plugin's place must not block the open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int why = errno;
        if (why == ENOENT) return Refused(file, "no such file");
        return Refused(file, why == ELOOP ? "a symbolic link" : SystemWords(why));
    }
    return Load(fd, file, entry);
}

}  // namespace dw
