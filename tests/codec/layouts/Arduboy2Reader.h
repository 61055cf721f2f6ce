#pragma once
// The Arduboy2 byte layouts as the library's routines read them, written
// from their description: pages of 8 rows top first, one byte a column,
// bit 0 the top row; Sprites' [W][H] header and frames one after another;
// the plus mask as image, mask byte pairs; drawCompressed's bit stream.
#include <cstdint>
#include <optional>
#include <vector>

namespace dw::test {

inline int Pages(int h) { return (h + 7) / 8; }

// Bit y % 8 of byte (y / 8) * W + x of the frame starting at `start`;
// `stride` 2 with a plus mask, `lane` 1 for its mask bytes.
inline bool PageBit(const std::vector<int>& values, std::size_t start, int w, int x, int y, int stride = 1,
                    int lane = 0) {
    const std::size_t index = start + static_cast<std::size_t>(stride * ((y / 8) * w + x) + lane);
    return index < values.size() && ((values[index] >> (y % 8)) & 1) != 0;
}

struct DrawnPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> lit;  // row by row
    std::size_t bytesRead = 0;
    bool paddingClear = true;  // the rows below the height and the last byte's spare bits are 0
};

// What drawCompressed draws from the stream at values[start...].
inline std::optional<DrawnPicture> DrawCompressed(const std::vector<int>& values, std::size_t start) {
    std::size_t bit = 0;
    bool overrun = false;
    auto read = [&](int count) {
        int value = 0;
        for (int i = 0; i < count; ++i, ++bit) {
            const std::size_t index = start + bit / 8;
            if (index >= values.size()) {
                overrun = true;
                return 0;
            }
            value |= ((values[index] >> (bit % 8)) & 1) << i;
        }
        return value;
    };
    DrawnPicture picture;
    picture.width = read(8) + 1;
    picture.height = read(8) + 1;
    int colour = read(1);
    const std::size_t total = static_cast<std::size_t>(picture.width * Pages(picture.height) * 8);
    std::vector<std::uint8_t> stream;  // in stream order: page, column, row within the page
    while (stream.size() < total && !overrun) {
        int k = 0;
        while (read(1) == 0 && !overrun) ++k;
        const int length = read(2 * k + 1) + 1;
        stream.insert(stream.end(), static_cast<std::size_t>(length), static_cast<std::uint8_t>(colour));
        colour = 1 - colour;
    }
    if (overrun || stream.size() != total) return std::nullopt;
    picture.bytesRead = (bit + 7) / 8;
    for (std::size_t spare = bit; spare < picture.bytesRead * 8; ++spare)
        if ((values[start + spare / 8] >> (spare % 8)) & 1) picture.paddingClear = false;
    picture.lit.assign(static_cast<std::size_t>(picture.width * picture.height), 0);
    for (std::size_t i = 0; i < total; ++i) {
        const int page = static_cast<int>(i / 8) / picture.width;
        const int x = static_cast<int>(i / 8) % picture.width;
        const int y = page * 8 + static_cast<int>(i % 8);
        if (y >= picture.height) {
            if (stream[i]) picture.paddingClear = false;
            continue;
        }
        picture.lit[static_cast<std::size_t>(y * picture.width + x)] = stream[i];
    }
    return picture;
}

}  // namespace dw::test
