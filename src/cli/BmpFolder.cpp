#include "cli/BmpFolder.h"

#include <sys/stat.h>

#include <optional>

#include "export/BitmapExport.h"

namespace dw::cli {

namespace {

std::optional<std::pair<dev_t, ino_t>> FileIdOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return std::make_pair(info.st_dev, info.st_ino);
}

}  // namespace

std::string BmpFileName(const std::string& picturePath) {
    const std::size_t slash = picturePath.find_last_of('/');
    std::string name = slash == std::string::npos ? picturePath : picturePath.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".bmp";
}

std::string BmpFolder::open(const std::string& folder, const std::vector<std::string>& pictures) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "not a folder";
    m_folder = folder.ends_with('/') ? folder : folder + '/';
    for (const std::string& picture : pictures)
        if (const auto id = FileIdOf(picture)) m_pictures.insert(*id);
    return {};
}

std::string BmpFolder::write(const std::string& picturePath, const PackedBitmap& naturalRecord) {
    const std::string target = m_folder + BmpFileName(picturePath);
    if (const auto existing = FileIdOf(target)) {
        if (m_pictures.count(*existing) != 0) return target + " is a picture of this run; not replaced";
        if (const auto it = m_written.find(*existing); it != m_written.end())
            return target + " already holds " + it->second + "; not replaced";
    }
    const WriteResult result = WriteBmpFile(target, naturalRecord);
    if (!result.ok) return target + ": " + result.error.toStdString();
    if (const auto id = FileIdOf(target)) m_written.emplace(*id, picturePath);
    return {};
}

}  // namespace dw::cli
