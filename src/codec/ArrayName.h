#pragma once
#include <string>

namespace dw {

// The array name for a FileList entry: the file name after the last '\' or
// '/', without its last extension, with the characters " ~&#,'-.!%$+=()[]{}"
// removed. Other bytes (UTF-8 letters, digits, '_') stay whole.
std::string MakeArrayName(const std::string& entry);

}  // namespace dw
