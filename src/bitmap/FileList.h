#pragma once
// The FileList: picture paths, each followed by one CR. The number of CRs is
// the number of entries; two or more is a batch. "Bmp" names a picture that
// has no file.
#include <string>
#include <vector>

namespace dw {

inline constexpr char kEntryEnd = '\r';
inline constexpr const char* kPlaceholderEntry = "Bmp";

int EntryCount(const std::string& fileList);
// Entry i counted from 1: the text between the (i-1)-th and the i-th CR.
std::string Entry(const std::string& fileList, int i);
// The path of a one-entry list: the text with its trailing CRs removed.
std::string SinglePath(const std::string& fileList);
inline bool IsBatch(const std::string& fileList) { return EntryCount(fileList) >= 2; }
// Appends the path and one CR (what the drop-file object's AddFile does).
void AppendEntry(std::string& fileList, const std::string& path);
// Every non-empty argument is one entry, as given; empty ones are skipped.
std::string FileListFromArguments(const std::vector<std::string>& args);

// A path of more than 46 characters is shown as its first 22, "..." and its
// last 22. Characters are counted as UTF-8 code points, so none is cut apart.
std::string ShortenPath(const std::string& path);

}  // namespace dw
