#pragma once
#include <string>

namespace dw {

// `code` with every byte of each C comment ("//" to the end of the line,
// "/* ... */", an unclosed one to the end of the text) turned into a blank;
// line breaks inside a comment stay, so every offset, line and column still
// points into the text as typed. String and character literals are not
// looked into: a table holds none.
std::string BlankComments(std::string code);

}  // namespace dw
