// dotwright-cli: the window's conversions for build scripts, with no display.
#include <csignal>
#include <string>
#include <vector>

#include "cli/RunCli.h"

int main(int argc, char** argv) {
    // A write past the file size limit then fails with its reason, which is
    // reported, instead of killing the program halfway.
    std::signal(SIGXFSZ, SIG_IGN);

    // Every argument as given: no Qt application claims options such as
    // -platform, which here can be picture names.
    const std::vector<std::string> args(argv + 1, argv + argc);
    return dw::cli::RunCli(args);
}
