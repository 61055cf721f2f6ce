// bench_run_and_report REPORT PROGRAM ARGS...: runs PROGRAM, then writes the
// milliseconds it took and its peak resident set in KB to REPORT, and exits
// as PROGRAM did. A child's peak counts the memory of the process it was
// started from, so bench_cli starts each program through this small one.
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Spawn.h"

int main(int argc, char** argv) {
    if (argc < 3) return 127;
    const std::vector<std::string> args(argv + 3, argv + argc);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = Spawn(argv[2], args, {{}, {}, {}});
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return 127;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    FILE* report = std::fopen(argv[1], "w");
    if (report == nullptr) return 127;
    std::fprintf(report, "%.6f %ld\n", ms, usage.ru_maxrss);
    std::fclose(report);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
