#include "files/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the name still leads to the regular file open as fd.
bool StillNamed(const std::string& path, int fd) {
    struct stat named {};
    struct stat open {};
    return ::lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) && ::fstat(fd, &open) == 0 &&
           SameFile(named, open);
}

// Writers and the cleaner of stale temporaries agree through flock (not
// fcntl locks: those belong to the process, so two threads would not
// exclude each other). A writer holds an exclusive lock on its temporary
// until the rename; the cleaner removes a temporary only while it holds a
// shared lock on it, taken without waiting, and only if the name still
// leads to the file it locked. A kill frees the lock, so what a killed
// writer left is removed by the next write.
//
// Between mkstemp and its lock a writer's new file is free, and a cleaner
// may take it. So the writer also locks without waiting, then checks that
// its name still leads to its file; if a cleaner holds the file or has
// removed it, the writer starts again under a new name. Once the writer
// holds its lock with its name in place, no cleaner can lock that file and
// none removes it. No clock is involved, so a slow writer is as safe as a
// quick one.
//
// Where the filesystem has no locks (an NFS mount without a lock daemon
// says ENOLCK), a writer goes on unlocked: a cleaner there cannot lock
// either and leaves every temporary alone.

// Only regular files of ours that carry our mark and the target's name, and
// that no writer holds.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir))
        if (IsTemporaryOf(entry->d_name, base)) candidates.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : candidates) {
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0 && StillNamed(path, fd)) ::unlink(path.c_str());
        ::close(fd);
    }
}

// A new temporary beside the target, locked as described above: its
// descriptor, or -1 with errno set.
int CreateLockedTemporary(const std::string& folder, const std::string& base, std::string& path) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        path = folder + "/" + base + kTemporaryMark + std::string(kRandomPart, 'X');
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR);
        if (!taken && StillNamed(path, fd)) return fd;
        ::close(fd);  // the cleaner that took it removes it
    }
    errno = EAGAIN;
    return -1;
}

// The umask, read without setting it: umask() only tells it by changing
// it, and another thread's new files would get the change meanwhile.
mode_t CurrentUmask() {
    const FileContent status = ReadRegularFile("/proc/self/status", {64 * 1024, true});
    const std::size_t line = status.bytes.find("\nUmask:");
    if (status.ok() && line != std::string::npos)
        return static_cast<mode_t>(std::strtoul(status.bytes.c_str() + line + 7, nullptr, 8) & 0777);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The kernel's rule for following a link on an open, with
// fs.protected_symlinks set: our own link, one in a folder that is not both
// sticky and world-writable, or one the folder's owner owns.
bool MayFollow(const struct stat& link, const struct stat& folder) {
    if (link.st_uid == ::geteuid()) return true;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return folder.st_uid == link.st_uid;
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

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

LinkEnd FollowLinks(const std::string& path) {
    std::string current = path;
    for (int step = 0; step < 40; ++step) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {current, {}};
        struct stat folder {};
        if (::stat(FolderOf(current).c_str(), &folder) != 0) return {{}, SystemReason(errno)};
        if (!MayFollow(info, folder))
            return {{},
                    (current == path ? std::string("is") : "leads to " + current + ",") +
                        " a link another user owns in a shared folder; not followed"};
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) return {{}, SystemReason(errno)};
        if (static_cast<std::size_t>(length) >= target.size()) return {{}, "a link that changed while it was read"};
        target.resize(static_cast<std::size_t>(length));
        current = target.starts_with('/') ? target : FolderOf(current) + "/" + target;
    }
    return {{}, "too many levels of symbolic links"};
}

std::string WriteWholeFile(const std::string& path, std::string_view data, bool ownerOnly) {
    if (path.empty()) return "no file name";
    const LinkEnd end = FollowLinks(path);
    if (end.path.empty()) return end.reason;
    const std::string& target = end.path;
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
    std::string temporary;
    const int fd = CreateLockedTemporary(folder, base, temporary);
    if (fd < 0) return SystemReason(errno);
    // The lock stays on this second descriptor until the rename, so that
    // closing the first can still report a failed flush.
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);

    int error = lock < 0 ? errno : 0;
    const mode_t mode = exists ? existing.st_mode & 07777 : ownerOnly ? 0600 : 0666 & ~CurrentUmask();
    bool ok = error == 0 && (::fchmod(fd, mode) == 0 || (error = errno, false));
    ok = ok && WriteAll(fd, data, error);
    // On the disk before the rename, so that a crash leaves the old file or the new one.
    ok = ok && (::fsync(fd) == 0 || (error = errno, false));
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    ok = ok && (::rename(temporary.c_str(), target.c_str()) == 0 || (error = errno, false));
    if (!ok) ::unlink(temporary.c_str());
    if (lock >= 0) ::close(lock);
    return ok ? std::string() : SystemReason(error != 0 ? error : EIO);
}

}  // namespace dw
