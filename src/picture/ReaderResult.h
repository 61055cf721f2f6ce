#pragma once
// What one of our own readers (BMP, PNG, IFF, GIF) makes of a file's bytes.
#include <string>
#include <utility>
#include <vector>

#include "picture/Picture.h"

namespace dw {

struct ReaderResult {
    enum class Status { Ok, TooLarge, Damaged };
    Status status = Status::Damaged;
    int width = 0;  // as the header states it, also when TooLarge
    int height = 0;
    Picture picture;                          // when Ok: the first frame
    int delayMs = 0;                          // how long an animation shows the first frame; 0 when not known
    std::vector<AnimationFrame> laterFrames;  // an animation's frames after the first, of its size
    std::string error;                        // why it is Damaged, or TooLarge without a size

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
    // Past a bound that is not the picture's size: too many frames, say.
    static ReaderResult tooMuch(std::string why) {
        ReaderResult result;
        result.status = Status::TooLarge;
        result.error = std::move(why);
        return result;
    }
};

}  // namespace dw
