/*
 * Recovers the on-disk bytes of a path by walking it part by part. NativePathOf first tries the
 * whole path, then each part as encoded, and searches a folder with EntryShownAs only where that
 * fails.
 */
#include "session/NativePath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <memory>

namespace dw {

namespace {

// lstat does not follow links, so a dangling link counts as existing.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` that Qt shows as `part`, when exactly one does.
std::string EntryShownAs(const std::string& folder, const QString& part) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir) return {};
    std::string found;
    int matches = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (QFile::decodeName(entry->d_name) != part) continue;
        found = entry->d_name;
        ++matches;
    }
    // Different byte names can decode to the same text; with two matches neither is chosen.
    return matches == 1 ? found : std::string();
}

}  // namespace

std::string NativePathOf(const QString& shown) {
    const std::string encoded = QFile::encodeName(shown).toStdString();
    if (shown.isEmpty() || Exists(encoded)) return encoded;
    std::string resolved = shown.startsWith(u'/') ? "/" : "";
    const QStringList parts = shown.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Kept before the slash is added: for a relative path it starts empty, which EntryShownAs
        // reads as the working folder.
        const std::string folder = resolved;
        if (!resolved.empty() && resolved.back() != '/') resolved += '/';
        const std::string asGiven = resolved + QFile::encodeName(parts[i]).toStdString();
        if (Exists(asGiven)) {
            resolved = asGiven;
            continue;
        }
        const std::string entry = EntryShownAs(folder, parts[i]);
        if (entry.empty()) {
            // Nothing on the disk to follow: the rest as given.
            QStringList rest = parts.mid(i);
            // The folders already resolved keep their real bytes, so a new file lands in the right
            // one.
            return resolved + QFile::encodeName(rest.join(u'/')).toStdString();
        }
        resolved += entry;
    }
    return resolved;
}

}  // namespace dw
