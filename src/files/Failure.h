#pragma once
// What failed and why: the one failure value of the readers, writers and
// parsers, and a result that is either a value or such a failure.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace dw {

// Bytes of a text to select: where a failure of reading it lies.
struct TextSelection {
    std::size_t start = 0;   // 0-based byte offset into the text
    std::size_t length = 0;  // 0 for a bare caret
    bool operator==(const TextSelection&) const = default;
};

struct Failure {
    // What failed: the file's name for a file that could not be read or
    // written, the listing's words ("ko: bad image") for a picture; empty
    // from a writer or reader that knows no file (the code parser, the
    // frame files' encoders): its caller names the file.
    std::string what;
    std::string reason;  // why, when known: "no such file", "300x200"
    // Where in a text it lies, for a failure of reading one: the line from 1
    // (0 for the text as a whole), and the bytes of the value at fault.
    int line = 0;
    std::optional<TextSelection> selection = std::nullopt;
    // "ko: bad image (not a picture Dotwright reads)"; `what` alone without a reason.
    std::string text() const { return reason.empty() ? what : what + " (" + reason + ")"; }
    // "fxdata.txt:12", or `what` alone for no line.
    std::string where() const { return line > 0 ? what + ":" + std::to_string(line) : what; }
    bool operator==(const Failure&) const = default;
};

// A value, or the failure that left none.
template <typename T>
class Result {
public:
    Result(T value) : m_held(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_held(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_held.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const& { return std::get<0>(m_held); }
    T& value() & { return std::get<0>(m_held); }
    T&& value() && { return std::get<0>(std::move(m_held)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    // Only when !ok().
    const Failure& failure() const { return std::get<1>(m_held); }
    bool operator==(const Result&) const = default;

private:
    std::variant<T, Failure> m_held;
};

// Done, or the failure.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure.has_value(); }
    explicit operator bool() const { return ok(); }
    const Failure& failure() const { return *m_failure; }  // only when !ok()
    bool operator==(const Result&) const = default;

private:
    std::optional<Failure> m_failure;
};

}  // namespace dw
