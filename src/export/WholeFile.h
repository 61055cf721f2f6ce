#pragma once
// Replacing a file whole: every byte reaches the new file or the old one stays.
#include <QString>

namespace dw {

// Empty on success, otherwise the reason. ownerOnly gives a file that did not
// exist before the mode 0600; an existing file keeps its mode.
QString WriteWholeFile(const QString& path, const char* data, qint64 size, bool ownerOnly = false);

}  // namespace dw
