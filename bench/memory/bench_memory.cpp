// dotwright-cli on files made to cost it CPU time or memory, each run its
// own process, its CPU time (user + system) and peak memory taken from
// wait4: a 1x1 PNG whose compressed data runs on for 4 MB past its one row
// (4 GB once inflated, the stream well formed), the same PNG as an icon's
// picture, a 1x1 PNG after forty zTXt chunks of 7 MB of text each; then a
// batch of large pictures (8000 x 5000, scaled to 128 x 64; an opaque PNG,
// a JPEG and a PNG with transparency by turns) on six CPUs and on all of
// them.
// Usage: bench_memory [--cli PROGRAM] [--pictures N]
//   --cli PROGRAM  runs another dotwright-cli (an older build) instead of this tree's
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "Photo.h"
#include "import/decoder/PictureFixtures.h"

namespace {

struct Usage {
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double peakMb = 0;
    int exitCode = -1;
};

// Runs `program args...` with its output thrown away, on the first `cpus`
// CPUs this process may use (all of them for 0).
Usage Run(const std::string& program, const std::vector<std::string>& args, int cpus) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    int taken = 0;
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE && (cpus == 0 || taken < cpus); ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        sched_setaffinity(0, sizeof chosen, &chosen);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    Usage result;
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.wallSeconds =
        static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
    result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void Print(const char* what, const Usage& usage) {
    std::printf("%-44s cpu %7.2f s   wall %7.2f s   peak %7.0f MB   exit %d\n", what, usage.cpuSeconds,
                usage.wallSeconds, usage.peakMb, usage.exitCode);
    std::fflush(stdout);
}

QByteArray Chunk(const char* type, const QByteArray& data) { return dw::test::PngChunk(type, data); }

QByteArray Ihdr() {
    QByteArray data(13, '\0');
    data[3] = 1;  // 1 x 1
    data[7] = 1;
    data[8] = 8;  // 8 bits of RGB
    data[9] = 2;
    return Chunk("IHDR", data);
}

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);
const QByteArray kRow("\0\x40\x80\xc0", 4);

// The stream well formed, so that a reader that inflates it all still
// succeeds, in the IDAT chunks of a megabyte an encoder would write.
QByteArray PngWithSurplus() {
    const dw::test::SurplusStream stream = dw::test::DeflatedWithSurplus(kRow, 4);
    const QByteArray data = stream.rows + stream.surplus + stream.end;
    QByteArray png = kSignature + Ihdr();
    for (qsizetype at = 0; at < data.size(); at += 1 << 20) png += Chunk("IDAT", data.mid(at, 1 << 20));
    return png + Chunk("IEND", {});
}

QByteArray Compressed(const QByteArray& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
             static_cast<uLong>(raw.size()));
    out.resize(static_cast<qsizetype>(size));
    return out;
}

QByteArray PngAfterText() {
    const QByteArray text = Chunk("zTXt", QByteArray("Comment\0\0", 9) + Compressed(QByteArray(7'000'000, 'x')));
    return kSignature + Ihdr() + text.repeated(40) + Chunk("IDAT", Compressed(kRow)) + Chunk("IEND", {});
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::string cli = DOTWRIGHT_CLI;
    int pictures = 12;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--cli") cli = argv[i + 1];
        if (option == "--pictures") pictures = std::max(1, std::atoi(argv[i + 1]));
    }
    QTemporaryDir dir;
    const auto path = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)).toStdString(); };
    const QByteArray surplus = PngWithSurplus();
    if (!Write(dir.filePath("surplus.png"), surplus) ||
        !Write(dir.filePath("surplus.ico"), dw::test::IcoHolding(surplus, 1)) ||
        !Write(dir.filePath("text.png"), PngAfterText())) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }
    std::printf("%s\n", cli.c_str());
    Print("1x1 PNG, 4 MB of data past its row", Run(cli, {path("surplus.png")}, 0));
    Print("the same PNG in an icon", Run(cli, {path("surplus.ico")}, 0));
    Print("1x1 PNG after 40 zTXt of 7 MB", Run(cli, {path("text.png")}, 0));

    const QImage photo = Photo(8000, 5000);
    QImage transparent = photo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < transparent.height(); y += 2)
        for (int x = 0; x < transparent.width() / 2; ++x) transparent.setPixel(x, y, qRgba(0, 0, 0, 0));
    const char* const kinds[] = {"large.png", "large.jpg", "alpha.png"};
    const auto write = [&dir](const QImage& image, const char* name, const char* format) {
        QImageWriter writer(dir.filePath(QString::fromLatin1(name)), format);
        writer.setQuality(90);  // for PNG, zlib's fastest level
        return writer.write(image);
    };
    if (!write(photo, kinds[0], "png") || !write(photo, kinds[1], "jpeg") || !write(transparent, kinds[2], "png")) {
        std::fprintf(stderr, "cannot write the large pictures\n");
        return 1;
    }
    std::vector<std::string> batch{"--scale", "128x64", "-o", path("batch.h")};
    for (int i = 0; i < pictures; ++i) {
        const QString kind = QString::fromLatin1(kinds[i % 3]);
        const QString name = QStringLiteral("%1_%2").arg(i).arg(kind);
        QFile::copy(dir.filePath(kind), dir.filePath(name));
        batch.push_back(dir.filePath(name).toStdString());
    }
    for (const char* kind : kinds)
        std::printf("%s: %lld MB\n", kind, QFile(dir.filePath(QString::fromLatin1(kind))).size() >> 20);
    const std::string label = std::to_string(pictures) + " pictures of 8000x5000, ";
    Print((label + "6 CPUs").c_str(), Run(cli, batch, 6));
    Print((label + "all CPUs").c_str(), Run(cli, batch, 0));
    return 0;
}
