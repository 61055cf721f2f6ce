#pragma once
// Which frame of an animation shows when: each frame for its own delay (or
// one rate for all), looping. Time comes from whoever drives it (the
// window's clock, a test's fake one), in milliseconds. Plain C++.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bitmap/PictureEntry.h"

namespace dw {

class FramePlayer {
public:
    // How long frame `frame` shows: its delay when `ownDelays` and it has one,
    // else 1000 / framesPerSecond.
    int delayOf(const Frame& frame) const;

    void start(std::int64_t nowMs);
    void stop() { m_playing = false; }
    bool playing() const { return m_playing; }

    // The frame shown at `nowMs`, the current one moved on by the time past
    // since it began to show (a long pause is taken once round the loop, not
    // frame by frame). Stopped, the current one.
    std::size_t advance(std::int64_t nowMs, const std::vector<Frame>& frames);

    std::size_t current = 0;
    int framesPerSecond = 8;  // 1 to 60
    bool ownDelays = true;

private:
    bool m_playing = false;
    std::int64_t m_shownSince = 0;
};

}  // namespace dw
