#include "cli/OutputStream.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/RegularFile.h"
#include "files/WholeFile.h"

namespace dw::cli {

namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool IsStandardOutputName(const std::string& path) { return path == "-" || path == "/dev/stdout"; }

std::string OutputStream::open(const std::string& path, const std::vector<std::string>& inputs,
                               std::string_view inputsAre, std::string_view writing) {
    m_path.clear();
    m_text.clear();
    m_writeError = 0;
    if (IsStandardOutputName(path)) return {};
    const LinkEnd end = FollowLinks(path);
    if (end.path.empty()) return end.reason;
    struct stat info {};
    const int missing = ::stat(end.path.c_str(), &info) == 0 ? 0 : errno;
    if (missing == 0) {
        if (!S_ISREG(info.st_mode)) {
            FileContent kind;
            kind.problem = KindProblem(info.st_mode);
            return DescribeFileProblem(kind, 0) + "; not written";
        }
        for (const std::string& input : inputs) {
            struct stat picture {};
            if (::stat(input.c_str(), &picture) == 0 && SameFile(info, picture))
                return "is " + std::string(inputsAre) + "; not replaced";
        }
    } else if (missing == ENOTDIR || (missing == ENOENT && !IsFolder(FolderOf(end.path)))) {
        return "cannot write " + std::string(writing) + ": no such folder";
    } else if (missing != ENOENT) {
        return std::strerror(missing);
    }
    m_path = path;
    return {};
}

void OutputStream::write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (!m_path.empty()) {
        m_text.append(bytes);
        return;
    }
    // The stream keeps only that it failed, and a later call may change
    // errno, so the reason is kept here for commit().
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() && m_writeError == 0)
        m_writeError = errno != 0 ? errno : EIO;
}

std::string OutputStream::commit() {
    if (!m_path.empty()) {
        const std::string reason = WriteWholeFile(m_path, m_text);
        m_text.clear();
        return reason;
    }
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (m_writeError == 0 && !flushed) m_writeError = errno != 0 ? errno : EIO;
    const int error = m_writeError;
    m_writeError = 0;
    return error != 0 ? std::strerror(error) : std::string();
}

void OutputStream::discard() { m_text.clear(); }

}  // namespace dw::cli
