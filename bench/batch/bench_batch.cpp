// Feeds a batch of small black-and-white pictures to the main window's batch
// flow and reports the total time, the longest gap between two listing
// updates and the peak memory. Usage: bench_batch [pictures=500]
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

#include "app/MainWindow.h"
#include "ui/SurfaceView.h"

namespace {

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Times every repaint of the canvas: in a batch each one is a listing update.
class PaintClock : public QObject {
public:
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestGap = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const qint64 now = clock.nsecsElapsed();
            if (paints++ > 0) longestGap = std::max(longestGap, now - last);
            last = now;
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 500;
    QTemporaryDir dir;
    qputenv("TEMP", dir.path().toLocal8Bit());

    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage image(16 + i % 17, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 0; y < 16; ++y) image.setPixel((i + y) % image.width(), y, 0xFF000000u);
        const QString path = dir.filePath(QStringLiteral("sprite_%1.png").arg(i));
        image.save(path);
        paths << path;
    }

    dw::MainWindow window({});
    window.show();
    QCoreApplication::processEvents();
    PaintClock paintClock;
    window.Canvas->installEventFilter(&paintClock);
    const long memoryBefore = PeakKilobytes();

    paintClock.clock.start();
    window.dropFiles(paths);
    QCoreApplication::processEvents();
    const double total = static_cast<double>(paintClock.clock.nsecsElapsed()) / 1e6;

    std::printf("pictures: %d\nslots: %zu\ntotal: %.1f ms (%.3f ms a picture)\n", count,
                window.state().imageSlots.size(), total, total / count);
    std::printf("listing updates: %d, longest gap: %.2f ms\n", paintClock.paints,
                static_cast<double>(paintClock.longestGap) / 1e6);
    std::printf("peak memory: %ld KB before the batch, %ld KB after\n", memoryBefore, PeakKilobytes());
    return 0;
}
