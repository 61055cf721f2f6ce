/*
 * Overwrites each comment in place, in one pass from front to back.
 */
#include "codec/CComments.h"

namespace dw {

std::string BlankComments(std::string code) {
    const std::size_t n = code.size();
    std::size_t i = 0;
    while (i + 1 < n) {
        if (code[i] != '/' || (code[i + 1] != '/' && code[i + 1] != '*')) {
            ++i;
            continue;
        }
        const bool toLineEnd = code[i + 1] == '/';
        const std::size_t end = toLineEnd ? code.find('\n', i) : code.find("*/", i + 2);
        const std::size_t stop = end == std::string::npos ? n : (toLineEnd ? end : end + 2);
        for (; i < stop; ++i)
            if (code[i] != '\n' && code[i] != '\r') code[i] = ' ';
    }
    return code;
}

}  // namespace dw
