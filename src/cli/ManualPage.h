#pragma once
// The manual page of dotwright-cli, made at build time from its template
// (docs/dotwright-cli.1.in) and the options --help lists.
#include <string>

namespace dw::cli {

// The template with "@VERSION@" replaced by the version and the line
// "@OPTIONS@" by the OPTIONS section.
std::string ManualPage(const std::string& templateText);

// The text as roff reads it literally, on a line of its own.
std::string RoffText(const std::string& text);

}  // namespace dw::cli
