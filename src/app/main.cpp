#include <QApplication>
#include <csignal>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/StartStyle.h"
#include "app/StartWarmUp.h"
#include "bitmap/FileList.h"
#include "dotwright/Version.h"

int main(int argc, char** argv) {
    dw::StartWarmUp warmUp;
    // A save past the file size limit then fails with its reason, shown to
    // the user, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dotwright"));
    QApplication::setApplicationVersion(QLatin1String(dw::kVersion));
    // The style the application chose (or was told with -style), wrapped.
    QApplication::setStyle(new dw::StartStyle(QApplication::style()));

    // The shell has split the arguments already: each non-empty one is a
    // picture path as given, blanks included. Qt takes its own options
    // (such as -platform) out of argv first.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::string fileList = dw::FileListFromArguments(args);

    warmUp.finish();
    dw::MainWindow window(std::move(fileList));
    window.show();
    window.raise();
    window.activateWindow();
    app.exec();
    return 0;
}
