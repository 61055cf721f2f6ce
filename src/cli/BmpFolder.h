#pragma once
// --bmp, --xbm, --png and --gif: each converted picture saved as DIR/NAME.bmp
// (or .xbm, a sheet NAME_WxH.png, an animated NAME.gif). A
// run never replaces one of its own pictures, nor a file it wrote for another
// picture (two pictures called hero.png in different folders, or hero.png and
// hero.gif).
#include <sys/types.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bitmap/Bitmap.h"

namespace dw::cli {

// "sprites/hero.final.png" -> "hero.final.bmp" (or another extension).
std::string BmpFileName(const std::string& picturePath, const std::string& extension = ".bmp");

class BmpFolder {
public:
    explicit BmpFolder(std::string extension = ".bmp") : m_extension(std::move(extension)) {}
    // Empty text when `folder` is a folder, else "no such folder", "not a
    // folder" or the system's reason; `pictures` are the run's inputs.
    std::string open(const std::string& folder, const std::vector<std::string>& pictures);
    // Empty text when written; the failure otherwise.
    std::string write(const std::string& picturePath, const Bitmap& bitmap);
    // An .xbm file of the picture, its #defines named after its file.
    std::string writeXbm(const std::string& picturePath, const Bitmap& bitmap, bool invert);
    // The file DIR/`fileName` of the picture, holding `bytes`.
    std::string writeFile(const std::string& picturePath, const std::string& fileName, const std::string& bytes);

private:
    // The target's name in the folder, or the reason it may not be written.
    std::string target(const std::string& fileName, std::string& refusal) const;
    void remember(const std::string& target, const std::string& picturePath);

    std::string m_extension;
    using FileId = std::pair<dev_t, ino_t>;
    std::string m_folder;
    std::set<FileId> m_pictures;
    std::map<FileId, std::string> m_written;  // BMP file -> the picture it holds
};

}  // namespace dw::cli
