#include "picture/LoadFailure.h"

#include "bitmap/ImageSlots.h"

namespace dw {

std::string NoPictureText(const DecodedPicture& decoded) {
    std::string base = kBadImage;
    switch (decoded.failure) {
        case DecodeFailure::Missing:
        case DecodeFailure::AccessDenied:
        case DecodeFailure::Folder:
        case DecodeFailure::NotRegularFile:
        case DecodeFailure::Unreadable:
            base = kCannotRead;
            break;
        case DecodeFailure::TooLarge:
            // Without a size the file itself was refused: "ko: too large (N bytes)".
            if (!decoded.size.isValid()) return "ko: " + DescribeDecodeFailure(decoded);
            return TooLargeText(kTooLarge, decoded.size);
        default:
            break;
    }
    const std::string reason = DescribeDecodeFailure(decoded);
    return reason.empty() ? base : base + " (" + reason + ")";
}

std::string TooLargeText(const char* base, PixelSize size) {
    if (!size.isValid()) return base;
    return std::string(base) + " (" + std::to_string(size.width()) + "x" + std::to_string(size.height()) + ")";
}

}  // namespace dw
