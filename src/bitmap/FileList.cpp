/*
 * Keeps several paths in one string and shortens a path for showing. Counting, reading and
 * appending rest on the same closing CR, so text without one is neither counted nor returned by
 * Entry. A path must hold no CR itself: AppendEntry adds it unchecked, and it would read back as
 * two entries.
 */
#include "FileList.h"

#include <algorithm>

#include "bitmap/Text.h"

namespace dw {

int EntryCount(const std::string& fileList) {
    return static_cast<int>(std::count(fileList.begin(), fileList.end(), kEntryEnd));
}

std::string Entry(const std::string& fileList, int i) {
    std::size_t start = 0;
    for (int n = 1; n < i; ++n) {
        const std::size_t cr = fileList.find(kEntryEnd, start);
        // A number past the last entry gives an empty string, just as an empty entry does.
        if (cr == std::string::npos) return {};
        start = cr + 1;
    }
    const std::size_t end = fileList.find(kEntryEnd, start);
    if (end == std::string::npos) return {};
    return fileList.substr(start, end - start);
}

std::string SinglePath(const std::string& fileList) {
    std::string path = fileList;
    while (!path.empty() && path.back() == kEntryEnd) path.pop_back();
    return path;
}

void AppendEntry(std::string& fileList, const std::string& path) {
    fileList += path;
    fileList += kEntryEnd;
}

std::string FileListFromArguments(const std::vector<std::string>& args) {
    std::string list;
    for (const std::string& arg : args)
        if (!arg.empty()) AppendEntry(list, arg);
    return list;
}

namespace {

// Byte offsets where each code point starts.
std::vector<std::size_t> CodePointStarts(const std::string& s) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!IsUtf8Continuation(s[i])) starts.push_back(i);
    return starts;
}
}  // namespace

std::string ShortenPath(const std::string& path) {
    constexpr std::size_t kLongest = 46, kKeep = 22;
    const std::vector<std::size_t> starts = CodePointStarts(path);
    if (starts.size() <= kLongest) return path;
    // Cutting at character starts keeps UTF-8 whole. Of 60 characters, starts[22] and starts[38]
    // bound the 16 that the dots replace.
    const std::size_t headEnd = starts[kKeep];
    const std::size_t tailStart = starts[starts.size() - kKeep];
    return path.substr(0, headEnd) + "..." + path.substr(tailStart);
}

}  // namespace dw
