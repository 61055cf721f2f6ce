#include "cli/ParseCodeFile.h"

#include <optional>

#include "bitmap/Text.h"
#include "cli/Diagnostics.h"
#include "cli/OutputStream.h"
#include "codec/Parser.h"
#include "codec/SheetParser.h"
#include "export/BmpFile.h"
#include "files/RegularFile.h"

namespace dw::cli {

namespace {

const std::string kStandardInputName = "<stdin>";

// Far more than any table of a picture we take; a larger input is refused
// unread, so a stray /dev/zero or a huge log ends at once.
constexpr std::uint64_t kMaxCodeBytes = 16 * 1024 * 1024;

// The whole input, or the reason it could not be read.
FileContent ReadAll(const std::string& path) {
    return path == "-" ? ReadStandardInput(kMaxCodeBytes) : ReadRegularFile(path, {kMaxCodeBytes});
}

// `output` is a file name, "-" or empty (standard output); never the
// file `input` is.
bool WriteOutput(const std::optional<FileId>& input, const std::string& output, std::string_view bytes) {
    OutputStream out;
    std::string error = out.open(output.empty() ? "-" : output, "the BMP file");
    if (error.empty() && out.replaces(input)) {
        out.discard();
        error = "is the input of this run; not replaced";
    }
    if (error.empty()) {
        out.write(bytes);
        error = out.commit();
    }
    if (!error.empty()) Report(output.empty() || IsStandardOutputName(output) ? "standard output" : output, error);
    return error.empty();
}

bool WriteBmp(const std::optional<FileId>& input, const std::string& output, const std::vector<Bitmap>& sideBySide) {
    const std::vector<std::uint8_t> bytes = EncodeBmp1bpp(sideBySide);
    return WriteOutput(input, output, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

TextPosition PositionOf(const std::string& text, std::size_t offset) {
    TextPosition position;
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else if (!IsUtf8Continuation(text[i])) {
            ++position.column;
        }
    }
    return position;
}

bool ParseCodeFile(const ParseJob& job) {
    const std::string name = job.input == "-" ? kStandardInputName : job.input;
    const FileContent input = ReadAll(job.input);
    if (!input.ok()) {
        Report(name, DescribeFileProblem(input, kMaxCodeBytes));
        return false;
    }
    const std::string& code = input.bytes;

    const SheetParseResult result = ParseSheet(code, job.settings, job.size);
    if (!result.ok) {
        if (result.k == 0) {
            Report(name, result.message);
        } else {
            // The compiler form, so that editors jump to the faulty value.
            const TextPosition at = PositionOf(code, result.selection.start);
            const std::string where = name + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
            Report(where, result.message);
        }
        return false;
    }

    if (job.output.empty()) return WriteOutput(input.id, {}, result.message + "\n");
    // A sheet's BMP file holds its frames side by side, as the window shows
    // them, so that the picture converts back into the same code.
    std::vector<Bitmap> frames;
    for (const Frame& frame : result.frames) frames.push_back(frame.image);
    return WriteBmp(input.id, job.output, frames);
}

}  // namespace dw::cli
