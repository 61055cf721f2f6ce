#pragma once
// The run-length bit stream that Arduboy2's drawCompressed reads: bits least
// significant first; 8 bits W - 1, 8 bits H - 1, 1 bit the colour of the
// first span, then spans of alternating colour over the page bytes (page by
// page, column by column, each column's 8 rows top to bottom). A span is k
// zero bits, a 1 bit, then 2k + 1 bits holding its length - 1.
#include <optional>

#include "codec/FrameBytes.h"

namespace dw {

// `pages`: W * ceil(H / 8) bytes, bit 0 the top row of a page. W and H are 1 to 256.
Bytes CompressPages(const Bytes& pages, int width, int height);

struct DecompressedPages {
    int width = 0;
    int height = 0;
    Bytes pages;
    std::size_t used = 0;  // bytes of the stream read
};

// Reads one stream from the start of `stream`; nullopt when it ends early or
// a span runs past the picture.
std::optional<DecompressedPages> DecompressPages(std::span<const std::uint8_t> stream);

}  // namespace dw
