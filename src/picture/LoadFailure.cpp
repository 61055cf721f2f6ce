#include "picture/LoadFailure.h"

namespace dw {

Failure NoPictureFailure(const DecodedPicture& decoded) {
    std::string what = kBadImage;
    switch (decoded.failure) {
        case DecodeFailure::Missing:
        case DecodeFailure::AccessDenied:
        case DecodeFailure::Folder:
        case DecodeFailure::NotRegularFile:
        case DecodeFailure::Unreadable:
            what = kCannotRead;
            break;
        case DecodeFailure::TooLarge:
            // Without a size the file itself was refused, and the decoder's
            // words say so whole: "too large (N bytes)".
            if (!decoded.size.isValid()) return {"ko: " + DescribeDecodeFailure(decoded), {}};
            return TooLargeFailure(kTooLarge, decoded.size);
        default:
            break;
    }
    return {what, DescribeDecodeFailure(decoded)};
}

Failure TooLargeFailure(const char* what, PixelSize size) {
    if (!size.isValid()) return {what, {}};
    return {what, std::to_string(size.width()) + "x" + std::to_string(size.height())};
}

}  // namespace dw
