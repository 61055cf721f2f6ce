// Arbitrary bytes into the IFF reader: a picture that decodes holds exactly
// its pixels and keeps within the bounds it was given.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "picture/IffPicture.h"

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

constexpr int kMaxSide = 8192;
constexpr std::int64_t kMaxPixels = 40'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const char> file(reinterpret_cast<const char*>(data), size);
    const dw::IffPicture picture = dw::DecodeIffPicture(file, kMaxSide, kMaxPixels);
    switch (picture.status) {
        case dw::IffPicture::Status::Ok:
            Require(picture.width > 0 && picture.height > 0, "a picture has pixels");
            Require(picture.width <= kMaxSide && picture.height <= kMaxSide, "within the side bound");
            Require(picture.pixels.size() ==
                        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
                    "one colour a pixel");
            Require(picture.error.empty(), "no error with a picture");
            break;
        case dw::IffPicture::Status::TooLarge:
            Require(picture.width > kMaxSide || picture.height > kMaxSide ||
                        std::int64_t{picture.width} * picture.height > kMaxPixels,
                    "too large only past a bound");
            Require(picture.pixels.empty(), "nothing decoded when too large");
            break;
        case dw::IffPicture::Status::Damaged:
            Require(!picture.error.empty(), "a damaged file says why");
            Require(picture.pixels.empty(), "no pixels when damaged");
            break;
    }
    return 0;
}
