#include <QApplication>
#include <csignal>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "bitmap/FileList.h"
#include "dotwright/Version.h"

int main(int argc, char** argv) {
    // A save past the file size limit then fails with its reason, shown to
    // the user, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dotwright"));
    QApplication::setApplicationVersion(QLatin1String(dw::kVersion));

    // The shell has split the arguments already: each non-empty one is a
    // picture path as given, blanks included. Qt takes its own options
    // (such as -platform) out of argv first.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::string fileList = dw::FileListFromArguments(args);

    dw::MainWindow window(std::move(fileList));
    window.show();
    window.raise();
    window.activateWindow();
    app.exec();
    return 0;
}
