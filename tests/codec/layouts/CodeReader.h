/*
 * Takes generated code apart in one pass from front to back, after the line comments are cut out.
 * At each step ReadCode handles whichever comes next, a constexpr constant or an array's empty
 * brackets, and moves on past its end, so the arrays keep the order of the text. It expects
 * well-formed code, where each constant has its equals sign and semicolon and each array its
 * closing brace.
 */
#pragma once
// Reads generated code the way a C compiler sees it, for the layout tests:
// every array's name and values, and the constexpr constants. Written from
// the C syntax alone, sharing nothing with the program's parser.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dw::test {

struct CodeArray {
    std::string name;
    std::vector<int> values;             // every value, rows of a table one after another
    std::vector<std::vector<int>> rows;  // the inner braces of a table, NAME[][N] = { {...}, ... }
    int rowLength = 0;                   // N of NAME[][N]; 0 without it
};

struct CodeFile {
    std::vector<CodeArray> arrays;
    std::map<std::string, int> constants;
};

inline std::string WithoutLineComments(const std::string& code) {
    std::string out;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code.compare(i, 2, "//") == 0) {
            while (i < code.size() && code[i] != '\n') ++i;
            // The newline is kept so that the words on both sides of a comment stay apart.
            if (i < code.size()) out += '\n';
            continue;
        }
        out += code[i];
    }
    return out;
}

inline std::string Trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    // For blank text the position is npos, on which substr would throw.
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// 0x.. hexadecimal, B........ (Arduino's binary constants), else decimal; -1 if none.
inline int ValueOf(const std::string& token) {
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X'))
        return static_cast<int>(std::stoul(token.substr(2), nullptr, 16));
    // A B and eight digits: B00000101 gives 5.
    if (token.size() == 9 && token[0] == 'B') return static_cast<int>(std::stoul(token.substr(1), nullptr, 2));
    if (!token.empty() && token[0] >= '0' && token[0] <= '9') return std::stoi(token);
    // Names end up here: a table of addresses such as {Bmp_0, Bmp_1} is read as an array of two
    // values, both -1.
    return -1;
}

inline CodeFile ReadCode(const std::string& code) {
    CodeFile file;
    const std::string text = WithoutLineComments(code);
    std::size_t at = 0;
    for (;;) {
        const std::size_t constant = text.find("constexpr uint8_t ", at);
        const std::size_t brackets = text.find("[]", at);
        // The nearer of the two is taken first; otherwise a constant standing before an array
        // would be jumped over.
        if (constant != std::string::npos && (brackets == std::string::npos || constant < brackets)) {
            // 18 is the length of the searched text, its last space included.
            const std::size_t nameStart = constant + 18;
            const std::size_t equals = text.find('=', nameStart);
            const std::size_t semicolon = text.find(';', equals);
            file.constants[Trimmed(text.substr(nameStart, equals - nameStart))] =
                std::stoi(Trimmed(text.substr(equals + 1, semicolon - equals - 1)));
            at = semicolon + 1;
            continue;
        }
        if (brackets == std::string::npos) break;
        std::size_t nameStart = brackets;
        while (nameStart > 0 &&
               (std::isalnum(static_cast<unsigned char>(text[nameStart - 1])) || text[nameStart - 1] == '_'))
            --nameStart;
        CodeArray array{text.substr(nameStart, brackets - nameStart), {}, {}, 0};
        if (text.compare(brackets + 2, 1, "[") == 0) array.rowLength = std::stoi(text.substr(brackets + 3));
        const std::size_t open = text.find('{', brackets);
        std::string token;
        // The outer brace is already behind, so the depth starts at 1, and an inner brace raises
        // it to 2 and opens a row.
        int depth = 1;
        std::size_t i = open + 1;
        for (; depth > 0; ++i) {
            const char c = text[i];
            if (c == ',' || c == '{' || c == '}') {
                const std::string value = Trimmed(token);
                // A trailing comma, or the comma after an inner brace, leaves an empty token,
                // which is no value. The token is stored before a closing brace lowers the depth,
                // so a row's last value still goes to that row.
                if (!value.empty()) {
                    array.values.push_back(ValueOf(value));
                    if (depth == 2) array.rows.back().push_back(array.values.back());
                }
                token.clear();
                if (c == '{' && ++depth == 2) array.rows.emplace_back();
                if (c == '}') --depth;
            } else {
                token += c;
            }
        }
        file.arrays.push_back(std::move(array));
        at = i;
    }
    return file;
}

}  // namespace dw::test
