#include "picture/PictureGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "picture/LinearLight.h"

namespace dw {

namespace {

// How the n source pixels of one axis fall into m <= n new ones: source i
// covers [i*m, (i+1)*m) and new pixel j covers [j*n, (j+1)*n), so each
// source pixel lands in one new pixel or is split between two neighbours.
struct Share {
    int target = 0;
    float first = 0;   // the share of `target`, the rest going to target + 1
    float second = 0;  // each new pixel's shares sum to 1
};

std::vector<Share> Shares(int n, int m) {
    std::vector<Share> shares(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const long long start = static_cast<long long>(i) * m;
        const long long end = start + m;
        const long long target = start / n;
        const long long boundary = (target + 1) * n;
        Share& share = shares[static_cast<std::size_t>(i)];
        share.target = static_cast<int>(target);
        const long long inFirst = std::min(end, boundary) - start;
        share.first = static_cast<float>(static_cast<double>(inFirst) / static_cast<double>(n));
        share.second = static_cast<float>(static_cast<double>(m - inFirst) / static_cast<double>(n));
    }
    return shares;
}

constexpr std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

// The sums of source rows [y0, y1), three channels a new pixel, one spare
// pixel at each row's end and one spare row, where a share of zero goes.
std::vector<double> SumRows(const Picture& picture, int y0, int y1, const std::vector<Share>& across,
                            const std::vector<Share>& down, std::size_t rowFloats, int outH) {
    const std::array<float, 256>& linear = LinearLevels();
    std::vector<float> row(rowFloats);
    std::vector<double> sums(rowFloats * static_cast<std::size_t>(outH + 1));
    const int w = picture.width;
    for (int y = y0; y < y1; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        const std::uint32_t* line = picture.row(y);
        for (int x = 0; x < w; ++x) {
            const Share& share = across[static_cast<std::size_t>(x)];
            const std::uint32_t colour = line[x];
            const float r = linear[Channel(colour, 16)];
            const float g = linear[Channel(colour, 8)];
            const float b = linear[Channel(colour, 0)];
            float* at = row.data() + static_cast<std::size_t>(share.target) * 3;
            at[0] += share.first * r;
            at[1] += share.first * g;
            at[2] += share.first * b;
            if (share.second == 0.0f) continue;  // most pixels of a photo lie in one new pixel
            at[3] += share.second * r;
            at[4] += share.second * g;
            at[5] += share.second * b;
        }
        const Share& share = down[static_cast<std::size_t>(y)];
        double* first = sums.data() + static_cast<std::size_t>(share.target) * rowFloats;
        double* second = first + rowFloats;
        for (std::size_t i = 0; i < rowFloats; ++i) {
            first[i] += static_cast<double>(share.first * row[i]);
            second[i] += static_cast<double>(share.second * row[i]);
        }
    }
    return sums;
}

Picture Reduce(const Picture& picture, int outW, int outH) {
    const int h = picture.height;
    const std::vector<Share> across = Shares(picture.width, outW);
    const std::vector<Share> down = Shares(h, outH);
    const auto rowFloats = static_cast<std::size_t>(outW + 1) * 3;

    // A photo's rows are shared out between threads; a small picture stays
    // on this one. The sums are added in the same order either way.
    constexpr std::int64_t kPixelsPerThread = 1 << 20;
    const std::int64_t pixels = std::int64_t{picture.width} * h;
    const int threads = static_cast<int>(
        std::clamp<std::int64_t>(pixels / kPixelsPerThread, 1, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<std::vector<double>> parts(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back([&, t] {
            parts[static_cast<std::size_t>(t)] =
                SumRows(picture, h * t / threads, h * (t + 1) / threads, across, down, rowFloats, outH);
        });
    parts[0] = SumRows(picture, 0, h / threads, across, down, rowFloats, outH);
    for (std::thread& worker : workers) worker.join();
    std::vector<double>& sums = parts[0];
    for (std::size_t t = 1; t < parts.size(); ++t)
        for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += parts[t][i];

    Picture scaled = MakePicture(outW, outH);
    scaled.opaque = true;
    for (int y = 0; y < outH; ++y) {
        const double* sum = sums.data() + static_cast<std::size_t>(y) * rowFloats;
        std::uint32_t* line = scaled.row(y);
        for (int x = 0; x < outW; ++x, sum += 3)
            line[x] = 0xFF000000u | SrgbLevel(sum[0]) << 16 | SrgbLevel(sum[1]) << 8 | SrgbLevel(sum[2]);
    }
    return scaled;
}

// Each new pixel repeats the source pixel under its centre: whole factors
// repeat every pixel alike.
Picture Enlarge(const Picture& picture, int outW, int outH) {
    const auto source = [](int i, int n, int out) { return static_cast<int>((2LL * i + 1) * n / (2LL * out)); };
    Picture scaled = MakePicture(outW, outH);
    scaled.opaque = picture.opaque;
    for (int y = 0; y < outH; ++y) {
        const std::uint32_t* from = picture.row(source(y, picture.height, outH));
        std::uint32_t* line = scaled.row(y);
        for (int x = 0; x < outW; ++x) line[x] = from[source(x, picture.width, outW)];
    }
    return scaled;
}

}  // namespace

Picture TurnPicture(const Picture& picture, int rotation, bool flipHorizontal, bool flipVertical) {
    if (rotation == 0 && !flipHorizontal && !flipVertical) return picture;
    const int w = picture.width;
    const int h = picture.height;
    const bool quarter = rotation == 90 || rotation == 270;
    const int outW = quarter ? h : w;
    const int outH = quarter ? w : h;
    Picture turned = MakePicture(outW, outH);
    turned.opaque = picture.opaque;
    for (int y = 0; y < outH; ++y) {
        std::uint32_t* line = turned.row(y);
        for (int x = 0; x < outW; ++x) {
            // The source of (x, y): undo the flips, then the turn.
            const int fx = flipHorizontal ? outW - 1 - x : x;
            const int fy = flipVertical ? outH - 1 - y : y;
            int sx = fx;
            int sy = fy;
            if (rotation == 90) {
                sx = fy;
                sy = h - 1 - fx;
            } else if (rotation == 180) {
                sx = w - 1 - fx;
                sy = h - 1 - fy;
            } else if (rotation == 270) {
                sx = w - 1 - fy;
                sy = fx;
            }
            line[x] = picture.at(sx, sy);
        }
    }
    return turned;
}

Picture ScalePicture(const Picture& picture, int width, int height) {
    if (width == picture.width && height == picture.height) return picture;
    const int reducedW = std::min(width, picture.width);
    const int reducedH = std::min(height, picture.height);
    if (reducedW == width && reducedH == height) return Reduce(picture, width, height);
    if (reducedW == picture.width && reducedH == picture.height) return Enlarge(picture, width, height);
    // One side shrinks and the other grows: the side that grows is at most
    // 255 long, so the reduced picture is small.
    return Enlarge(Reduce(picture, reducedW, reducedH), width, height);
}

Picture CropPicture(const Picture& picture, int x, int y, int width, int height) {
    Picture cropped = MakePicture(width, height);
    cropped.opaque = picture.opaque;
    for (int row = 0; row < height; ++row) std::copy_n(picture.row(y + row) + x, width, cropped.row(row));
    return cropped;
}

}  // namespace dw
