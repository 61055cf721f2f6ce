// dotwright-cli: the window's conversions for build scripts, with no display.
#include <QCoreApplication>
#include <csignal>
#include <string>
#include <vector>

#include "cli/RunCli.h"

int main(int argc, char** argv) {
    // A write past the file size limit then fails with its reason, which is
    // reported, instead of killing the program halfway.
    std::signal(SIGXFSZ, SIG_IGN);

    // Taken before Qt sees them: Qt would claim arguments such as -platform
    // or -reverse, which here can be picture names.
    std::vector<std::string> args(argv + 1, argv + argc);

    // Decoding and painting on a QImage need no GUI application, and without
    // one no platform plugin is loaded: start-up stays short and nothing
    // asks for a display.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    QCoreApplication::setApplicationName(QStringLiteral("dotwright-cli"));

    return dw::cli::RunCli(args);
}
