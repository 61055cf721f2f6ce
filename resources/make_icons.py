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


# The icon's shapes on a 32-unit square: the console's case, its screen and
# the sprite, one 2-unit square a dot.
CASE = ((40, 40, 48, 255), (1, 2, 31, 30))
SCREEN = ((196, 214, 160, 255), (4, 5, 28, 27))
INK = (24, 32, 24, 255)
SPRITE_LEFT, SPRITE_TOP, DOT = 5, 8, 2
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def icon_rects():
    rects = [CASE, SCREEN]
    for sy, line in enumerate(SPRITE):
        for sx, c in enumerate(line):
            if c == "#":
                x, y = SPRITE_LEFT + sx * DOT, SPRITE_TOP + sy * DOT
                rects.append((INK, (x, y, x + DOT, y + DOT)))
    return rects


def icon(size):
    """The icon at size x size pixels: each pixel takes the colour at its centre,
    so every dot of the sprite stays a whole pixel or more at any size."""
    scale = size / 32
    rows = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            ux, uy = (x + 0.5) / scale, (y + 0.5) / scale
            for colour, (x0, y0, x1, y1) in icon_rects():
                if x0 <= ux < x1 and y0 <= uy < y1:
                    rows[y][x] = colour
    return rows


def icon_svg():
    def fill(colour):
        return "#%02x%02x%02x" % colour[:3]

    shapes = "\n".join(
        f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" fill="{fill(c)}"/>'
        for c, (x0, y0, x1, y1) in icon_rects()
    )
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32" '
        'shape-rendering="crispEdges">\n' + shapes + "\n</svg>\n"
    )


if __name__ == "__main__":
    write_png(HERE / "go.png", go_bitmap())
    for size in ICON_SIZES:
        folder = HERE / "icons" / "hicolor" / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        write_png(folder / "dotwright.png", icon(size))
    scalable = HERE / "icons" / "hicolor" / "scalable" / "apps"
    scalable.mkdir(parents=True, exist_ok=True)
    (scalable / "dotwright.svg").write_text(icon_svg())
