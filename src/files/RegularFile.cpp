/*
 * Reads a named file or standard input whole into one string, and turns each way that fails into a
 * FileProblem with words for the user. The inner readers return refusals that carry no name; Named
 * adds the name and the reason last, for both public readers. A named file has its kind and owner
 * checked by name before the open and again on the descriptor after it. ReadToEnd then serves both
 * sources, and holds the bound by the bytes it gets, not by the size the system states.
 */
#include "files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dw {

namespace {

// `systemWords` only for a read error; the other kinds have their own
// words, and the name is added by Named.
FileContent Refused(FileProblem problem, std::string systemWords = {}) {
    FileContent content;
    content.problem = problem;
    content.bytes = Failure{{}, std::move(systemWords)};
    return content;
}

// The failure of a read names what was read and why.
FileContent Named(FileContent content, std::string what, std::uint64_t maxBytes) {
    if (content.ok()) return content;
    // A reason already here is the system's own words and is kept; an empty one falls back to
    // DescribeFileProblem.
    std::string reason = content.problem == FileProblem::ReadError ? content.bytes.failure().reason : std::string();
    if (reason.empty()) reason = DescribeFileProblem(content.problem, maxBytes);
    content.bytes = Failure{std::move(what), std::move(reason)};
    return content;
}

// ENOTDIR counts as missing, since in a/b with a being a plain file there can be no b. ELOOP comes
// from O_NOFOLLOW meeting a link, and also from a chain of links too long to follow.
FileContent FromErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return Refused(FileProblem::Missing);
        case EACCES:
        case EPERM:
            return Refused(FileProblem::AccessDenied);
        case ELOOP:
            return Refused(FileProblem::Link);
        case EISDIR:
            return Refused(FileProblem::Folder);
        default:
            return Refused(FileProblem::ReadError, std::strerror(error));
    }
}

// Reads to the end, one byte past the bound at most, so that a file that
// grows while it is read is refused too.
FileContent ReadToEnd(int fd, std::uint64_t maxBytes, std::uint64_t expected) {
    // The spare byte leaves room after a file of the stated size: 100 bytes get a buffer of 101,
    // so the read that finds the end needs no resize.
    std::string bytes(static_cast<std::size_t>(std::min(expected, maxBytes)) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // A full buffer either already proves the file too large or grows, to maxBytes + 1 at
        // most. With a bound of 100000, 65537 bytes grow to 100001, not 131074. It must not stay
        // full, as a read of length 0 would return 0 and pass for the end.
        if (filled == bytes.size()) {
            if (filled > maxBytes) break;
            bytes.resize(std::min<std::size_t>(filled * 2, static_cast<std::size_t>(maxBytes) + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            return error == EISDIR ? Refused(FileProblem::Folder)
                                   : Refused(FileProblem::ReadError, std::strerror(error));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    FileContent content = filled > maxBytes ? Refused(FileProblem::TooLarge) : FileContent();
    content.size = filled;
    if (content.ok()) {
        bytes.resize(filled);
        content.bytes = std::move(bytes);
    }
    return content;
}

}  // namespace

FileId IdOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

// Link can only come from an lstat mode: stat and fstat describe the file a link leads to. Sockets
// end up as NotRegular.
FileProblem KindProblem(mode_t mode) {
    if (S_ISREG(mode)) return FileProblem::None;
    if (S_ISDIR(mode)) return FileProblem::Folder;
    if (S_ISLNK(mode)) return FileProblem::Link;
    if (S_ISFIFO(mode)) return FileProblem::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileProblem::Device;
    return FileProblem::NotRegular;
}

namespace {

FileContent ReadNamedFile(const std::string& path, const ReadLimits& limits, const BeforeReading& beforeReading) {
    // c_str() would end at an inner NUL, so another file than the one named would be opened.
    if (path.empty() || path.find('\0') != std::string::npos) return Refused(FileProblem::Missing);
    // Told apart before opening: opening a FIFO or a device may block or
    // act (a tape rewinds), and a link is refused as itself.
    struct stat info {};
    const int found = limits.followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (found != 0) return FromErrno(errno);
    const auto refused = [&info](FileProblem problem) {
        FileContent content = Refused(problem);
        content.id = IdOf(info);
        return content;
    };
    if (const FileProblem kind = KindProblem(info.st_mode); kind != FileProblem::None) return refused(kind);
    if (limits.ownOnly && info.st_uid != ::geteuid()) return refused(FileProblem::NotOwned);
    const auto statedSize = static_cast<std::uint64_t>(info.st_size);
    if (statedSize > limits.maxBytes) {
        FileContent tooLarge = refused(FileProblem::TooLarge);
        tooLarge.size = statedSize;
        return tooLarge;
    }

    // O_NONBLOCK keeps the open from waiting should the name have become a FIFO since the stat;
    // O_NOCTTY keeps a terminal from becoming the process's controlling one.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (!limits.followLinks) flags |= O_NOFOLLOW;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        FileContent content = FromErrno(errno);
        content.id = IdOf(info);
        return content;
    }
    // The name may have been given to another file between stat and open.
    FileContent content;
    // Fills info afresh from the open file, so the checks, the size and the id below belong to
    // what is really read.
    if (::fstat(fd, &info) != 0) {
        content = Refused(FileProblem::ReadError, std::strerror(errno));
    } else if (const FileProblem kind = KindProblem(info.st_mode); kind != FileProblem::None) {
        content = Refused(kind);
    } else if (limits.ownOnly && info.st_uid != ::geteuid()) {
        content = Refused(FileProblem::NotOwned);
    } else {
        const auto size = static_cast<std::uint64_t>(info.st_size);
        if (beforeReading) beforeReading(std::min(size, limits.maxBytes));
        content = ReadToEnd(fd, limits.maxBytes, size);
    }
    ::close(fd);
    content.id = IdOf(info);
    return content;
}

FileContent ReadAllOfStandardInput(std::uint64_t maxBytes) {
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) != 0) return FromErrno(errno);
    if (S_ISDIR(info.st_mode)) return Refused(FileProblem::Folder);
    // A pipe states no useful size, so its buffer starts at 64 KB and grows as needed.
    const std::uint64_t expected = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 65536;
    return ReadToEnd(STDIN_FILENO, maxBytes, expected);
}

}  // namespace

FileContent ReadRegularFile(const std::string& path, const ReadLimits& limits, const BeforeReading& beforeReading) {
    return Named(ReadNamedFile(path, limits, beforeReading), path, limits.maxBytes);
}

FileContent ReadStandardInput(std::uint64_t maxBytes) {
    return Named(ReadAllOfStandardInput(maxBytes), "standard input", maxBytes);
}

// Uses the largest unit that divides evenly, so nothing is rounded: 65536 gives 64 KB, 1572864
// gives 1536 KB, 1500 stays bytes.
std::string ByteCountText(std::uint64_t bytes) {
    constexpr std::uint64_t kKb = 1024;
    constexpr std::uint64_t kMb = 1024 * kKb;
    if (bytes >= kMb && bytes % kMb == 0) return std::to_string(bytes / kMb) + " MB";
    if (bytes >= kKb && bytes % kKb == 0) return std::to_string(bytes / kKb) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string DescribeFileProblem(FileProblem problem, std::uint64_t maxBytes) {
    switch (problem) {
        case FileProblem::None:
            return {};
        case FileProblem::Missing:
            return "no such file";
        case FileProblem::AccessDenied:
            return "permission denied";
        case FileProblem::Folder:
            return "is a folder";
        case FileProblem::Link:
            return "is a symbolic link";
        case FileProblem::Fifo:
            return "is a FIFO, not a regular file";
        case FileProblem::Device:
            return "is a device, not a regular file";
        case FileProblem::NotRegular:
            return "not a regular file";
        case FileProblem::NotOwned:
            return "belongs to another user";
        case FileProblem::TooLarge:
            return "larger than " + ByteCountText(maxBytes);
        case FileProblem::ReadError:
            return "read error";
    }
    return {};
}

}  // namespace dw
