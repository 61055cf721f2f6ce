// Times dotwright-cli on batches of 10 to 10,000 sprites of 16 x 16 to
// 64 x 64 pixels (half black and white, half colour), one call each, on all
// the CPUs the bench may use and again on two of them (the CI machine), and
// ImageMagick's convert and the netpbm pipeline (pngtopnm | ppmtopgm |
// pgmtopbm | pbmtoxbm) on a single sprite for comparison; and 1,000 sprites
// in the Arduboy2 format with masks and compression against the plain run;
// and the largest batch written with -o against the same to standard output
// (time and peak memory).
// Usage: bench_cli [--cli PROGRAM] [--convert PROGRAM] [--runs N] [--largest N] [--keep DIR]
//   --cli PROGRAM  times another dotwright-cli (an older build) instead of this tree's
//   --keep DIR     writes the sprites to DIR and leaves them there (for profiling)
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "Spawn.h"

namespace {

QImage Sprite(std::mt19937& rng, bool colour) {
    std::uniform_int_distribution<int> side(16, 64);
    const int w = side(rng);
    const int h = side(rng);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto noise = static_cast<quint32>(rng());
            image.setPixel(x, y,
                           colour ? (0xFF000000u | (noise & 0xFFFFFFu)) : ((noise & 1u) ? 0xFF000000u : 0xFFFFFFFFu));
        }
    return image;
}

struct ChildRun {
    double ms = 0;
    long peakKb = 0;  // the largest resident set
};

// One run in `folder`, its standard output to `output` there, through
// bench_run_and_report; nullopt when it failed.
std::optional<ChildRun> RunChild(const QString& program, const QStringList& args, const QString& folder,
                                 const QString& output = QStringLiteral("/dev/null")) {
    const QString report = QDir(folder).filePath(QStringLiteral("run.txt"));
    std::vector<std::string> words{QFile::encodeName(report).toStdString(), QFile::encodeName(program).toStdString()};
    for (const QString& arg : args) words.push_back(QFile::encodeName(arg).toStdString());
    const pid_t child = Spawn(RUN_AND_REPORT, words,
                              {QFile::encodeName(folder).toStdString(), {}, QFile::encodeName(output).toStdString()});
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    ChildRun run;
    FILE* figures = std::fopen(QFile::encodeName(report).constData(), "r");
    if (figures == nullptr) return std::nullopt;
    const bool read = std::fscanf(figures, "%lf %ld", &run.ms, &run.peakKb) == 2;
    std::fclose(figures);
    if (!read) return std::nullopt;
    return run;
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median wall-clock milliseconds of `runs` runs; nullopt when a run failed.
std::optional<double> MedianRun(const QString& program, const QStringList& args, const QString& folder, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const std::optional<ChildRun> run = RunChild(program, args, folder);
        if (!run) return std::nullopt;
        times.push_back(run->ms);
    }
    return Median(times);
}

// The whole batch written with -o against the same batch to standard output
// redirected to a file, as a shell would, and to /dev/null, in turns.
void CompareOutputs(const QString& cli, const QStringList& sprites, const QString& folder, int runs) {
    struct Way {
        const char* name;
        QStringList args;
        QString output;
        std::vector<double> ms;
        std::vector<long> kb;
    };
    std::vector<Way> ways{
        {"-o out.h", QStringList{QStringLiteral("-o"), QStringLiteral("out.h")} + sprites, "/dev/null", {}, {}},
        {"> stdout.h", sprites, QStringLiteral("stdout.h"), {}, {}},
        {"> /dev/null", sprites, QStringLiteral("/dev/null"), {}, {}},
    };
    for (int i = 0; i < std::max(runs, 11); ++i)
        for (Way& way : ways) {
            const std::optional<ChildRun> run = RunChild(cli, way.args, folder, way.output);
            if (!run) {
                std::printf("dotwright-cli failed on the batch\n");
                return;
            }
            way.ms.push_back(run->ms);
            way.kb.push_back(run->peakKb);
        }
    std::printf("  %lld sprites, median of %d in turns:", static_cast<long long>(sprites.size()), std::max(runs, 11));
    for (const Way& way : ways)
        std::printf(" %s %.1f ms, peak %.1f MB;", way.name, Median(way.ms), static_cast<double>(Median(way.kb)) / 1024);
    std::printf("\n  -o against > stdout.h: %.2f x the time, %.2f x the memory\n",
                Median(ways[0].ms) / Median(ways[1].ms),
                static_cast<double>(Median(ways[0].kb)) / static_cast<double>(Median(ways[1].kb)));
}

// The CPUs this process may run on; child processes inherit the set.
cpu_set_t CurrentCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

// The first two CPUs of `all`.
cpu_set_t FirstTwo(const cpu_set_t& all) {
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    return two;
}

struct Batch {
    int sprites = 0;
    double ms = 0;
};

struct CliFigures {
    double startUp = 0;    // --version
    double oneSprite = 0;  // start-up and one PNG
    std::vector<Batch> batches;
};

// Every figure of dotwright-cli on the CPUs the process runs on now.
std::optional<CliFigures> MeasureCli(const QString& cli, const QStringList& sprites, const QString& folder, int runs,
                                     int largest) {
    CliFigures figures;
    const std::optional<double> startUp = MedianRun(cli, {QStringLiteral("--version")}, folder, runs);
    const std::optional<double> one =
        MedianRun(cli, {QStringLiteral("-o"), QStringLiteral("out.h"), sprites[1]}, folder, runs);
    if (!startUp || !one) return std::nullopt;
    figures.startUp = *startUp;
    figures.oneSprite = *one;
    for (int n = 10; n <= largest; n *= 10) {
        const QStringList batch = QStringList{QStringLiteral("-o"), QStringLiteral("out.h")} + sprites.mid(0, n);
        const std::optional<double> total = MedianRun(cli, batch, folder, runs);
        if (!total) return std::nullopt;
        figures.batches.push_back({n, *total});
    }
    return figures;
}

void PrintCli(const char* title, const CliFigures& figures) {
    std::printf("%s\n", title);
    std::printf("  start-up (--version):          %8.2f ms\n", figures.startUp);
    std::printf("  one colour sprite:             %8.2f ms\n", figures.oneSprite);
    std::printf("  %8s %12s %16s %24s\n", "sprites", "total ms", "us per sprite", "us per sprite - start-up");
    for (const Batch& b : figures.batches)
        std::printf("  %8d %12.2f %16.2f %24.2f\n", b.sprites, b.ms, 1000 * b.ms / b.sprites,
                    1000 * (b.ms - figures.startUp) / b.sprites);
}

double BatchMs(const CliFigures& figures, int sprites) {
    for (const Batch& b : figures.batches)
        if (b.sprites == sprites) return b.ms;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    int runs = 5;
    int largest = 10000;
    QString keep;
    QString cli = QStringLiteral(DOTWRIGHT_CLI);
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--convert"))
            convert = args[i + 1];
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--largest"))
            largest = std::max(10, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--keep"))
            keep = args[i + 1];
        else if (args[i] == QLatin1String("--cli"))
            cli = args[i + 1];
    }

    QTemporaryDir temporary;
    const QString folder = keep.isEmpty() ? temporary.path() : QDir(keep).absolutePath();
    if (!keep.isEmpty()) QDir().mkpath(folder);
    std::mt19937 rng(20240601);  // the same sprites on every run
    QStringList sprites;
    for (int i = 0; i < largest; ++i) {
        const QString name = QStringLiteral("s%1.png").arg(i, 5, 10, QLatin1Char('0'));
        Sprite(rng, i % 2 == 1).save(QDir(folder).filePath(name));
        sprites << name;
    }

    std::printf("%s\n", qPrintable(cli));
    const cpu_set_t all = CurrentCpus();
    const int cpuCount = CPU_COUNT(&all);

    const std::optional<CliFigures> onAll = MeasureCli(cli, sprites, folder, runs, largest);
    if (!onAll) {
        std::printf("dotwright-cli failed\n");
        return 1;
    }
    PrintCli(qPrintable(QStringLiteral("dotwright-cli on %1 CPUs").arg(cpuCount)), *onAll);
    CompareOutputs(cli, sprites, folder, runs);

    // The Arduboy2 sprite output (mask from the transparency, compressed)
    // against the plain run, on the same 1,000 sprites.
    if (largest >= 1000) {
        const QStringList thousand = sprites.mid(0, 1000);
        const QStringList sprite{QStringLiteral("--format"), QStringLiteral("arduboy2"), QStringLiteral("--mask"),
                                 QStringLiteral("auto"), QStringLiteral("--compress")};
        const QStringList out{QStringLiteral("-o"), QStringLiteral("out.h")};
        const std::optional<double> plain = MedianRun(cli, out + thousand, folder, runs);
        const std::optional<double> arduboy2 = MedianRun(cli, sprite + out + thousand, folder, runs);
        if (plain && arduboy2)
            std::printf("  1,000 sprites, --format arduboy2 --mask auto --compress: %.2f ms (plain %.2f ms, %.2fx)\n",
                        *arduboy2, *plain, *arduboy2 / *plain);
    }

    std::optional<CliFigures> onTwo;
    if (cpuCount > 2) {
        const cpu_set_t two = FirstTwo(all);
        sched_setaffinity(0, sizeof two, &two);
        onTwo = MeasureCli(cli, sprites, folder, runs, largest);
        sched_setaffinity(0, sizeof all, &all);
        if (!onTwo) {
            std::printf("dotwright-cli failed on 2 CPUs\n");
            return 1;
        }
        PrintCli("dotwright-cli on 2 CPUs", *onTwo);
    }

    // A build that runs one program per sprite pays its start-up each time:
    // one sprite against the netpbm pipeline (the goal: within 2 x). The
    // runs take turns, so that both see the same load on the machine; -o
    // also waits for the file to reach the disk, which the pipeline's
    // redirection does not.
    if (!QStandardPaths::findExecutable(QStringLiteral("pngtopnm")).isEmpty()) {
        const QString pipeline =
            QStringLiteral("pngtopnm %1 | ppmtopgm | pgmtopbm | pbmtoxbm > out.xbm").arg(sprites[1]);
        std::vector<double> netpbm, toFile, toOutput;
        bool ok = true;
        for (int i = 0; i < std::max(runs, 21) && ok; ++i) {
            const auto a = MedianRun(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), pipeline}, folder, 1);
            const auto b = MedianRun(cli, {QStringLiteral("-o"), QStringLiteral("out.h"), sprites[1]}, folder, 1);
            const auto c = MedianRun(cli, {sprites[1]}, folder, 1);
            ok = a && b && c;
            if (!ok) break;
            netpbm.push_back(*a);
            toFile.push_back(*b);
            toOutput.push_back(*c);
        }
        if (ok)
            std::printf(
                "one sprite: dotwright-cli -o %.2f ms (to standard output %.2f ms), netpbm pipeline %.2f ms: "
                "%.2f x (below 2 meets the goal)\n",
                Median(toFile), Median(toOutput), Median(netpbm), Median(toFile) / Median(netpbm));
    } else {
        std::printf("netpbm not found (scripts/install-deps.sh --bench): no pipeline comparison\n");
    }

    if (convert.isEmpty()) {
        std::printf("convert not found: no comparison\n");
        return 0;
    }
    // One colour sprite thresholded: written as a 24-bit BMP (the least
    // convert can do) and as a 1-bpp BMP (what we write).
    const QString input = sprites[1];
    const QStringList threshold{input, QStringLiteral("-threshold"), QStringLiteral("50%")};
    const std::optional<double> minimal =
        MedianRun(convert, threshold + QStringList{QStringLiteral("out.bmp")}, folder, runs);
    const std::optional<double> bilevel = MedianRun(
        convert,
        threshold + QStringList{QStringLiteral("-type"), QStringLiteral("bilevel"), QStringLiteral("out1.bmp")}, folder,
        runs);
    if (!minimal || !bilevel) {
        std::printf("%s failed: no comparison\n", qPrintable(convert));
        return 0;
    }
    std::printf("%s, one sprite\n", qPrintable(convert));
    std::printf("  -threshold 50%% to a 24-bit BMP:               %8.2f ms\n", *minimal);
    std::printf("  -threshold 50%% -type bilevel to a 1-bpp BMP:  %8.2f ms\n", *bilevel);

    std::printf("1000 sprites in one call against one convert of one sprite (below 1 meets the goal)\n");
    auto compare = [&](const char* where, const CliFigures& figures) {
        const double thousand = BatchMs(figures, 1000);
        if (thousand < 0) return;
        std::printf("  %-12s %8.2f ms: %5.2f x the 24-bit convert, %5.2f x the 1-bpp convert\n", where, thousand,
                    thousand / *minimal, thousand / *bilevel);
    };
    compare("all CPUs", *onAll);
    if (onTwo) compare("2 CPUs", *onTwo);
    return 0;
}
