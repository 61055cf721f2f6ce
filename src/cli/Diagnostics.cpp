#include "cli/Diagnostics.h"

#include <cstdio>

#include "cli/HelpText.h"

namespace dw::cli {

namespace {

// A name or a value given on the command line may hold anything; on the
// terminal a control character (ESC, NUL, a line break) is shown escaped.
std::string Escaped(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0x0f];
        }
    }
    return shown;
}

}  // namespace

void Report(const std::string& subject, const std::string& text) {
    const std::string line = std::string(kProgramName) + ": " + Escaped(subject) + ": " + Escaped(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Report(const Failure& failure) { Report(failure.where(), failure.reason); }

void ReportUsage(const std::string& reason) {
    const std::string lines = std::string(kProgramName) + ": " + Escaped(reason) + "\n" + TryHelpLine();
    std::fwrite(lines.data(), 1, lines.size(), stderr);
}

}  // namespace dw::cli
