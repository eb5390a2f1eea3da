#!/usr/bin/env python3
"""Draws NavBtns.bmp beside this script: the pop-up string list's six scroll-button glyphs side by side, each
11 x 9 pixels, black on white (24-bit): to the first item, page up, line up, line down, page down, to the last.
The list recolours it to the look's menu colours. Run it again after changing a glyph; the file is kept in the
repository."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 11, 9


def triangle(rows, top, up):
    """A five-row triangle, 9 pixels wide at its base, with its tip at row top (up) or its base there (down)."""
    for i in range(5):
        half = i if up else 4 - i
        for x in range(5 - half, 6 + half):
            rows[top + i][x] = 1


def bar(rows, y):
    for x in range(1, 10):
        rows[y][x] = 1


def glyph(kind):
    rows = [[0] * W for _ in range(H)]
    if kind == 0:    # first: a bar over an upward triangle
        bar(rows, 1)
        triangle(rows, 3, True)
    elif kind == 1:  # page up: two upward triangles
        triangle(rows, 0, True)
        triangle(rows, 4, True)
    elif kind == 2:  # line up
        triangle(rows, 2, True)
    elif kind == 3:  # line down
        triangle(rows, 2, False)
    elif kind == 4:  # page down
        triangle(rows, 0, False)
        triangle(rows, 4, False)
    else:            # last: a downward triangle over a bar
        triangle(rows, 1, False)
        bar(rows, 7)
    return rows


def main():
    glyphs = [glyph(k) for k in range(6)]
    width = W * 6
    stride = (width * 3 + 3) & ~3
    pixels = b""
    for y in range(H - 1, -1, -1):  # bottom-up rows
        row = b""
        for g in glyphs:
            for x in range(W):
                row += b"\x00\x00\x00" if g[y][x] else b"\xff\xff\xff"
        pixels += row + b"\x00" * (stride - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, H, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    data = b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + len(header)) + header + pixels
    with open(os.path.join(HERE, "NavBtns.bmp"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
