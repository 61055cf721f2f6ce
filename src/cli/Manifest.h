#pragma once
// The manifest of a build, dotwright.toml: [defaults] with options by their
// command-line names without the dashes, then one [[header]] for every
// header to write, with its path and its pictures, each a file or a table
// { file = ..., name = ..., <options> }, and one [[fx]] for every folder of
// Arduboy FX data, with its folder and its pictures. Paths are taken from
// the manifest's folder.
#include <optional>
#include <string>
#include <vector>

#include "files/Failure.h"
#include "files/RegularFile.h"
#include "options/Options.h"

namespace dw::cli {

struct ManifestPicture {
    std::string file;  // from the manifest's folder
    std::string name;  // the array's name, or empty for the one made from the file
    // The defaults with the picture's own options over them; a build reads
    // no preferences, so a pure black and white picture takes these too.
    Options options;
    int line = 0;
};

struct ManifestHeader {
    bool fx = false;   // a [[fx]]: the FX data files in the folder `path`
    std::string path;  // from the manifest's folder
    Options options;   // the defaults: the settings its first line names
    std::vector<ManifestPicture> pictures;
    int line = 0;
};

struct Manifest {
    std::string path;
    std::optional<FileId> file;  // the file the path led to
    std::vector<ManifestHeader> headers;
};

// "dotwright.toml".
extern const char* const kDefaultManifest;

// The outputs' paths are taken from `outputFolder` when it is not empty
// (a build tree), else from the manifest's folder as the pictures' are.
// A failure names the manifest and the line of the error (0 for the file
// as a whole).
Result<Manifest> ReadManifest(const std::string& path, const std::string& outputFolder = {});

}  // namespace dw::cli
