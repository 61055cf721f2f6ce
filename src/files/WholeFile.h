#pragma once
// Replacing a file whole: every byte reaches the new file or the old one
// stays. Paths are the bytes as given.
#include <string>
#include <string_view>

namespace dw {

// Empty on success, otherwise the reason. The content goes to a temporary
// file beside the target ("NAME.dwtmp-XXXXXX"), is flushed to the disk and
// renamed over the target. A link is followed and its target written whole;
// a name that holds anything but a regular file (a FIFO, a device, a
// folder) is refused, touching nothing. Temporaries of ours that an earlier
// write left behind (a kill between writing and renaming) are removed
// first. ownerOnly gives a file that did not exist before the mode 0600; an
// existing file keeps its mode.
std::string WriteWholeFile(const std::string& path, std::string_view data, bool ownerOnly = false);

// The name a link chain ends at (the name itself when it is no link);
// relative links are taken from their own folder. Empty after 40 links.
std::string FollowLinks(const std::string& path);

}  // namespace dw
