#!/usr/bin/env python3
"""Times dotwright-cli --build of a manifest of 1,000 pictures against
running dotwright-cli once per picture (--header -o NAME.h), as a build
that lists every picture by hand does, one after the other.

The pictures are 16x16 to 64x64 BMP files, half black and white, half
colour (converted with a dither); each figure is the median of --runs runs
taken in turns. Also times --build again with nothing changed (the no-op
of a build, which reads every picture and writes nothing).

Usage: bench/build/bench_build.py [--cli PROGRAM] [--pictures N] [--runs N]
"""
import argparse
import os
import random
import statistics
import struct
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CLI = os.path.join(HERE, "..", "..", "build", "default", "src", "cli", "dotwright-cli")


def write_bmp(path, width, height, pixel):
    """A 24-bit BMP, bottom row first, rows padded to four bytes."""
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows += row + bytes(row_bytes - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + rows)


def make_pictures(folder, count):
    rng = random.Random(26)
    names = []
    for i in range(count):
        w, h = rng.randint(16, 64), rng.randint(16, 64)
        colour = i % 2 == 1
        if colour:
            grid = [[(rng.randrange(256), rng.randrange(256), rng.randrange(256)) for _ in range(w)] for _ in range(h)]
        else:
            grid = [[(0, 0, 0) if rng.getrandbits(1) else (255, 255, 255) for _ in range(w)] for _ in range(h)]
        name = "sprite%04d.bmp" % i
        write_bmp(os.path.join(folder, "art", name), w, h, lambda x, y: grid[y][x])
        names.append((name, colour))
    return names


def timed(args, folder):
    start = time.perf_counter()
    subprocess.run(args, cwd=folder, check=True, stdout=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=DEFAULT_CLI)
    parser.add_argument("--pictures", type=int, default=1000)
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    cli = os.path.abspath(options.cli)

    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "art"))
        os.makedirs(os.path.join(folder, "one"))
        pictures = make_pictures(folder, options.pictures)
        entries = ",\n".join(
            '  { file = "art/%s", dither = "fs" }' % name if colour else '  "art/%s"' % name
            for name, colour in pictures)
        with open(os.path.join(folder, "dotwright.toml"), "w") as manifest:
            manifest.write('[defaults]\nformat = "arduboy2"\n\n[[header]]\npath = "sprites.h"\npictures = [\n%s,\n]\n'
                           % entries)

        def build():
            if os.path.exists(os.path.join(folder, "sprites.h")):
                os.remove(os.path.join(folder, "sprites.h"))
            return timed([cli, "--build"], folder)

        def one_by_one():
            total = 0.0
            for name, colour in pictures:
                args = [cli, "--header", "--format", "arduboy2", "-o", "one/" + name[:-4] + ".h"]
                if colour:
                    args += ["--dither", "fs"]
                total += timed(args + ["art/" + name], folder)
            return total

        def up_to_date():
            return timed([cli, "--build"], folder)

        results = {"build": [], "one by one": [], "up to date": []}
        for _ in range(options.runs):
            results["build"].append(build())
            results["up to date"].append(up_to_date())
            results["one by one"].append(one_by_one())

    print("%d pictures, median of %d runs (range):" % (options.pictures, options.runs))
    for label, what in (("build", "--build, one header"),
                        ("up to date", "--build again, nothing changed"),
                        ("one by one", "dotwright-cli once per picture")):
        runs = results[label]
        print("  %-32s %8.0f ms  (%.0f-%.0f)" % (what, statistics.median(runs), min(runs), max(runs)))
    ratio = statistics.median(results["one by one"]) / statistics.median(results["build"])
    print("  once per picture takes %.1fx the time of --build" % ratio)


if __name__ == "__main__":
    main()
