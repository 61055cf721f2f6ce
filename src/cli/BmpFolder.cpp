/*
 * Saves files into one folder while guarding the run's own files. Files are told apart by device
 * and inode instead of by name, so a link or another spelling of a path still matches. open comes
 * first, as it sets the folder prefix and records the inputs. Each save then passes through
 * target, which refuses a guarded file, and written, which records the file once the save has
 * succeeded.
 */
#include "cli/BmpFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "codec/ArrayName.h"
#include "codec/Xbm.h"
#include "export/BmpFile.h"
#include "files/WholeFile.h"

namespace dw::cli {

namespace {

// stat follows links, so this identifies the file a link leads to. When stat fails there is no
// identity, and target takes the name as free.
std::optional<std::pair<dev_t, ino_t>> FileIdOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return std::make_pair(info.st_dev, info.st_ino);
}

}  // namespace

std::string BmpFileName(const std::string& picturePath, const std::string& extension) {
    const std::size_t slash = picturePath.find_last_of('/');
    std::string name = slash == std::string::npos ? picturePath : picturePath.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A dot in first place belongs to the name: ".hero" becomes ".hero.bmp", not ".bmp".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + extension;
}

Result<void> BmpFolder::open(const std::string& folder, const std::vector<std::string>& pictures) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return Failure{folder, errno == ENOENT || errno == ENOTDIR ? "no such folder" : std::strerror(errno)};
    if (!S_ISDIR(info.st_mode)) return Failure{folder, "not a folder"};
    m_folder = folder.ends_with('/') ? folder : folder + '/';
    // An input that stat cannot find is left out here without an error, and so guards nothing.
    for (const std::string& picture : pictures)
        if (const auto id = FileIdOf(picture)) m_pictures.insert(*id);
    return {};
}

Result<std::string> BmpFolder::target(const std::string& picturePath, const std::string& fileName) const {
    std::string name = m_folder + fileName;
    if (const auto existing = FileIdOf(name)) {
        if (const auto it = m_written.find(*existing); it != m_written.end())
            return Failure{picturePath, name + " already holds " + it->second + "; not replaced"};
        if (m_pictures.count(*existing) != 0)
            return Failure{picturePath, name + " is a picture of this run; not replaced"};
    }
    return name;
}

void BmpFolder::remember(const std::string& written, const std::string& picturePath) {
    // Asked after the save, because a new file has no inode before it exists.
    if (const auto id = FileIdOf(written)) m_written.emplace(*id, picturePath);
}

Result<void> BmpFolder::written(const std::string& picturePath, const std::string& file, const Result<void>& saved) {
    if (!saved) return Failure{picturePath, saved.failure().what + ": " + saved.failure().reason};
    remember(file, picturePath);
    return {};
}

Result<void> BmpFolder::write(const std::string& picturePath, const Bitmap& bitmap) {
    const Result<std::string> file = target(picturePath, BmpFileName(picturePath, m_extension));
    if (!file) return file.failure();
    return written(picturePath, *file, SaveBmpFile(*file, bitmap));
}

Result<void> BmpFolder::writeXbm(const std::string& picturePath, const Bitmap& bitmap, bool invert) {
    return writeFile(picturePath, BmpFileName(picturePath, m_extension),
                     XbmFileText(bitmap, MakeIdentifier(picturePath), invert));
}

Result<void> BmpFolder::writeFile(const std::string& picturePath, const std::string& fileName,
                                  const std::string& bytes) {
    const Result<std::string> file = target(picturePath, fileName);
    if (!file) return file.failure();
    return written(picturePath, *file, WriteWholeFile(*file, bytes));
}

}  // namespace dw::cli
