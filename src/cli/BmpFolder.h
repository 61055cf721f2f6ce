#pragma once
// --bmp: each converted picture saved as DIR/NAME.bmp. A run never replaces
// one of its own pictures, nor a BMP file it wrote for another picture (two
// pictures called hero.png in different folders, or hero.png and hero.gif).
#include <sys/types.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bitmap/PackedBitmap.h"

namespace dw::cli {

// "sprites/hero.final.png" -> "hero.final.bmp".
std::string BmpFileName(const std::string& picturePath);

class BmpFolder {
public:
    // Empty text when `folder` is a folder; `pictures` are the run's inputs.
    std::string open(const std::string& folder, const std::vector<std::string>& pictures);
    // Empty text when written; the failure otherwise.
    std::string write(const std::string& picturePath, const PackedBitmap& naturalRecord);

private:
    using FileId = std::pair<dev_t, ino_t>;
    std::string m_folder;
    std::set<FileId> m_pictures;
    std::map<FileId, std::string> m_written;  // BMP file -> the picture it holds
};

}  // namespace dw::cli
