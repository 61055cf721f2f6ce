#pragma once
// Lines on standard error, GNU style: "dotwright-cli: SUBJECT: TEXT".
#include <string>

namespace dw::cli {

void Report(const std::string& subject, const std::string& text);
// A usage error: the reason, then the pointer to --help.
void ReportUsage(const std::string& reason);

}  // namespace dw::cli
