// Arbitrary bytes into the IFF reader: a picture that decodes holds exactly
// its pixels and keeps within the bounds it was given.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Require.h"
#include "picture/IffPicture.h"

namespace {

constexpr int kMaxSide = 8192;
// A bound of its own beside the side limit: 8192 x 8192 would be 67,108,864 pixels, so a square
// picture fits only up to 6324 a side.
constexpr std::int64_t kMaxPixels = 40'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const char> file(reinterpret_cast<const char*>(data), size);
    // Empty input goes to the reader too, as a span of length 0, and must end in one of the three
    // results below.
    const dw::ReaderResult read = dw::DecodeIffPicture(file, kMaxSide, kMaxPixels);
    switch (read.status) {
        case dw::ReaderResult::Status::Ok:
            Require(read.width > 0 && read.height > 0, "a picture has pixels");
            Require(read.width <= kMaxSide && read.height <= kMaxSide, "within the side bound");
            Require(read.picture.width == read.width && read.picture.height == read.height,
                    "the picture has the header's size");
            Require(read.picture.pixels.size() ==
                        static_cast<std::size_t>(read.width) * static_cast<std::size_t>(read.height),
                    "one colour a pixel");
            Require(read.error.empty(), "no error with a picture");
            break;
        case dw::ReaderResult::Status::TooLarge:
            // The reader must report the size even when it refuses the picture, since the check
            // relies on it: 8000 x 6000 passes both side tests and is too large only by its
            // 48,000,000 pixels.
            Require(
                read.width > kMaxSide || read.height > kMaxSide || std::int64_t{read.width} * read.height > kMaxPixels,
                "too large only past a bound");
            Require(read.picture.pixels.empty(), "nothing decoded when too large");
            break;
        case dw::ReaderResult::Status::Damaged:
            Require(!read.error.empty(), "a damaged file says why");
            // Rows decoded before the damage was found must not be left in the result.
            Require(read.picture.pixels.empty(), "no pixels when damaged");
            break;
    }
    return 0;
}
