// Times the window's start against the least Qt Widgets window of the same
// size (bench_minimal_window), the two programs taking turns, on a private
// Xvfb with a black root and no window manager: from the start of the process
// to its window being mapped (the server's MapNotify), and to its first paint
// (the first pixel of the window's middle row that is no longer black).
// Nothing in the programs is changed for it; each is ended once painted.
// Usage: bench_window [--runs N] [--program DOTWRIGHT]
//   --program DOTWRIGHT  times another dotwright (an older build) instead of this tree's
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Spawn.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Server {
    pid_t pid = -1;
    std::string display;  // ":N"
};

// Xvfb on a free display, told by -displayfd once it takes connections.
std::optional<Server> StartXvfb() {
    int ready[2];
    if (pipe(ready) != 0) return std::nullopt;
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    Server server;
    server.pid = Spawn(
        "Xvfb", {"-displayfd", std::to_string(ready[1]), "-br", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    close(ready[1]);
    std::string number;
    char c = 0;
    while (server.pid > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (server.pid <= 0 || number.empty()) return std::nullopt;
    server.display = ":" + number;
    return server;
}

struct Start {
    double mappedMs = 0;
    double paintedMs = 0;
    int width = 0;
    int height = 0;
};

struct Watcher {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

// Whether any pixel of the window's middle row is not black.
bool Painted(const Watcher& x, xcb_window_t window, int width, int height) {
    const xcb_get_image_cookie_t cookie =
        xcb_get_image(x.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, static_cast<int16_t>(height / 2),
                      static_cast<uint16_t>(width), 1, 0xFFFFFFFFu);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(xcb_get_image_reply(x.connection, cookie, nullptr),
                                                                  &free);
    if (!image) return false;
    const uint8_t* data = xcb_get_image_data(image.get());
    const int length = xcb_get_image_data_length(image.get());
    // 32 bits a pixel at depth 24: the fourth byte is padding.
    for (int i = 0; i + 3 < length; i += 4)
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 0) return true;
    return false;
}

// One start of `program`, ended once its window is painted; nullopt when it
// failed or showed nothing within 30 s.
std::optional<Start> TimeStart(const Watcher& x, const std::string& program, const std::vector<std::string>& args,
                               const std::vector<std::string>& environment) {
    while (xcb_generic_event_t* stale = xcb_poll_for_event(x.connection)) free(stale);
    const Clock::time_point start = Clock::now();
    const pid_t child = Spawn(program, args, {{}, environment});
    if (child < 0) return std::nullopt;
    Start result;
    xcb_window_t window = 0;
    bool done = false;
    bool failed = false;
    while (!done && !failed) {
        bool idle = true;
        while (xcb_generic_event_t* event = xcb_poll_for_event(x.connection)) {
            idle = false;
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY && window == 0 && map->event == x.root &&
                !map->override_redirect) {
                result.mappedMs = MsSince(start);
                window = map->window;
                std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
                    xcb_get_geometry_reply(x.connection, xcb_get_geometry(x.connection, window), nullptr), &free);
                if (geometry) {
                    result.width = geometry->width;
                    result.height = geometry->height;
                }
            }
            free(event);
        }
        if (window != 0 && Painted(x, window, result.width, result.height)) {
            result.paintedMs = MsSince(start);
            done = true;
        }
        failed = waitpid(child, nullptr, WNOHANG) == child || MsSince(start) > 30000 ||
                 xcb_connection_has_error(x.connection);
        if (idle && !done) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    // The next run starts on a bare root: wait until the server has taken
    // this window away.
    while (window != 0 && !failed) {
        xcb_generic_event_t* event = xcb_wait_for_event(x.connection);
        if (event == nullptr) break;
        const bool gone = (event->response_type & 0x7F) == XCB_DESTROY_NOTIFY &&
                          reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window;
        free(event);
        if (gone) break;
    }
    if (failed) return std::nullopt;
    return result;
}

struct Figures {
    std::vector<double> mapped;
    std::vector<double> painted;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintRow(const char* name, const Figures& f) {
    std::printf("  %-22s %8.1f  (%5.1f-%5.1f) %8.1f  (%5.1f-%5.1f)\n", name, Median(f.mapped),
                *std::min_element(f.mapped.begin(), f.mapped.end()),
                *std::max_element(f.mapped.begin(), f.mapped.end()), Median(f.painted),
                *std::min_element(f.painted.begin(), f.painted.end()),
                *std::max_element(f.painted.begin(), f.painted.end()));
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 21;
    std::string dotwright = DOTWRIGHT_WINDOW;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--program") == 0)
            dotwright = argv[i + 1];
    }

    // A home of its own: no preferences, no caches of the user's.
    char home[] = "/tmp/bench_window.XXXXXX";
    if (mkdtemp(home) == nullptr) return 1;
    const std::string runtime = std::string(home) + "/runtime";
    mkdir(runtime.c_str(), 0700);

    const std::optional<Server> server = StartXvfb();
    if (!server) {
        std::printf("Xvfb could not be started (apt install xvfb)\n");
        return 1;
    }
    Watcher x;
    int screenNumber = 0;
    x.connection = xcb_connect(server->display.c_str(), &screenNumber);
    int status = 0;
    if (xcb_connection_has_error(x.connection)) {
        std::printf("cannot connect to Xvfb on %s\n", server->display.c_str());
        status = 1;
    } else {
        x.root = xcb_setup_roots_iterator(xcb_get_setup(x.connection)).data->root;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x.connection, x.root, XCB_CW_EVENT_MASK, &events);
        xcb_flush(x.connection);

        const std::vector<std::string> environment{
            "DISPLAY=" + server->display,
            "QT_QPA_PLATFORM=xcb",
            "HOME=" + std::string(home),
            "XDG_CONFIG_HOME=" + std::string(home) + "/config",
            "XDG_CACHE_HOME=" + std::string(home) + "/cache",
            "XDG_RUNTIME_DIR=" + runtime,
        };
        // A first start of each fills the caches and tells the window's size.
        const std::optional<Start> first = TimeStart(x, dotwright, {}, environment);
        const std::vector<std::string> size =
            first ? std::vector<std::string>{std::to_string(first->width), std::to_string(first->height)}
                  : std::vector<std::string>{};
        if (!first || !TimeStart(x, MINIMAL_WINDOW, size, environment)) {
            std::printf("a window did not appear\n");
            status = 1;
        } else {
            Figures ours, minimal;
            for (int i = 0; i < runs && status == 0; ++i) {
                const std::optional<Start> a = TimeStart(x, dotwright, {}, environment);
                const std::optional<Start> b = TimeStart(x, MINIMAL_WINDOW, size, environment);
                if (!a || !b) {
                    std::printf("a window did not appear\n");
                    status = 1;
                    break;
                }
                ours.mapped.push_back(a->mappedMs);
                ours.painted.push_back(a->paintedMs);
                minimal.mapped.push_back(b->mappedMs);
                minimal.painted.push_back(b->paintedMs);
            }
            if (status == 0) {
                std::printf("%s\n", dotwright.c_str());
                std::printf("start of a %dx%d window on Xvfb, no window manager, median of %d in turns (range)\n",
                            first->width, first->height, runs);
                std::printf("  %-22s %8s  %13s %8s\n", "", "mapped ms", "", "painted ms");
                PrintRow("dotwright", ours);
                PrintRow("minimal Qt Widgets", minimal);
                std::printf("  dotwright / minimal: mapped %.2f x (below 1.5 meets the goal), painted %.2f x\n",
                            Median(ours.mapped) / Median(minimal.mapped),
                            Median(ours.painted) / Median(minimal.painted));
            }
        }
    }
    xcb_disconnect(x.connection);
    kill(server->pid, SIGTERM);
    waitpid(server->pid, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
