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
#include "files/Failure.h"

namespace dw::cli {

// "sprites/hero.final.png" -> "hero.final.bmp" (or another extension).
std::string BmpFileName(const std::string& picturePath, const std::string& extension = ".bmp");

class BmpFolder {
public:
    explicit BmpFolder(std::string extension = ".bmp") : m_extension(std::move(extension)) {}
    // Done when `folder` is a folder, else the folder and "no such folder",
    // "not a folder" or the system's reason; `pictures` are the run's inputs.
    Result<void> open(const std::string& folder, const std::vector<std::string>& pictures);
    // Done when written; otherwise the picture and the failure, which names
    // the file written ("out/a.bmp: No space left on device").
    Result<void> write(const std::string& picturePath, const Bitmap& bitmap);
    // An .xbm file of the picture, its #defines named after its file.
    Result<void> writeXbm(const std::string& picturePath, const Bitmap& bitmap, bool invert);
    // The file DIR/`fileName` of the picture, holding `bytes`.
    Result<void> writeFile(const std::string& picturePath, const std::string& fileName, const std::string& bytes);

private:
    // The target's name in the folder, or the picture and why the name may not be written.
    Result<std::string> target(const std::string& picturePath, const std::string& fileName) const;
    void remember(const std::string& target, const std::string& picturePath);
    // Remembers a file saved; a failure is the picture's, naming the file.
    Result<void> written(const std::string& picturePath, const std::string& file, const Result<void>& saved);

    std::string m_extension;
    using FileId = std::pair<dev_t, ino_t>;
    std::string m_folder;
    std::set<FileId> m_pictures;
    std::map<FileId, std::string> m_written;  // BMP file -> the picture it holds
};

}  // namespace dw::cli
