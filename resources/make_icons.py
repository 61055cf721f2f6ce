#!/usr/bin/env python3
"""Draws the application icon and the "GO" button bitmap as PNG files.

Run once after changing a drawing; the PNGs are kept in the repository."""
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent

# The "GO" button: a return-key arrow, black with grey edges, on white.
GO = [
    ".............",
    ".........##..",
    ".........##..",
    ".........##..",
    "....+....##..",
    "...+#....##..",
    "..+##....##..",
    ".+#########..",
    ".+#########..",
    "..+##........",
    "...+#........",
    "....+........",
    ".............",
]

# The icon: a little 1-bpp sprite on a console screen.
SPRITE = [
    "..#.....#..",
    "...#...#...",
    "..#######..",
    ".##.###.##.",
    "###########",
    "#.#######.#",
    "#.#.....#.#",
    "...##.##...",
]


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + b"".join(bytes(px) for px in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def go_bitmap():
    colours = {".": (255, 255, 255, 255), "#": (0, 0, 0, 255), "+": (128, 128, 128, 255)}
    return [[colours[c] for c in line] for line in GO]


def icon():
    size, scale = 32, 2
    case, screen, ink = (40, 40, 48, 255), (196, 214, 160, 255), (24, 32, 24, 255)
    rows = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(2, 30):
        for x in range(1, 31):
            rows[y][x] = case
    for y in range(5, 27):
        for x in range(4, 28):
            rows[y][x] = screen
    left, top = (size - len(SPRITE[0]) * scale) // 2, 8
    for sy, line in enumerate(SPRITE):
        for sx, c in enumerate(line):
            if c == "#":
                for dy in range(scale):
                    for dx in range(scale):
                        rows[top + sy * scale + dy][left + sx * scale + dx] = ink
    return rows


if __name__ == "__main__":
    write_png(HERE / "go.png", go_bitmap())
    write_png(HERE / "icon.png", icon())
