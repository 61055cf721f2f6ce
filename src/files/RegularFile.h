#pragma once
// The one reader of a file's whole content: only a regular file is read
// (a FIFO, a device or a folder is never read, so nothing blocks), up to a
// bound, and a failure names the file and its reason. Paths are the bytes
// as given.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "files/Failure.h"

namespace dw {

// Which file a name led to: the same pair is the same file, whatever names
// (links, hard links) lead to it.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};
FileId IdOf(const struct stat& info);

enum class FileProblem {
    None,
    Missing,       // no such file, or a part of the path is not a folder
    AccessDenied,  // the system refused to open it
    Folder,
    Link,        // a symbolic link, where links are not followed
    Fifo,        // a named pipe
    Device,      // a character or block device
    NotRegular,  // a socket or another kind of file
    NotOwned,    // another user's file, where only our own are read
    TooLarge,    // more bytes than the bound
    ReadError,   // opened but not read whole
};

struct ReadLimits {
    std::uint64_t maxBytes = 0;
    bool followLinks = true;
    bool ownOnly = false;  // only a file owned by this process's user
};

struct FileContent {
    // The whole file, or its name and why not: "no such file", "is a
    // folder", "larger than 16 MB", the system's words for a read error.
    Result<std::string> bytes{std::string()};
    FileProblem problem = FileProblem::None;  // which kind of refusal, for callers that act on it
    std::uint64_t size = 0;                   // the file's size, also when TooLarge
    // The file the name led to, whenever there was one (also when it was
    // refused); none from standard input.
    std::optional<FileId> id;
    bool ok() const { return bytes.ok(); }
};

// `beforeReading` is told the file's size once it is open, before any of it
// is read: a batch takes the memory first, and may wait for it.
using BeforeReading = std::function<void(std::uint64_t size)>;
FileContent ReadRegularFile(const std::string& path, const ReadLimits& limits, const BeforeReading& beforeReading = {});

// Standard input to its end, whatever it is (a pipe is what it usually is),
// up to the bound; a failure's `what` is "standard input".
FileContent ReadStandardInput(std::uint64_t maxBytes);

// A few words for the user: "no such file", "is a folder", "is a FIFO",
// "larger than 16 MB"... Empty for None; "read error" for ReadError,
// whose words are the system's.
std::string DescribeFileProblem(FileProblem problem, std::uint64_t maxBytes);

// None for a regular file; Folder, Link, Fifo, Device or NotRegular for
// the other kinds (st_mode as stat gives it).
FileProblem KindProblem(mode_t mode);

// "16 MB", "64 KB", "300 bytes": the bound as a message says it.
std::string ByteCountText(std::uint64_t bytes);

}  // namespace dw
