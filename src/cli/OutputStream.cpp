#include "cli/OutputStream.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dw::cli {

std::string OutputStream::open(const std::string& path) {
    if (path == "-") return {};
    m_file = std::make_unique<QSaveFile>(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!m_file->open(QIODevice::WriteOnly)) {
        const std::string reason = m_file->errorString().toStdString();
        m_file.reset();
        return reason.empty() ? "cannot be written" : reason;
    }
    return {};
}

void OutputStream::write(std::string_view bytes) {
    if (bytes.empty()) return;
    // A failed write is kept by the stream and reported by commit().
    if (m_file)
        m_file->write(bytes.data(), static_cast<qint64>(bytes.size()));
    else
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::string OutputStream::commit() {
    if (m_file) {
        const bool ok = m_file->commit();
        const std::string reason = m_file->errorString().toStdString();
        m_file.reset();
        return ok ? std::string() : (reason.empty() ? "write failed" : reason);
    }
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return errno != 0 ? std::strerror(errno) : "write error";
    return {};
}

void OutputStream::discard() {
    m_file.reset();  // an uncommitted QSaveFile removes its temporary file
}

}  // namespace dw::cli
