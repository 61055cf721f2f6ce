#pragma once
// Replacing a file whole: every byte reaches the new file or the old one
// stays. Paths are the bytes as given.
#include <string>
#include <string_view>

namespace dw {

// Empty on success, otherwise the reason. The content goes to a temporary
// file beside the target ("NAME.dwtmp-XXXXXX"), is flushed to the disk and
// renamed over the target. A link is followed as FollowLinks does and its
// target written whole; a name that holds anything but a regular file (a
// FIFO, a device, a folder) is refused, touching nothing. Temporaries of
// ours that an earlier write left behind (a kill between writing and
// renaming) are removed first; those of writers still at work are not, so
// any number of writers may replace one file at once. ownerOnly gives a
// file that did not exist before the mode 0600; an existing file keeps its
// mode.
std::string WriteWholeFile(const std::string& path, std::string_view data, bool ownerOnly = false);

// The folder part of a path ("a/b/c" -> "a/b", "/c" -> "/", "c" -> ".").
std::string FolderOf(const std::string& path);

struct LinkEnd {
    std::string path;    // where the chain ends; empty when it is not followed
    std::string reason;  // why not, when path is empty
};

// The name a link chain ends at (the name itself when it is no link);
// relative links are taken from their own folder. Not followed after 40
// links, nor through a link in a sticky, world-writable folder (/tmp) that
// neither this user nor the folder's owner owns: the rule the kernel keeps
// for opens (fs.protected_symlinks), which a chain followed by hand would
// otherwise escape.
LinkEnd FollowLinks(const std::string& path);

}  // namespace dw
