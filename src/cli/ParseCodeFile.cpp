#include "cli/ParseCodeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "bitmap/PixelRows.h"
#include "cli/Diagnostics.h"
#include "cli/OutputStream.h"
#include "codec/Parser.h"
#include "codec/SheetParser.h"
#include "export/BitmapExport.h"
#include "export/BmpFile.h"

namespace dw::cli {

namespace {

const std::string kStandardInputName = "<stdin>";

// The whole input, or the reason it could not be read.
std::optional<std::string> ReadAll(const std::string& path, std::string& error) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        error = "is a folder";
    } else {
        std::string bytes;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) {
                text = std::move(bytes);
                break;
            }
            if (n < 0) {
                if (errno == EINTR) continue;
                error = std::strerror(errno);
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    if (!standardInput) ::close(fd);
    return text;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool WriteBmp(const std::string& output, const PackedBitmap& natural) {
    if (output != "-") {
        const WriteResult result = WriteBmpFile(QFile::decodeName(QByteArray::fromStdString(output)), natural);
        if (!result.ok) Report(output, result.error.toStdString());
        return result.ok;
    }
    const std::vector<std::uint8_t> bytes =
        EncodeBmp1bpp(ExpandSlot(natural), BitmapWidth(natural), BitmapHeight(natural));
    OutputStream out;
    out.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const std::string error = out.commit();
    if (!error.empty()) Report("standard output", error);
    return error.empty();
}

}  // namespace

TextPosition PositionOf(const std::string& text, std::size_t offset) {
    TextPosition position;
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else if (!IsContinuationByte(text[i])) {
            ++position.column;
        }
    }
    return position;
}

bool ParseCodeFile(const ParseJob& job) {
    const std::string name = job.input == "-" ? kStandardInputName : job.input;
    std::string readError;
    const std::optional<std::string> code = ReadAll(job.input, readError);
    if (!code) {
        Report(name, readError);
        return false;
    }

    const SheetParseResult result = ParseSheet(*code, job.settings, job.size);
    if (!result.ok) {
        if (result.k == 0) {
            Report(name, result.message);
        } else {
            // The compiler form, so that editors jump to the faulty value.
            const TextPosition at = PositionOf(*code, SelectValueRange(*code, result.k).start);
            const std::string where = name + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
            Report(where, result.message);
        }
        return false;
    }

    if (job.output.empty()) {
        const std::string line = result.message + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
        OutputStream out;
        const std::string error = out.commit();
        if (!error.empty()) Report("standard output", error);
        return error.empty();
    }
    // A sheet's BMP file holds its first frame.
    return WriteBmp(job.output, result.frames.front().image);
}

}  // namespace dw::cli
