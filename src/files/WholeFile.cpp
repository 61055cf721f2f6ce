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

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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
    const std::size_t line = status.ok() ? status.bytes->find("\nUmask:") : std::string::npos;
    if (line != std::string::npos)
        return static_cast<mode_t>(std::strtoul(status.bytes->c_str() + line + 7, nullptr, 8) & 0777);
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

Result<std::string> FollowLinks(const std::string& path) {
    const auto notFollowed = [&path](std::string reason) { return Failure{path, std::move(reason)}; };
    std::string current = path;
    for (int step = 0; step < 40; ++step) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        struct stat folder {};
        if (::stat(FolderOf(current).c_str(), &folder) != 0) return notFollowed(SystemReason(errno));
        if (!MayFollow(info, folder))
            return notFollowed((current == path ? std::string("is") : "leads to " + current + ",") +
                               " a link another user owns in a shared folder; not followed");
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) return notFollowed(SystemReason(errno));
        if (static_cast<std::size_t>(length) >= target.size())
            return notFollowed("a link that changed while it was read");
        target.resize(static_cast<std::size_t>(length));
        current = target.starts_with('/') ? target : FolderOf(current) + "/" + target;
    }
    return notFollowed("too many levels of symbolic links");
}

WholeFileWriter::~WholeFileWriter() { abandon(); }

Result<void> WholeFileWriter::open(const std::string& path, bool ownerOnly) {
    abandon();
    m_refusal = FileProblem::None;
    m_replaces.reset();
    const auto refused = [&path](std::string reason) { return Failure{path, std::move(reason)}; };
    if (path.empty()) return refused("no file name");
    Result<std::string> end = FollowLinks(path);
    if (!end) return end.failure();
    struct stat existing {};
    const bool exists = ::stat(end->c_str(), &existing) == 0;
    const int missing = exists ? 0 : errno;
    if (missing == ENOTDIR || (missing == ENOENT && !IsFolder(FolderOf(*end)))) {
        m_refusal = FileProblem::Missing;
        return refused(SystemReason(missing));
    }
    if (missing != 0 && missing != ENOENT) return refused(SystemReason(missing));
    if (exists && !S_ISREG(existing.st_mode)) {
        m_refusal = KindProblem(existing.st_mode);
        return refused(DescribeFileProblem(m_refusal, 0) + "; not replaced");
    }
    if (exists) m_replaces = IdOf(existing);
    m_name = path;
    m_target = std::move(*end);
    m_open = true;

    // From here on a failure is kept for commit(), as a failed write is.
    const std::string folder = FolderOf(m_target);
    const std::string base = BaseOf(m_target);
    RemoveStaleTemporaries(folder, base);
    m_fd = CreateLockedTemporary(folder, base, m_temporary);
    if (m_fd < 0) {
        m_temporary.clear();
        fail(errno);
        return {};
    }
    // The lock stays on this second descriptor until the rename, so that
    // closing the first can still report a failed flush.
    m_lock = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (m_lock < 0) fail(errno);
    const mode_t mode = exists ? existing.st_mode & 07777 : ownerOnly ? 0600 : 0666 & ~CurrentUmask();
    if (m_error == 0 && ::fchmod(m_fd, mode) != 0) fail(errno);
    return {};
}

void WholeFileWriter::write(std::string_view data) {
    if (!m_open || m_error != 0 || data.empty()) return;
    if (m_buffer.empty() && data.size() >= kChunk) {
        writeOut(data);
        return;
    }
    m_buffer.append(data);
    if (m_buffer.size() >= kChunk) flushBuffer();
}

Result<void> WholeFileWriter::commit() {
    if (!m_open) return Failure{m_name, "not open"};
    flushBuffer();
    // On the disk before the rename, so that a crash leaves the old file or the new one.
    if (m_error == 0 && ::fsync(m_fd) != 0) fail(errno);
    if (m_fd >= 0 && ::close(m_fd) != 0) fail(errno);
    m_fd = -1;
    if (m_error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) == 0)
        m_temporary.clear();
    else
        fail(errno);
    const int error = m_error;
    std::string name = std::move(m_name);
    abandon();
    if (error != 0) return Failure{std::move(name), SystemReason(error)};
    return {};
}

void WholeFileWriter::abandon() {
    if (m_fd >= 0) ::close(m_fd);
    // Removed while still locked, so that no cleaner takes it meanwhile.
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    if (m_lock >= 0) ::close(m_lock);
    m_fd = m_lock = -1;
    m_temporary.clear();
    m_name.clear();
    m_target.clear();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_error = 0;
    m_open = false;
}

void WholeFileWriter::fail(int error) {
    if (m_error == 0) m_error = error != 0 ? error : EIO;
}

void WholeFileWriter::flushBuffer() {
    if (m_error == 0 && !m_buffer.empty()) writeOut(m_buffer);
    m_buffer.clear();
}

void WholeFileWriter::writeOut(std::string_view data) {
    int error = 0;
    if (!WriteAll(m_fd, data, error)) fail(error);
}

Result<void> WriteWholeFile(const std::string& path, std::string_view data, bool ownerOnly) {
    WholeFileWriter writer;
    if (Result<void> opened = writer.open(path, ownerOnly); !opened) return opened;
    writer.write(data);
    return writer.commit();
}

}  // namespace dw
