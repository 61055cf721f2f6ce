#pragma once
// Lines on standard error, GNU style: "dotwright-cli: SUBJECT: TEXT".
#include <string>

#include "files/Failure.h"

namespace dw::cli {

void Report(const std::string& subject, const std::string& text);
// "dotwright-cli: WHAT: REASON", or "WHAT:LINE: REASON" for a failure with a line.
void Report(const Failure& failure);
// A usage error: the reason, then the pointer to --help.
void ReportUsage(const std::string& reason);

}  // namespace dw::cli
