#!/usr/bin/env python3
"""Draws the icon Qt Designer shows for Lumo::QtStatusBar in its widget box: a window whose
bottom edge is a status bar of panels, the status text at the left, a lit indicator and
the clock at the right. Writes backends/qt/designer/QtStatusBar.png (32 x 32, RGBA).

Usage: make-designer-icon.py [--out FILE]

Standard library only; the picture is committed, and drawn again only when it changes.
"""

import argparse
import struct
import zlib
from pathlib import Path

SIZE = 32

FRAME = (80, 90, 100, 255)
WINDOW = (250, 251, 252, 255)
TITLE = (96, 132, 186, 255)
BAR = (222, 226, 232, 255)
EDGE = (138, 148, 158, 255)
TEXT = (70, 78, 86, 255)
LIT = (60, 176, 67, 255)


def draw():
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def fill(left, top, right, bottom, color):
        for y in range(top, bottom):
            for x in range(left, right):
                pixels[y][x] = color

    # The window: its frame, its title bar and its client area.
    fill(1, 3, 31, 29, FRAME)
    fill(2, 4, 30, 28, WINDOW)
    fill(2, 4, 30, 8, TITLE)
    # The status bar along the window's bottom, and its panels.
    fill(2, 20, 30, 28, BAR)
    fill(2, 20, 30, 21, EDGE)
    for x in (15, 20, 25):
        fill(x, 21, x + 1, 28, EDGE)
    # The status text, a lit indicator, the clock's digits.
    fill(4, 23, 13, 25, TEXT)
    fill(17, 23, 19, 26, LIT)
    fill(22, 23, 24, 26, TEXT)
    fill(26, 23, 29, 26, TEXT)
    return pixels


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=root / "backends/qt/designer/QtStatusBar.png")
    args = parser.parse_args()
    args.out.write_bytes(png(draw()))


if __name__ == "__main__":
    main()
