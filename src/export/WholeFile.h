#pragma once
// Replacing a file whole, for the Qt side: see files/WholeFile.h.
#include <QFile>
#include <QString>

#include "files/WholeFile.h"

namespace dw {

// Empty on success, otherwise the reason.
inline QString WriteWholeFile(const QString& path, const char* data, qint64 size, bool ownerOnly = false) {
    return QString::fromStdString(WriteWholeFile(QFile::encodeName(path).toStdString(),
                                                 std::string_view(data, static_cast<std::size_t>(size)), ownerOnly));
}

}  // namespace dw
