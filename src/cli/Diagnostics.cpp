#include "cli/Diagnostics.h"

#include <cstdio>

#include "cli/HelpText.h"

namespace dw::cli {

void Report(const std::string& subject, const std::string& text) {
    const std::string line = std::string(kProgramName) + ": " + subject + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void ReportUsage(const std::string& reason) {
    const std::string lines = std::string(kProgramName) + ": " + reason + "\n" + TryHelpLine();
    std::fwrite(lines.data(), 1, lines.size(), stderr);
}

}  // namespace dw::cli
