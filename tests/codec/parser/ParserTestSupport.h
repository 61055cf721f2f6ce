#pragma once
// Shared bits of the parser tests: readable options and the selected text.
#include <QByteArray>
#include <QMetaType>
#include <QTest>
#include <cstdint>
#include <optional>
#include <string>

#include "bitmap/PictureEntry.h"
#include "bitmap/Text.h"
#include "codec/Generator.h"
#include "codec/Parser.h"

namespace dw {

inline char* toString(const CodeOptions& o) {
    const QByteArray text =
        QByteArray(o.binary ? "binary" : "hex") + (o.size ? " size" : " nosize") + (o.wrap ? " wrap" : " nowrap");
    return qstrdup(text.constData());
}

}  // namespace dw

Q_DECLARE_METATYPE(dw::CodeOptions)

namespace dw::test {

inline dw::CodeOptions Options(bool binary, bool size, bool wrap) {
    dw::CodeOptions o;
    o.binary = binary;
    o.size = size;
    o.wrap = wrap;
    return o;
}

inline QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// The text a selection picks, checked to lie inside the code; none picks nothing.
inline QByteArray SelectedText(const std::string& code, const std::optional<dw::TextSelection>& selection) {
    const dw::TextSelection sel = selection.value_or(dw::TextSelection{});
    if (sel.start > code.size() || sel.length > code.size() - sel.start) return QByteArray("<out of range>");
    return Bytes(code.substr(sel.start, sel.length));
}

// The text SelectValueRange picks for value k.
inline QByteArray SelectedText(const std::string& code, int k) {
    return SelectedText(code, dw::SelectValueRange(code, k));
}

// The value, counted from 1 as SelectValueRange counts, that a failure of
// ParseCode points at: 0 for none, -1 for a place that is no value's.
inline int FailedValue(const std::string& code, const dw::Failure& failure) {
    if (!failure.selection) return 0;
    const dw::CodeArrays arrays = dw::FindArrays(code);
    const std::size_t values = arrays.arrays.empty() ? 0 : arrays.arrays[dw::DefaultArray(arrays)].values.size();
    for (std::size_t k = 1; k <= values + 1; ++k)
        if (dw::SelectValueRange(code, static_cast<int>(k)) == *failure.selection) return static_cast<int>(k);
    return -1;
}

// A W x H record of fixed pseudo-random pixels with the row padding clear.
inline dw::Record TestPicture(int width, int height) {
    dw::Record record{static_cast<char>(width), static_cast<char>(height)};
    std::uint32_t state = 0x9E3779B9u ^ static_cast<std::uint32_t>(width * 256 + height);
    const int rowBytes = dw::RowBytes(width);
    const unsigned padding = static_cast<unsigned>(rowBytes * 8 - width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < rowBytes; ++x) {
            state = state * 1664525u + 1013904223u;
            unsigned byte = state >> 24;
            if (x == rowBytes - 1) byte &= 0xFFu << padding;
            record += static_cast<char>(byte);
        }
    }
    return record;
}

inline std::string CodeFor(const dw::Record& record, const dw::CodeOptions& options) {
    return dw::GenerateCodeText({dw::PictureEntry::of({dw::BitmapOf(record)})}, "Bmp\r", dw::kDefaultDefinition,
                                options, dw::OutputSettings{});
}

}  // namespace dw::test
