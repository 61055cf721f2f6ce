#pragma once
// A bitmap as rows of '0' and '1', and back: readable fixtures, and readable
// values when a comparison fails.
#include <QStringList>

#include "bitmap/Bitmap.h"

namespace dw::test {

// Rows all of the first row's width; '1' is a set pixel.
inline Bitmap FromRows(const QStringList& rows) {
    Bitmap bitmap(rows.isEmpty() ? 0 : static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x) bitmap.setPixel(x, y, rows[y][x] == '1');
    return bitmap;
}

inline QStringList Rows(const Bitmap& bitmap) {
    QStringList rows;
    for (int y = 0; y < bitmap.height(); ++y) {
        QString row;
        for (int x = 0; x < bitmap.width(); ++x) row += bitmap.pixel(x, y) ? '1' : '0';
        rows << row;
    }
    return rows;
}

}  // namespace dw::test
