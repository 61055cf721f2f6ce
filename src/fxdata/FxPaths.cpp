/*
 * Resolves a named file against the disk, trying the exact spelling first and walking the name
 * folder by folder only when that fails. Each step extends the path found so far, so a later part
 * is looked up inside the folder actually matched.
 */
#include "fxdata/FxPaths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace dw {

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameButCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The entry of `folder` spelt as `name` in another case; empty when none.
std::string OtherCase(const std::string& folder, const std::string& name) {
    // An empty folder means the current directory, matching how the bare name would resolve.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir) return {};
    while (const dirent* entry = ::readdir(dir.get()))
        if (SameButCase(entry->d_name, name)) return entry->d_name;
    return {};
}

}  // namespace

FxPath FindFxPath(const std::string& folder, const std::string& name) {
    if (Exists(folder + name)) return {folder + name, false};
    FxPath found{folder, false};
    // A description written on Windows may part its folders with '\\'.
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        const bool last = end == name.size();
        // Empty and dot parts are kept as written; an exact spelling wins over one in another
        // case.
        if (part.empty() || part == "." || part == ".." || Exists(found.path + part)) {
            found.path += part;
        } else if (const std::string other = OtherCase(found.path, part); !other.empty()) {
            // With img/a.png on disk, "Img\A.png" gives "img", then "img/a.png".
            found.path += other;
            found.otherCase = true;
        } else {
            return {};
        }
        if (!last) found.path += '/';
        // After the last part this is size + 1, which ends the loop.
        start = end + 1;
    }
    return found;
}

}  // namespace dw
