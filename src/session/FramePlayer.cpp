/*
 * Turns clock times into a frame index: start notes when the current frame began to show, and
 * advance moves that moment and the index on together, by the delays from delayOf.
 */
#include "session/FramePlayer.h"

#include <algorithm>

namespace dw {

int FramePlayer::delayOf(const Frame& frame) const {
    if (ownDelays && frame.delayMs > 0) return frame.delayMs;
    return 1000 / std::clamp(framesPerSecond, 1, 60);
}

void FramePlayer::start(std::int64_t nowMs) {
    m_playing = true;
    m_shownSince = nowMs;
}

std::size_t FramePlayer::advance(std::int64_t nowMs, const std::vector<Frame>& frames) {
    if (frames.empty()) return current = 0;
    if (current >= frames.size()) current = 0;
    if (!m_playing || nowMs <= m_shownSince) return current;
    std::int64_t loop = 0;
    for (const Frame& frame : frames) loop += delayOf(frame);
    std::int64_t past = nowMs - m_shownSince;
    // Whole loops change nothing.
    m_shownSince += past / loop * loop;
    // With three 100 ms frames and 750 ms past, 600 are skipped and 150 remain: one step on, 50 ms
    // into that frame.
    past %= loop;
    while (past >= delayOf(frames[current])) {
        past -= delayOf(frames[current]);
        m_shownSince += delayOf(frames[current]);
        current = (current + 1) % frames.size();
    }
    return current;
}

}  // namespace dw
