#pragma once
// The pictures opened last, most recent first, kept in a file beside the
// preferences: one path a line, as the system spells it.
#include <string>
#include <vector>

namespace dw {

inline constexpr std::size_t kMostRecentFiles = 8;

// The list in the file; none when it is missing or cannot be read.
std::vector<std::string> ReadRecentFiles(const std::string& path);
// `opened` first, then the others without it, at most kMostRecentFiles. A
// name a line cannot hold is not kept.
std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& opened);
// The file's text for the list.
std::string RecentFilesText(const std::vector<std::string>& list);

}  // namespace dw
