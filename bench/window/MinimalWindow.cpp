// The least Qt Widgets window, an empty QWidget, that bench_window times the
// window's start against.
// Usage: bench_minimal_window WIDTH HEIGHT
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QWidget window;
    window.resize(args.value(1).toInt(), args.value(2).toInt());
    window.show();
    return app.exec();
}
