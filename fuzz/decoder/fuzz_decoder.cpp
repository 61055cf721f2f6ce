// Arbitrary bytes into the picture decoder's entry, under each of the names
// whose suffix chooses a reader: every result keeps the decoder's promises.
// Qt's readers come in through their plugin, as in the programs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Require.h"
#include "picture/PictureDecoder.h"

namespace {

// The formats without a signature are known by their names; any other name
// lets the content choose.
const char* const kNames[] = {"picture.png", "picture.tga", "picture.wbmp", "picture.cut"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char* name = kNames[data[0] % std::size(kNames)];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const dw::DecodedPicture decoded = dw::DecodePictureBytes(bytes, name);
    using Status = dw::DecodedPicture::Status;
    switch (decoded.status) {
        case Status::Ok:
            Require(decoded.failure == dw::DecodeFailure::None, "no failure with a picture");
            Require(!decoded.picture.isNull() &&
                        decoded.picture.pixels.size() == static_cast<std::size_t>(decoded.picture.width) *
                                                             static_cast<std::size_t>(decoded.picture.height),
                    "a picture with all its pixels");
            Require(decoded.size == dw::PixelSize(decoded.picture.width, decoded.picture.height),
                    "the size is the picture's");
            Require(dw::FitsDecoderLimit(decoded.size), "within the decoder's bound");
            break;
        case Status::TooLarge:
            Require(decoded.failure == dw::DecodeFailure::TooLarge, "too large says so");
            Require(decoded.picture.isNull(), "nothing decoded when too large");
            Require(!decoded.size.isValid() || !dw::FitsDecoderLimit(decoded.size), "too large only past the bound");
            break;
        case Status::NoPicture:
            // Unreadable only where ImageMagick's limits leave no room for a picture.
            Require(decoded.failure == dw::DecodeFailure::Damaged ||
                        decoded.failure == dw::DecodeFailure::UnknownFormat ||
                        decoded.failure == dw::DecodeFailure::Unreadable,
                    "bytes fail as damaged, unknown or beyond ImageMagick's limits");
            Require(decoded.picture.isNull(), "no picture");
            break;
    }
    Require(dw::DescribeDecodeFailure(decoded).empty() == (decoded.status == Status::Ok), "a failure has its words");
    return 0;
}
