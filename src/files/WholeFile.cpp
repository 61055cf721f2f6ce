#include "files/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/RegularFile.h"

namespace dw {

namespace {

constexpr const char kTemporaryMark[] = ".dwtmp-";
constexpr std::size_t kRandomPart = 6;  // mkstemp's XXXXXX

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SystemReason(int error) { return std::strerror(error); }

bool IsTemporaryOf(const std::string& entry, const std::string& base) {
    const std::string prefix = base + kTemporaryMark;
    if (entry.size() != prefix.size() + kRandomPart || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// Only regular files of ours that carry our mark and the target's name.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir))
        if (IsTemporaryOf(entry->d_name, base)) stale.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : stale) {
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlink(path.c_str());
    }
}

bool WriteAll(int fd, std::string_view data, int& error) {
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int step = 0; step < 40; ++step) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return {};
        target.resize(static_cast<std::size_t>(length));
        current = target.starts_with('/') ? target : FolderOf(current) + "/" + target;
    }
    return {};
}

std::string WriteWholeFile(const std::string& path, std::string_view data, bool ownerOnly) {
    if (path.empty()) return "no file name";
    const std::string target = FollowLinks(path);
    if (target.empty()) return "too many levels of symbolic links";
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return SystemReason(errno);
    if (exists && !S_ISREG(existing.st_mode)) {
        FileContent kind;
        kind.problem = KindProblem(existing.st_mode);
        return DescribeFileProblem(kind, 0) + "; not replaced";
    }

    const std::string folder = FolderOf(target);
    const std::string base = BaseOf(target);
    RemoveStaleTemporaries(folder, base);
    std::string temporary = folder + "/" + base + kTemporaryMark + std::string(kRandomPart, 'X');
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return SystemReason(errno);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);

    int error = 0;
    mode_t mode = 0600;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else if (!ownerOnly) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 || (error = errno, false);
    ok = ok && WriteAll(fd, data, error);
    // On the disk before the rename, so that a crash leaves the old file or the new one.
    ok = ok && (::fsync(fd) == 0 || (error = errno, false));
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    ok = ok && (::rename(temporary.c_str(), target.c_str()) == 0 || (error = errno, false));
    if (!ok) {
        ::unlink(temporary.c_str());
        return SystemReason(error != 0 ? error : EIO);
    }
    return {};
}

}  // namespace dw
