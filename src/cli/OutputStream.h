#pragma once
// Where a run writes its result: standard output, or a file that is replaced
// whole on commit (QSaveFile) and left untouched otherwise.
#include <QSaveFile>
#include <memory>
#include <string>
#include <string_view>

namespace dw::cli {

class OutputStream {
public:
    // "-" is standard output. Empty error text on success.
    std::string open(const std::string& path);
    void write(std::string_view bytes);
    // Makes everything written final; the reason when that failed.
    std::string commit();
    // Drops what was written: an existing file keeps its old content.
    void discard();
    bool isStandardOutput() const { return !m_file; }

private:
    std::unique_ptr<QSaveFile> m_file;
};

}  // namespace dw::cli
