#pragma once
// Work of the window's start that needs neither the display nor Qt, done on a
// thread of its own while QApplication connects to the display: fontconfig
// reads its configuration and font caches (6 ms), which the first text the
// window measures would otherwise wait for.
#include <thread>

namespace dw {

class StartWarmUp {
public:
    StartWarmUp();
    // Waits for the work, as finish() does.
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

    // Waits for the work to be done: called before the window measures its
    // first text, so that Qt finds fontconfig ready instead of loading a
    // second configuration beside this one.
    void finish();

private:
    std::thread m_thread;
};

}  // namespace dw
