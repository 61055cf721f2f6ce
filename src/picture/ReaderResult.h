#pragma once
// What one of our own readers (BMP, PNG, IFF) makes of a file's bytes.
#include <string>
#include <utility>

#include "picture/Picture.h"

namespace dw {

struct ReaderResult {
    enum class Status { Ok, TooLarge, Damaged };
    Status status = Status::Damaged;
    int width = 0;  // as the header states it, also when TooLarge
    int height = 0;
    Picture picture;    // when Ok
    std::string error;  // why it is Damaged

    static ReaderResult damaged(std::string why) {
        ReaderResult result;
        result.error = std::move(why);
        return result;
    }
    static ReaderResult tooLarge(int width, int height) {
        ReaderResult result;
        result.status = Status::TooLarge;
        result.width = width;
        result.height = height;
        return result;
    }
};

}  // namespace dw
