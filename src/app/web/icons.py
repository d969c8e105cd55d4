#!/usr/bin/env python3
"""Draws the page's icons in the title screen's colours: the blue border round the black screen,
and on it the first letter of the title's banner in bright white, one block for each of its
dollar signs, in the proportions of the screen's cells (twice as tall as wide).

Usage: icons.py FOLDER SIZE...     writes FOLDER/icon-SIZE.png for each size"""

import struct
import sys
import zlib

# The banner's C, as the title screen draws it.
LETTER = (" $$$$$", "$$    ", "$$    ", "$$    ", " $$$$$")
# Palette indices: the border, the screen, the letter.
COLOURS = ((0, 0, 170), (0, 0, 0), (255, 255, 255))
BORDER, SCREEN, INK = range(3)


def pixels(size):
    margin = size // 8
    rows = [[BORDER] * size for _ in range(size)]
    for y in range(margin, size - margin):
        rows[y][margin:size - margin] = [SCREEN] * (size - 2 * margin)
    # The letter takes three fifths of the screen's height.
    cell = (size - 2 * margin) * 3 // 5 // (2 * len(LETTER))
    width, height = cell * len(LETTER[0]), 2 * cell * len(LETTER)
    left, top = (size - width) // 2, (size - height) // 2
    for r, line in enumerate(LETTER):
        for c, mark in enumerate(line):
            if mark == " ":
                continue
            for y in range(top + 2 * cell * r, top + 2 * cell * (r + 1)):
                rows[y][left + cell * c:left + cell * (c + 1)] = [INK] * cell
    return rows


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(rows):
    size = len(rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)  # 8-bit indexed colour
    palette = b"".join(bytes(colour) for colour in COLOURS)
    raw = b"".join(b"\0" + bytes(row) for row in rows)  # each row unfiltered
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    for size in argv[2:]:
        with open(f"{argv[1]}/icon-{size}.png", "wb") as f:
            f.write(png(pixels(int(size))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
