#!/usr/bin/env python3
"""Draws the program's generated pictures and writes them as PNG files beside this script:
SharedGlyphs.png (the strip of small interface glyphs: 22 glyphs 16 pixels wide, then 11 glyphs
21 pixels wide, 16 pixels high, on the key colour red 128, green 128, blue 0) and Cat.png (the
198 x 225 one-bit silhouette that illustrates picture wrapping and placement) and About.png (the
120 x 220 picture of the About box: a written page with a blue pen), and the two-sided printing pictures:
DplxMain1.png (a printer with its input tray), DplxMain2.png (a printer's output tray), the overlays Dplx1.png to
Dplx7.png (each on the key colour: the side printed on, the blank side up or down, the blank sheets, the sheet
leaving face up or face down) and Binding1.png, Binding2.png (a book bound along the long edge, a tablet along
the short edge).
Run it again after changing a glyph; the PNG files are kept in the repository."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
KEY = (128, 128, 0)
INK = (32, 32, 32)
BLUE = (40, 90, 170)
RED = (190, 40, 40)
GREEN = (40, 140, 60)


def png(path, width, height, rows, colour_type, depth, palette=None):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(r) for r in rows)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    out += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c):
        for a in range(0, 360, 4):
            self.set(round(cx + r * math.cos(math.radians(a))), round(cy + r * math.sin(math.radians(a))), c)

    def triangle(self, pts, c):
        (x0, y0), (x1, y1), (x2, y2) = pts
        def side(ax, ay, bx, by, px, py):
            return (bx - ax) * (py - ay) - (by - ay) * (px - ax)
        for y in range(self.h):
            for x in range(self.w):
                s = [side(x0, y0, x1, y1, x, y), side(x1, y1, x2, y2, x, y), side(x2, y2, x0, y0, x, y)]
                if all(v >= 0 for v in s) or all(v <= 0 for v in s):
                    self.set(x, y, c)


def glyph16(n):
    g = Canvas(16, 16, KEY)
    folder, edge, case = (230, 190, 70), (150, 110, 20), (170, 170, 175)
    shapes = [
        # 0 closed folder, 1 open folder, 2 fixed drive, 3 removable drive (the drive and folder lists).
        lambda: (g.rect(1, 3, 6, 4, edge), g.rect(1, 4, 14, 13, edge), g.rect(2, 5, 13, 12, folder)),
        lambda: (g.rect(1, 3, 6, 4, edge), g.rect(1, 4, 12, 13, edge), g.rect(2, 5, 11, 12, (250, 230, 160)),
                 g.triangle([(4, 7), (15, 7), (12, 13)], edge), g.triangle([(4, 7), (12, 13), (1, 13)], edge),
                 g.triangle([(5, 8), (14, 8), (11, 12)], folder), g.triangle([(5, 8), (11, 12), (2, 12)], folder)),
        lambda: (g.rect(1, 5, 14, 11, INK), g.rect(2, 6, 13, 10, case), g.rect(10, 8, 11, 8, GREEN)),
        lambda: (g.rect(1, 5, 14, 11, INK), g.rect(2, 6, 13, 10, case), g.rect(4, 8, 11, 8, INK)),
        lambda: g.triangle([(3, 10), (12, 10), (7, 5)], INK),
        lambda: g.triangle([(3, 5), (12, 5), (7, 10)], INK),
        lambda: (g.rect(3, 7, 12, 8, INK), g.rect(7, 3, 8, 12, INK)),
        lambda: g.rect(3, 7, 12, 8, INK),
        lambda: g.disc(7.5, 7.5, 2.5, INK),
        lambda: (g.rect(2, 2, 13, 13, INK), g.rect(3, 3, 12, 12, KEY)),
        lambda: (g.ring(7, 7, 4, INK), g.line(10, 10, 13, 13, INK), g.line(11, 10, 14, 13, INK)),
        lambda: g.triangle([(7, 2), (13, 13), (2, 13)], (200, 150, 20)),
        lambda: (g.line(2, 4, 13, 4, INK), g.line(2, 7, 13, 7, INK), g.line(2, 10, 13, 10, INK), g.line(2, 13, 9, 13, INK)),
        lambda: (g.line(2, 4, 13, 4, INK), g.line(4, 7, 11, 7, INK), g.line(2, 10, 13, 10, INK), g.line(4, 13, 11, 13, INK)),
        lambda: (g.line(2, 4, 13, 4, INK), g.line(6, 7, 13, 7, INK), g.line(2, 10, 13, 10, INK), g.line(6, 13, 13, 13, INK)),
        lambda: (g.disc(3, 4, 1, INK), g.line(6, 4, 13, 4, INK), g.disc(3, 9, 1, INK), g.line(6, 9, 13, 9, INK)),
        lambda: (g.rect(3, 2, 12, 13, BLUE), g.rect(4, 3, 11, 12, (235, 235, 235))),
        lambda: (g.ring(7.5, 7.5, 5, GREEN), g.line(7, 4, 7, 8, GREEN), g.line(7, 8, 10, 8, GREEN)),
        lambda: (g.rect(2, 9, 4, 13, BLUE), g.rect(6, 6, 8, 13, BLUE), g.rect(10, 3, 12, 13, BLUE)),
        lambda: (g.line(3, 12, 12, 3, INK), g.line(4, 12, 13, 3, INK), g.rect(2, 12, 3, 13, INK)),
        lambda: (g.disc(7.5, 7.5, 5.5, BLUE), g.rect(7, 4, 8, 5, (255, 255, 255)), g.rect(7, 7, 8, 11, (255, 255, 255))),
        lambda: (g.disc(7.5, 7.5, 5.5, RED), g.rect(7, 3, 8, 8, (255, 255, 255)), g.rect(7, 10, 8, 11, (255, 255, 255))),
    ]
    shapes[n]()
    return g


def glyph21(n):
    g = Canvas(21, 16, KEY)
    # Wider glyphs: a symbol followed by a small drop-down arrow.
    inner = glyph16(n % 16)
    for y in range(16):
        for x in range(14):
            g.px[y][x] = inner.px[y][x + 1]
    g.triangle([(15, 6), (19, 6), (17, 9)], INK)
    return g


def shared_glyphs():
    strip = Canvas(583, 16, KEY)
    glyphs = [glyph16(n) for n in range(22)] + [glyph21(n) for n in range(11)]
    x = 0
    for g in glyphs:
        for y in range(16):
            for i in range(g.w):
                strip.px[y][x + i] = g.px[y][i]
        x += g.w
    assert x == 583
    rows = [[v for c in row for v in c] for row in strip.px]
    png(os.path.join(HERE, "SharedGlyphs.png"), 583, 16, rows, 2, 8)


def cat():
    w, h = 198, 225
    c = Canvas(w, h, 0)
    c.disc(95, 150, 62, 1)           # body
    c.disc(100, 62, 42, 1)           # head
    c.triangle([(62, 48), (70, 0), (96, 26)], 1)   # ears
    c.triangle([(104, 26), (130, 0), (138, 48)], 1)
    for i in range(60):              # tail curling up the right side
        a = math.radians(200 + i * 2.6)
        c.disc(150 + 40 * math.cos(a) + 40, 190 + 34 * math.sin(a), 7, 1)
    c.rect(50, 205, 140, 224, 1)     # paws on the ground
    rows = []
    for row in c.px:
        packed = bytearray((w + 7) // 8)
        for x, v in enumerate(row):
            if v:
                packed[x // 8] |= 0x80 >> (x % 8)
        rows.append(packed)
    png(os.path.join(HERE, "Cat.png"), w, h, rows, 3, 1, palette=[(255, 255, 255), (0, 0, 0)])


def about():
    w, h = 120, 220
    paper, shade, text = (255, 255, 255), (200, 205, 215), (120, 125, 135)
    c = Canvas(w, h, (236, 240, 246))
    c.rect(14, 30, 106, 186, shade)          # the page's shadow
    c.rect(8, 24, 100, 180, paper)
    c.triangle([(80, 24), (100, 24), (100, 44)], shade)   # the folded corner
    for i, y in enumerate(range(44, 170, 12)):
        c.rect(20, y, 88 - (i * 13) % 30, y + 2, text)
    for i in range(12):                      # the pen across the page
        c.line(56 + i, 200 - i, 112 + i // 3, 66 - i // 2, BLUE)
    c.triangle([(48, 214), (60, 188), (70, 200)], INK)
    rows = [bytearray(v for px in row for v in px) for row in c.px]
    png(os.path.join(HERE, "About.png"), w, h, rows, 2, 8)


PAPER = (255, 255, 255)
EDGE = (90, 95, 105)
BODY = (190, 196, 206)
TRAY = (150, 156, 168)
LINES = (70, 75, 85)
ARROW = (200, 60, 40)


def save(c, name):
    rows = [bytearray(v for px in row for v in px) for row in c.px]
    png(os.path.join(HERE, name), c.w, c.h, rows, 2, 8)


def frame(c, x0, y0, x1, y1, fill, edge=EDGE):
    c.rect(x0, y0, x1, y1, edge)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)


def sheet_edge_on(c, x0, y, x1, printed_top=False, printed_bottom=False):
    """A sheet seen edge on: a thin white strip, a row of text marks on the printed side."""
    frame(c, x0, y, x1, y + 4, PAPER)
    for x in range(x0 + 3, x1 - 3, 4):
        if printed_top:
            c.rect(x, y - 2, x + 2, y - 1, LINES)
        if printed_bottom:
            c.rect(x, y + 5, x + 2, y + 6, LINES)


def duplex_pictures():
    # The printer with its input tray (left) and its paper path.
    c = Canvas(112, 76, (236, 240, 246))
    frame(c, 40, 14, 106, 62, BODY)
    c.rect(46, 22, 100, 26, TRAY)
    c.triangle([(12, 56), (44, 44), (44, 56)], TRAY)
    sheet_edge_on(c, 14, 50, 42)
    save(c, "DplxMain1.png")
    # The output tray: the printer's front and a sheet lying in the tray.
    c = Canvas(112, 76, (236, 240, 246))
    frame(c, 56, 10, 108, 66, BODY)
    c.rect(4, 56, 58, 60, TRAY)
    save(c, "DplxMain2.png")
    # Overlays, 28 x 28 on the key colour (bottom right pixel).
    def overlay():
        return Canvas(28, 28, KEY)
    c = overlay()                      # 1: printed on the upper surface (a cross on top)
    sheet_edge_on(c, 2, 16, 25, printed_top=True)
    c.line(10, 4, 16, 10, ARROW); c.line(16, 4, 10, 10, ARROW)
    save(c, "Dplx1.png")
    c = overlay()                      # 2: printed on the reverse
    sheet_edge_on(c, 2, 8, 25, printed_bottom=True)
    c.line(10, 18, 16, 24, ARROW); c.line(16, 18, 10, 24, ARROW)
    save(c, "Dplx2.png")
    c = overlay()                      # 3: the blank side goes up
    c.triangle([(14, 2), (4, 14), (24, 14)], ARROW); c.rect(11, 14, 17, 25, ARROW)
    save(c, "Dplx3.png")
    c = overlay()                      # 4: the blank side goes down
    c.triangle([(14, 25), (4, 13), (24, 13)], ARROW); c.rect(11, 2, 17, 13, ARROW)
    save(c, "Dplx4.png")
    c = overlay()                      # 5: blank sheets, a stack
    for y in (6, 11, 16, 21):
        frame(c, 2, y, 25, y + 3, PAPER)
    save(c, "Dplx5.png")
    # 6 and 7 sit at the top left of the output tray: the sheet leaving, printed side up or down.
    c = Canvas(52, 52, KEY)
    sheet_edge_on(c, 4, 44, 50, printed_top=True)
    c.triangle([(26, 4), (16, 16), (36, 16)], ARROW); c.rect(23, 16, 29, 30, ARROW)
    save(c, "Dplx6.png")
    c = Canvas(52, 52, KEY)
    sheet_edge_on(c, 4, 44, 50, printed_bottom=True)
    c.triangle([(26, 30), (16, 18), (36, 18)], ARROW); c.rect(23, 4, 29, 18, ARROW)
    save(c, "Dplx7.png")
    # Binding: two facing pages joined along the long edge; a tablet joined at the top, the back turned.
    c = Canvas(112, 76, (236, 240, 246))
    frame(c, 10, 10, 55, 68, PAPER); frame(c, 56, 10, 101, 68, PAPER)
    c.rect(55, 8, 56, 70, EDGE)
    for y in range(18, 62, 6):
        c.rect(16, y, 48, y + 1, LINES); c.rect(62, y, 94, y + 1, LINES)
    save(c, "Binding1.png")
    c = Canvas(112, 76, (236, 240, 246))
    frame(c, 26, 4, 86, 37, PAPER); frame(c, 26, 38, 86, 71, PAPER)
    c.rect(24, 37, 88, 38, EDGE)
    for y in range(10, 32, 6):
        c.rect(32, y, 80, y + 1, LINES)
    for y in range(44, 66, 6):
        c.rect(32, y, 80, y + 1, LINES)
    c.triangle([(56, 60), (50, 52), (62, 52)], ARROW)   # read the other way up
    save(c, "Binding2.png")


if __name__ == "__main__":
    shared_glyphs()
    cat()
    about()
    duplex_pictures()
