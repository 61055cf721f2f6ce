#include "export/WholeFile.h"

#include <QSaveFile>

namespace dw {

QString WriteWholeFile(const QString& path, const char* data, qint64 size, bool ownerOnly) {
    QSaveFile file(path);
    // Unbuffered, because a buffered flush that is cut short (disk full, size
    // limit) goes unnoticed and commit() would then keep a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    for (qint64 done = 0; done < size;) {
        const qint64 n = file.write(data + done, size - done);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason.isEmpty() ? QStringLiteral("write failed") : reason;
        }
        done += n;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace dw
