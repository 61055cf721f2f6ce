#pragma once
// --guess: every reading of a C array of a code file, best first, each as
// the options that make --parse read it so.
#include <optional>
#include <string>

namespace dw::cli {

struct GuessJob {
    std::string input;                     // a file, or "-" for standard input
    std::optional<std::string> array;      // the array's name; none: the one --parse reads by default
    std::optional<std::string> bmpFolder;  // --guess-bmp: each reading also as DIR/N.bmp, from 1
};

// True when some reading was found and everything asked for was written.
bool GuessLayoutFile(const GuessJob& job);

}  // namespace dw::cli
