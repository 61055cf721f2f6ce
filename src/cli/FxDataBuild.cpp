/*
 * Turns one data description into its files and reports what goes wrong. The folder, if given, is
 * opened first, then the description is built, and only a successful build reaches the writing.
 */
#include "cli/FxDataBuild.h"

#include "cli/BmpFolder.h"
#include "cli/Diagnostics.h"
#include "files/WholeFile.h"
#include "fxdata/FxDescription.h"

namespace dw::cli {

bool BuildFxDataFile(const std::string& description, const std::optional<std::string>& folder,
                     const std::string& generator) {
    if (folder)
        if (const Result<void> opened = BmpFolder().open(*folder, {}); !opened) {
            Report(opened.failure());
            return false;
        }
    const FxBuild build = BuildFxDescription(description);
    for (const Failure& warning : build.warnings) Report(warning.where(), "warning: " + warning.reason);
    if (!build.fx) {
        Report(build.fx.failure().where(), build.fx.failure().reason + "; nothing written");
        return false;
    }
    // The files are named as the builder names them: fxdata.txt gives fxdata.bin, fxdata.h...
    std::string stem = BmpFileName(description, "");
    bool written = true;
    // Without a folder the files go beside the description. Each failure gets its own line, and a
    // single one makes the result false.
    for (const Failure& failure : WriteFxData(folder.value_or(FolderOf(description)), stem, *build.fx, generator)) {
        Report(failure);
        written = false;
    }
    return written;
}

}  // namespace dw::cli
