/*
 * Turns the recent list into text and back. The functions keep no state between calls: the caller
 * reads the list once, passes it through the reordering for each picture opened and writes the
 * resulting text. Reading and adding both stop at kMostRecentFiles, so a longer file is cut to its
 * first lines.
 */
#include "session/RecentFiles.h"

#include <algorithm>

#include "files/RegularFile.h"

namespace dw {

std::vector<std::string> ReadRecentFiles(const std::string& path) {
    const FileContent content = ReadRegularFile(path, {.maxBytes = 64 * 1024, .ownOnly = true});
    std::vector<std::string> list;
    if (!content.bytes) return list;
    const std::string& bytes = *content.bytes;
    std::size_t start = 0;
    while (start < bytes.size() && list.size() < kMostRecentFiles) {
        // A last line without its newline gives npos, which min turns into the size, so the loop
        // then ends.
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        if (end > start) list.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return list;
}

std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& opened) {
    std::erase(list, opened);
    // Such a name would read back as two entries.
    if (opened.empty() || opened.find('\n') != std::string::npos) return list;
    list.insert(list.begin(), opened);
    if (list.size() > kMostRecentFiles) list.resize(kMostRecentFiles);
    return list;
}

std::string RecentFilesText(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& path : list) text += path + '\n';
    return text;
}

}  // namespace dw
