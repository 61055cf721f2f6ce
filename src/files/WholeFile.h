#pragma once
// Replacing a file whole: every byte reaches the new file or the old one
// stays. Paths are the bytes as given.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "files/Failure.h"
#include "files/RegularFile.h"

namespace dw {

// A file replaced whole by content that comes in parts: open, write any
// number of times, then commit, or abandon. The parts go to a temporary
// file beside the target as they come (held back only up to a small
// buffer), so the content is never held whole. Until commit() the target
// keeps its old content; a failure anywhere (creating the temporary, a
// write, the flush to the disk, the rename) leaves it so and removes the
// temporary. Abandoning, or destroying an open writer, removes the
// temporary too. Links, kinds of files, modes and the temporaries of other
// writers are taken as WriteWholeFile describes.
class WholeFileWriter {
public:
    WholeFileWriter() = default;
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Done when the parts may come; otherwise the name and why it is
    // refused, nothing touched. A failure to create the temporary is not a
    // refusal: commit() reports it, as it does a failed write.
    Result<void> open(const std::string& path, bool ownerOnly = false);
    void write(std::string_view data);
    // Done when the target now holds every part; otherwise the name and the
    // reason, the first failure since open().
    Result<void> commit();
    void abandon();

    // Why open() refused the name: Missing when its folder is not there
    // (the reason is then the system's), the kind of file it holds (a
    // folder, a FIFO, a device...); None otherwise.
    FileProblem refusal() const { return m_refusal; }
    // The file the target held when open() took it; none for a new name.
    const std::optional<FileId>& replaces() const { return m_replaces; }

private:
    static constexpr std::size_t kChunk = 64 * 1024;
    void fail(int error);
    void flushBuffer();
    void writeOut(std::string_view data);

    std::string m_name;       // as open() was given it, for the failure
    std::string m_target;     // where the name's links end
    std::string m_temporary;  // empty when there is none
    int m_fd = -1;
    int m_lock = -1;  // holds the temporary's lock until the rename
    int m_error = 0;  // errno of the first failure
    bool m_open = false;
    std::string m_buffer;
    FileProblem m_refusal = FileProblem::None;
    std::optional<FileId> m_replaces;
};

// Done, or the name and the reason: a WholeFileWriter given the content in
// one part. The content goes to a temporary
// file beside the target ("NAME.dwtmp-XXXXXX"), is flushed to the disk and
// renamed over the target. A link is followed as FollowLinks does and its
// target written whole; a name that holds anything but a regular file (a
// FIFO, a device, a folder) is refused, touching nothing. Temporaries of
// ours that an earlier write left behind (a kill between writing and
// renaming) are removed first; those of writers still at work are not, so
// any number of writers may replace one file at once. ownerOnly gives a
// file that did not exist before the mode 0600; an existing file keeps its
// mode.
Result<void> WriteWholeFile(const std::string& path, std::string_view data, bool ownerOnly = false);

// The folder part of a path ("a/b/c" -> "a/b", "/c" -> "/", "c" -> ".").
std::string FolderOf(const std::string& path);

// The name a link chain ends at (the name itself when it is no link);
// relative links are taken from their own folder. Not followed after 40
// links, nor through a link in a sticky, world-writable folder (/tmp) that
// neither this user nor the folder's owner owns: the rule the kernel keeps
// for opens (fs.protected_symlinks), which a chain followed by hand would
// otherwise escape. A failure names `path` and why it was not followed.
Result<std::string> FollowLinks(const std::string& path);

}  // namespace dw
