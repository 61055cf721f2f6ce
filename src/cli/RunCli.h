#pragma once
#include <string>
#include <vector>

namespace dw::cli {

enum ExitStatus { kAllConverted = 0, kSomethingFailed = 1, kUsageError = 2 };

// The whole program after start-up; `args` are the arguments after the
// program name, as given. Needs a Qt application object.
int RunCli(const std::vector<std::string>& args);

// What the FX data header names as its maker: "dotwright-cli 1.2.3".
std::string FxGenerator();

}  // namespace dw::cli
