/*
 * Sends a run's result either to standard output or through a whole-file writer. open() picks the
 * target and clears the state of an earlier use, and commit() has to end a run that succeeded.
 * write() returns nothing, so a failed write to standard output is kept for commit() to tell.
 * Standard output is handed its bytes as they come, so discard() takes back only what was meant
 * for a file.
 */
#include "cli/OutputStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dw::cli {

bool IsStandardOutputName(const std::string& path) { return path == "-" || path == "/dev/stdout"; }

Result<void> OutputStream::open(const std::string& path, std::string_view writing) {
    m_file.abandon();
    m_toFile = false;
    m_writeError = 0;
    if (IsStandardOutputName(path)) return {};
    Result<void> opened = m_file.open(path);
    // A refused path gets its wording here; any other failure of the writer is returned as it
    // came.
    if (const FileProblem problem = m_file.refusal(); problem == FileProblem::Missing)
        return Failure{path, "cannot write " + std::string(writing) + ": no such folder"};
    else if (problem != FileProblem::None)
        return Failure{path, DescribeFileProblem(problem, 0) + "; not written"};
    // Stays false after a failed open, when write() would go to standard output, so callers must
    // stop there.
    m_toFile = opened.ok();
    return opened;
}

bool OutputStream::replaces(const std::optional<FileId>& input) const {
    return m_toFile && input && m_file.replaces() == input;
}

void OutputStream::write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (m_toFile) {
        m_file.write(bytes);
        return;
    }
    // The stream keeps only that it failed, and a later call may change
    // errno, so the reason is kept here for commit().
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() && m_writeError == 0)
        m_writeError = errno != 0 ? errno : EIO;
}

Result<void> OutputStream::commit() {
    if (m_toFile) return m_file.commit();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (m_writeError == 0 && !flushed) m_writeError = errno != 0 ? errno : EIO;
    const int error = m_writeError;
    m_writeError = 0;
    if (error != 0) return Failure{"standard output", std::strerror(error)};
    return {};
}

void OutputStream::discard() { m_file.abandon(); }

}  // namespace dw::cli
