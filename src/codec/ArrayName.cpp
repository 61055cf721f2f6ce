#include "codec/ArrayName.h"

#include <string_view>

namespace dw {

namespace {
// Characters a file name may hold that a C identifier may not; dropped, not replaced.
constexpr std::string_view kDropped = " ~&#,'-.!%$+=()[]{}";
}  // namespace

std::string MakeArrayName(const std::string& entry) {
    std::string_view name = entry;
    if (const std::size_t slash = name.find_last_of("\\/"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    // Every dropped character is ASCII, and no byte of a UTF-8 sequence is,
    // so working byte by byte leaves other letters whole.
    std::string result;
    result.reserve(name.size());
    for (const char c : name)
        if (kDropped.find(c) == std::string_view::npos) result.push_back(c);
    return result;
}

}  // namespace dw
