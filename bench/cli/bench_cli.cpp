// Times dotwright-cli on batches of 10 to 10,000 sprites of 16 x 16 to
// 64 x 64 pixels (half black and white, half colour), one call each, and
// ImageMagick's convert on a single sprite for comparison.
// Usage: bench_cli [--convert PROGRAM] [--runs N] [--largest N]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

QImage Sprite(std::mt19937& rng, bool colour) {
    std::uniform_int_distribution<int> side(16, 64);
    const int w = side(rng);
    const int h = side(rng);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const quint32 noise = rng();
            image.setPixel(x, y, colour ? (0xFF000000u | (noise & 0xFFFFFFu)) : ((noise & 1u) ? 0xFF000000u : 0xFFFFFFFFu));
        }
    return image;
}

// Median wall-clock milliseconds of `runs` runs; negative when it failed.
double MedianRun(const QString& program, const QStringList& args, const QString& folder, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setWorkingDirectory(folder);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(program, args);
        if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return -1;
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    int runs = 5;
    int largest = 10000;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--convert")) convert = args[i + 1];
        else if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--largest")) largest = std::max(10, args[i + 1].toInt());
    }

    QTemporaryDir dir;
    std::mt19937 rng(20240601);  // the same sprites on every run
    QStringList sprites;
    for (int i = 0; i < largest; ++i) {
        const QString name = QStringLiteral("s%1.png").arg(i, 5, 10, QLatin1Char('0'));
        Sprite(rng, i % 2 == 1).save(dir.filePath(name));
        sprites << name;
    }

    const QString cli = QStringLiteral(DOTWRIGHT_CLI);
    const double startUp = MedianRun(cli, {QStringLiteral("--version")}, dir.path(), runs);
    std::printf("dotwright-cli start-up (--version): %8.2f ms\n", startUp);
    std::printf("%8s %12s %16s %22s\n", "sprites", "total ms", "us per sprite", "us per sprite - start");
    for (int n = 10; n <= largest; n *= 10) {
        const QStringList batch = QStringList{QStringLiteral("-o"), QStringLiteral("out.h")} + sprites.mid(0, n);
        const double total = MedianRun(cli, batch, dir.path(), runs);
        if (total < 0) {
            std::printf("%8d  dotwright-cli failed\n", n);
            return 1;
        }
        std::printf("%8d %12.2f %16.2f %22.2f\n", n, total, 1000 * total / n, 1000 * (total - startUp) / n);
    }

    if (convert.isEmpty()) {
        std::printf("convert not found: no comparison\n");
        return 0;
    }
    // One sprite thresholded, written as a 24-bit BMP (the least convert
    // can do) and as a 1-bpp XBM file (C source, what we write).
    const struct {
        const char* what;
        const char* output;
    } jobs[] = {{"thresholded to a 24-bit BMP", "out.bmp"}, {"thresholded to a 1-bpp XBM", "out.xbm"}};
    for (const auto& job : jobs) {
        const double single = MedianRun(
            convert, {sprites[1], QStringLiteral("-threshold"), QStringLiteral("50%"), QString::fromLatin1(job.output)},
            dir.path(), runs);
        std::printf("%s, one sprite %s: %8.2f ms\n", qPrintable(convert), job.what, single);
    }
    return 0;
}
