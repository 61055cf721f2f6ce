#pragma once
#include <set>
#include <string>

namespace dw {

// The array name for a FileList entry: the file name after the last '\' or
// '/', without its last extension, with the characters " ~&#,'-.!%$+=()[]{}"
// removed. Other bytes (UTF-8 letters, digits, '_') stay whole.
std::string MakeArrayName(const std::string& entry);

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

private:
    std::set<std::string> m_taken;
};

}  // namespace dw
