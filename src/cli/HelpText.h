#pragma once
#include <string>

namespace dw::cli {

inline constexpr const char* kProgramName = "dotwright-cli";

std::string HelpText();
std::string VersionText();
// The second line of every usage error.
std::string TryHelpLine();

}  // namespace dw::cli
