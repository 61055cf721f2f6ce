#pragma once
// The failures of a picture that gave no bitmap, with the reason, for the
// batch listing, dotwright-cli and the window's message. Header-only: the
// decoder's plugins make them too, and link none of our libraries.
#include <cstdint>
#include <string>
#include <utility>

#include "bitmap/PictureEntry.h"
#include "picture/PictureDecoder.h"

namespace dw {

// kCannotRead with the file's reason: "no such file", "permission denied".
inline Failure CannotReadFailure(std::string reason) {
    return {kCannotRead, reason.empty() ? "cannot be read" : std::move(reason)};
}

// kBadImage: "not a picture Dotwright reads", or the reason given ("the
// file is empty").
inline Failure NotAPictureFailure(std::string reason = {}) {
    return {kBadImage, reason.empty() ? "not a picture Dotwright reads" : std::move(reason)};
}

// kBadImage, "damaged picture", with what the reader said after a colon.
inline Failure DamagedFailure(const std::string& said = {}) {
    return {kBadImage, said.empty() ? "damaged picture" : "damaged picture: " + said};
}

// kBadImage, "the decoder for this format is not installed (<file>: <why>)":
// the plugin's refusal, naming the file or folder at fault.
inline Failure NotInstalledFailure(const Failure& refusal) {
    return {kBadImage, "the decoder for this format is not installed (" + refusal.what + ": " + refusal.reason + ")"};
}

// "ko: too large (300000000 bytes)": a file refused unread.
inline Failure TooLargeFileFailure(std::uint64_t bytes) { return {kTooLargeFile, std::to_string(bytes) + " bytes"}; }

// `what` (kTooLarge or kBeyondDecoderLimit) and the size when known: "300x200".
inline Failure TooLargeFailure(const char* what, PixelSize size) {
    if (!size.isValid()) return {what, {}};
    return {what, std::to_string(size.width()) + "x" + std::to_string(size.height())};
}

// The reason the window's message gives after the file's name: the
// failure's, and "too large (N bytes)" for a file refused unread.
inline std::string ShownReason(const Failure& failure) {
    return failure.what == kTooLargeFile ? "too large (" + failure.reason + ")" : failure.reason;
}

// The picture decoded; damaged when it is null.
inline DecodeResult DecodedOrDamaged(Picture picture) {
    if (picture.isNull()) return DamagedFailure();
    DecodedPicture result;
    result.size = PixelSize(picture.width, picture.height);
    result.picture = std::move(picture);
    return result;
}

}  // namespace dw
