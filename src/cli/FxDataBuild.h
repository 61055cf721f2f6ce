#pragma once
// --fxdata: a data description built into its FX data files.
#include <optional>
#include <string>

namespace dw::cli {

// Builds `description` and writes its files beside it, or into `folder`.
// Warnings and the error go to standard error, each with its file and line;
// after an error nothing is written. True when every file is written.
bool BuildFxDataFile(const std::string& description, const std::optional<std::string>& folder,
                     const std::string& generator);

}  // namespace dw::cli
