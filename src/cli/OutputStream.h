#pragma once
// Where a run writes its result: standard output, or a file that is
// replaced whole on commit and left untouched otherwise.
#include <string>
#include <string_view>
#include <vector>

namespace dw::cli {

// "-" and "/dev/stdout" name standard output.
bool IsStandardOutputName(const std::string& path);

class OutputStream {
public:
    // Empty error text when the path may be written: standard output, a new
    // name, a regular file, or a link to one of those; never one of the
    // run's `inputs` (refused as "is <inputsAre>; not replaced"), nor a name
    // in a folder that is not there ("cannot write <writing>: no such
    // folder"). Nothing is touched yet.
    std::string open(const std::string& path, const std::vector<std::string>& inputs = {},
                     std::string_view inputsAre = "a picture of this run", std::string_view writing = "the code");
    void write(std::string_view bytes);
    // Makes everything written final; the reason when that failed (for
    // standard output the system's, from the first write that failed).
    std::string commit();
    // Drops what was written: an existing file keeps its old content.
    void discard();
    bool isStandardOutput() const { return m_path.empty(); }

private:
    std::string m_path;    // empty for standard output
    std::string m_text;    // what a file receives on commit
    int m_writeError = 0;  // errno of the first failed write to standard output
};

}  // namespace dw::cli
