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
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + extension;
}

std::string BmpFolder::open(const std::string& folder, const std::vector<std::string>& pictures) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "no such folder" : std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return "not a folder";
    m_folder = folder.ends_with('/') ? folder : folder + '/';
    for (const std::string& picture : pictures)
        if (const auto id = FileIdOf(picture)) m_pictures.insert(*id);
    return {};
}

std::string BmpFolder::target(const std::string& fileName, std::string& refusal) const {
    const std::string name = m_folder + fileName;
    if (const auto existing = FileIdOf(name)) {
        if (m_pictures.count(*existing) != 0) refusal = name + " is a picture of this run; not replaced";
        if (const auto it = m_written.find(*existing); it != m_written.end())
            refusal = name + " already holds " + it->second + "; not replaced";
    }
    return name;
}

void BmpFolder::remember(const std::string& written, const std::string& picturePath) {
    if (const auto id = FileIdOf(written)) m_written.emplace(*id, picturePath);
}

std::string BmpFolder::write(const std::string& picturePath, const Bitmap& bitmap) {
    std::string refusal;
    const std::string file = target(BmpFileName(picturePath, m_extension), refusal);
    if (!refusal.empty()) return refusal;
    if (const std::string error = SaveBmpFile(file, bitmap); !error.empty()) return file + ": " + error;
    remember(file, picturePath);
    return {};
}

std::string BmpFolder::writeXbm(const std::string& picturePath, const Bitmap& bitmap, bool invert) {
    return writeFile(picturePath, BmpFileName(picturePath, m_extension),
                     XbmFileText(bitmap, MakeIdentifier(picturePath), invert));
}

std::string BmpFolder::writeFile(const std::string& picturePath, const std::string& fileName,
                                 const std::string& bytes) {
    std::string refusal;
    const std::string file = target(fileName, refusal);
    if (!refusal.empty()) return refusal;
    if (const std::string error = WriteWholeFile(file, bytes); !error.empty()) return file + ": " + error;
    remember(file, picturePath);
    return {};
}

}  // namespace dw::cli
