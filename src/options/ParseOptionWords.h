#pragma once
// The options that make `--parse` read code the way some settings do.
#include <string>

#include "options/Options.h"

namespace dw {

// "--format xbm --parse-size 16x16 --invert": the format always, then the
// size of a table without a header, --invert, --mask and --compress when
// they are not the defaults; each spelt by its row of the table of options.
std::string ParseOptionWords(const Options& options);

}  // namespace dw
