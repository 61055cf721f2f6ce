#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// The array name for a FileList entry: the file name after the last '\' or
// '/', without its last extension, with the characters " ~&#,'-.!%$+=()[]{}"
// removed. Other bytes (UTF-8 letters, digits, '_') stay whole.
std::string MakeArrayName(const std::string& entry);
// The same for a name that has no folder or extension left: "hero.v2" -> "herov2".
std::string ArrayNameOfStem(std::string_view stem);

// MakeArrayName's result where it is a C identifier that is no C or C++
// keyword (code already written refers to those names); otherwise mended:
// every character other than an ASCII letter, digit or '_' becomes '_', a
// leading digit gets '_' before it, a keyword '_' after it, and an empty name
// reads "Bmp", which leaves the declaration as typed.
std::string MakeIdentifier(const std::string& entry);

// The same mending for a name MakeArrayName (or its like) has made.
std::string MendIdentifier(const std::string& name);

// The names of the arrays of one batch, in the order they are written: a
// name already given gets "_2", "_3", ... (the first of those not yet taken).
class ArrayNames {
public:
    std::string next(const std::string& entry);
    // For a name already made from its entry.
    std::string claim(const std::string& arrayName);
    // The names given so far, in order.
    const std::vector<std::string>& given() const { return m_given; }
    // Takes all of `names` when none of them is taken yet; false otherwise.
    bool takeAll(const std::vector<std::string>& names);

private:
    std::set<std::string> m_taken;
    std::map<std::string, int> m_nextUse;  // the next number to try after a name
    std::vector<std::string> m_given;
};

}  // namespace dw
