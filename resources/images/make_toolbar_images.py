#!/usr/bin/env python3
"""Draws the toolbar pictures: one 24 x 24 PNG per command under toolbar/, named by the command identifier, in one
palette (index 0 transparent). A picture is built from a few shared parts (a page, a folder, a disk, a table, text
lines, letters) and, where the command acts on the thing, a badge in the lower right corner (plus, cross, arrow,
tick), so related commands look related. resources/tools/pack_toolbar_images.py packs them into the strip.
Run it again after changing a picture; the PNG files are kept in the repository."""
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "toolbar")
ROOT = os.path.dirname(os.path.dirname(HERE))

PALETTE = [
    (255, 0, 255),  # 0 transparent
    (24, 24, 24), (96, 96, 96), (150, 150, 150), (205, 205, 205), (255, 255, 255),
    (30, 80, 170), (70, 130, 215), (170, 205, 245),
    (200, 40, 40), (130, 20, 20),
    (40, 150, 60), (20, 95, 35),
    (245, 200, 40), (240, 140, 30), (150, 95, 45),
    (120, 60, 160), (30, 140, 150), (255, 250, 210), (250, 230, 130),
]
T, K, DG, G, LG, W, B, LB, PB, R, DR, GR, DGR, Y, O, BR, P, TE, PAPER, LY = range(20)

FONT = {  # 5 x 7, one string a row, top down
    'A': ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'B': ['####.', '#...#', '#...#', '####.', '#...#', '#...#', '####.'],
    'C': ['.####', '#....', '#....', '#....', '#....', '#....', '.####'],
    'D': ['####.', '#...#', '#...#', '#...#', '#...#', '#...#', '####.'],
    'E': ['#####', '#....', '#....', '####.', '#....', '#....', '#####'],
    'F': ['#####', '#....', '#....', '####.', '#....', '#....', '#....'],
    'G': ['.####', '#....', '#....', '#.###', '#...#', '#...#', '.###.'],
    'H': ['#...#', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'I': ['#####', '..#..', '..#..', '..#..', '..#..', '..#..', '#####'],
    'J': ['..###', '...#.', '...#.', '...#.', '...#.', '#..#.', '.##..'],
    'K': ['#...#', '#..#.', '#.#..', '##...', '#.#..', '#..#.', '#...#'],
    'L': ['#....', '#....', '#....', '#....', '#....', '#....', '#####'],
    'M': ['#...#', '##.##', '#.#.#', '#...#', '#...#', '#...#', '#...#'],
    'N': ['#...#', '##..#', '#.#.#', '#..##', '#...#', '#...#', '#...#'],
    'O': ['.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'P': ['####.', '#...#', '#...#', '####.', '#....', '#....', '#....'],
    'Q': ['.###.', '#...#', '#...#', '#...#', '#.#.#', '#..#.', '.##.#'],
    'R': ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'],
    'S': ['.####', '#....', '#....', '.###.', '....#', '....#', '####.'],
    'T': ['#####', '..#..', '..#..', '..#..', '..#..', '..#..', '..#..'],
    'U': ['#...#', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'V': ['#...#', '#...#', '#...#', '#...#', '#...#', '.#.#.', '..#..'],
    'W': ['#...#', '#...#', '#...#', '#.#.#', '#.#.#', '##.##', '#...#'],
    'X': ['#...#', '#...#', '.#.#.', '..#..', '.#.#.', '#...#', '#...#'],
    'Y': ['#...#', '#...#', '.#.#.', '..#..', '..#..', '..#..', '..#..'],
    'Z': ['#####', '....#', '...#.', '..#..', '.#...', '#....', '#####'],
    '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
    '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    '2': ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'],
    '3': ['####.', '....#', '....#', '.###.', '....#', '....#', '####.'],
    '4': ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'],
    '5': ['#####', '#....', '####.', '....#', '....#', '#...#', '.###.'],
    '6': ['.###.', '#....', '#....', '####.', '#...#', '#...#', '.###.'],
    '7': ['#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...'],
    '8': ['.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.'],
    '9': ['.###.', '#...#', '#...#', '.####', '....#', '....#', '.###.'],
    '%': ['##...', '##..#', '...#.', '..#..', '.#...', '#..##', '...##'],
    '?': ['.###.', '#...#', '....#', '...#.', '..#..', '.....', '..#..'],
    '!': ['..#..', '..#..', '..#..', '..#..', '..#..', '.....', '..#..'],
    'a': ['.....', '.....', '.###.', '....#', '.####', '#...#', '.####'],
    'b': ['#....', '#....', '####.', '#...#', '#...#', '#...#', '####.'],
    'c': ['.....', '.....', '.####', '#....', '#....', '#....', '.####'],
    'i': ['..#..', '.....', '.##..', '..#..', '..#..', '..#..', '.###.'],
    'x': ['.....', '.....', '#...#', '.#.#.', '..#..', '.#.#.', '#...#'],
    'z': ['.....', '.....', '#####', '...#.', '..#..', '.#...', '#####'],
    'w': ['.....', '.....', '#...#', '#...#', '#.#.#', '#.#.#', '.#.#.'],
    '+': ['.....', '..#..', '..#..', '#####', '..#..', '..#..', '.....'],
    '-': ['.....', '.....', '.....', '#####', '.....', '.....', '.....'],
    '.': ['.....', '.....', '.....', '.....', '.....', '.##..', '.##..'],
    '/': ['....#', '....#', '...#.', '..#..', '.#...', '#....', '#....'],
    '"': ['.#.#.', '.#.#.', '.#.#.', '.....', '.....', '.....', '.....'],
    "'": ['..#..', '..#..', '..#..', '.....', '.....', '.....', '.....'],
    '{': ['...##', '..#..', '..#..', '##...', '..#..', '..#..', '...##'],
    '}': ['##...', '..#..', '..#..', '...##', '..#..', '..#..', '##...'],
}


class Canvas:
    def __init__(self):
        self.px = [[0] * 24 for _ in range(24)]

    def set(self, x, y, c):
        if 0 <= x < 24 and 0 <= y < 24:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def box(self, x0, y0, x1, y1, fill, edge):
        self.rect(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, edge)

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c):
        for y in range(24):
            for x in range(24):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r * 0.6:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c):
        for y in range(24):
            for x in range(24):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if r * r - r <= d <= r * r + r:
                    self.set(x, y, c)

    def text(self, x, y, s, c, scale=1, slant=False):
        for ch in s:
            g = FONT.get(ch)
            if g is None:
                x += 4 * scale
                continue
            for row in range(7):
                for col in range(5):
                    if g[row][col] == "#":
                        dx = (6 - row) * scale // 4 if slant else 0
                        self.rect(x + col * scale + dx, y + row * scale, x + col * scale + dx + scale - 1,
                                  y + row * scale + scale - 1, c)
            x += 6 * scale
        return x

    def bold_letter(self, x, y, ch, c, slant=False):
        # A 10 x 14 letter, the small one doubled with a thickened stem.
        self.text(x, y, ch, c, 2, slant)

    def clear(self, x0, y0, x1, y1):
        self.rect(x0, y0, x1, y1, 0)


# ---------------------------------------------------------------- parts

def page(c, x0=4, y0=2, x1=17, y1=21, lines=True, fill=W):
    c.rect(x0, y0, x1, y1, fill)
    c.frame(x0, y0, x1, y1, DG)
    for i in range(4):  # the folded corner
        c.hline(x1 - 3 + i, x1, y0 + i, 0 if i < 3 else DG)
    c.line(x1 - 4, y0, x1, y0 + 4, DG)
    c.vline(x1 - 4, y0, y0 + 4, DG)
    c.hline(x1 - 4, x1, y0 + 4, DG)
    for i in range(1, 4):
        c.hline(x1 - 3, x1 - 4 + i, y0 + i, LG)
    if lines:
        for y in range(y0 + 6, y1 - 1, 3):
            c.hline(x0 + 2, x1 - 2 - (4 if y == y0 + 6 else 0), y, G)


def folder(c, open_=True):
    c.box(2, 6, 10, 9, Y, BR)
    c.box(2, 8, 21, 19, LY, BR)
    if open_:
        for y in range(11, 20):
            c.hline(4 + (19 - y) // 3, 22 - (19 - y) // 3, y, Y)
        c.line(4, 19, 7, 11, BR)
        c.hline(7, 22, 11, BR)
        c.line(22, 11, 19, 19, BR)
        c.hline(4, 19, 19, BR)


def disk(c, x0=3, y0=3, s=18, color=B):
    c.box(x0, y0, x0 + s - 1, y0 + s - 1, color, K)
    c.box(x0 + 3, y0, x0 + s - 4, y0 + s * 2 // 5, LG, K)
    c.rect(x0 + s - 7, y0 + 1, x0 + s - 5, y0 + s * 2 // 5 - 1, DG)
    c.box(x0 + 2, y0 + s * 3 // 5, x0 + s - 3, y0 + s - 1, W, K)


def printer(c):
    c.box(6, 2, 17, 9, W, DG)
    c.box(2, 8, 21, 17, LG, DG)
    c.rect(3, 9, 20, 10, G)
    c.set(18, 12, GR)
    c.box(6, 14, 17, 21, W, DG)
    c.hline(8, 15, 17, G)
    c.hline(8, 13, 19, G)


def envelope(c, x0=2, y0=5, x1=21, y1=18):
    c.box(x0, y0, x1, y1, PAPER, DG)
    c.line(x0, y0, (x0 + x1) // 2, (y0 + y1) // 2 + 1, DG)
    c.line(x1, y0, (x0 + x1 + 1) // 2, (y0 + y1) // 2 + 1, DG)


def magnifier(c, cx=9, cy=9, r=6):
    c.disc(cx, cy, r, PB)
    c.ring(cx, cy, r, K)
    for i in range(6):
        c.rect(cx + r - 1 + i, cy + r - 1 + i, cx + r + i, cy + r + i, BR)


def lines(c, x0, y0, x1, n=5, step=3, color=K, widths=None):
    for i in range(n):
        w = widths[i] if widths else 0
        c.hline(x0, x1 - w, y0 + i * step, color)


def align(c, kind):
    rows = [(2, 21), (5, 18), (2, 21), (5, 18), (2, 21), (5, 18)]
    for i, (a, b) in enumerate(rows):
        y = 3 + i * 3 + 1
        n = b - a
        if kind == "left":
            x0, x1 = 2, 2 + n
        elif kind == "right":
            x0, x1 = 21 - n, 21
        elif kind == "center":
            x0, x1 = a, b
        else:
            x0, x1 = 2, 21
        c.hline(x0, x1, y, K)
        c.hline(x0, x1, y + 1, K)


def table(c, x0=2, y0=3, x1=21, y1=20, cols=3, rows=4, head=LB):
    c.rect(x0, y0, x1, y1, W)
    c.rect(x0, y0, x1, y0 + (y1 - y0) // rows, head)
    for i in range(cols + 1):
        c.vline(x0 + (x1 - x0) * i // cols, y0, y1, DG)
    for i in range(rows + 1):
        c.hline(x0, x1, y0 + (y1 - y0) * i // rows, DG)


def picture(c, x0=2, y0=4, x1=21, y1=19):
    c.box(x0, y0, x1, y1, PB, DG)
    c.disc(x1 - 5, y0 + 4, 2, Y)
    for x in range(x0 + 1, x1):
        top = y1 - 1 - max(0, 7 - abs(x - (x0 + 6)))
        top2 = y1 - 1 - max(0, 5 - abs(x - (x1 - 5)))
        c.vline(x, min(top, top2), y1 - 1, GR if top <= top2 else DGR)


def clipboard(c):
    c.box(3, 3, 18, 21, BR, K)
    c.box(5, 5, 16, 19, W, DG)
    c.box(7, 1, 14, 5, G, K)
    lines(c, 7, 9, 14, 4, 3, G)


def scissors(c):
    c.line(6, 2, 14, 13, DG)
    c.line(7, 2, 15, 13, DG)
    c.line(17, 2, 9, 13, DG)
    c.line(16, 2, 8, 13, DG)
    c.ring(7, 17, 3, R)
    c.ring(16, 17, 3, R)


def two_pages(c):
    page(c, 2, 2, 13, 16)
    page(c, 9, 7, 21, 22)


def arrow_curve(c, back=True, color=B):
    # A half circle ending in a head.
    cx, cy, r = 12, 13, 7
    for y in range(24):
        for x in range(24):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if (r - 1.5) ** 2 <= d <= (r + 1) ** 2 and y <= cy + 2:
                c.set(x if back else 23 - x, y, color)
    hx = cx - r
    for i in range(5):
        c.hline(hx - 4 + i, hx + 4 - i, cy + 2 + i, color) if back else c.hline(23 - (hx + 4 - i), 23 - (hx - 4 + i), cy + 2 + i, color)


def arrow(c, direction, x, y, size=5, color=GR):
    # A filled arrow with its point at (x, y).
    for i in range(size):
        if direction == "up":
            c.hline(x - i, x + i, y + i, color)
        elif direction == "down":
            c.hline(x - i, x + i, y - i, color)
        elif direction == "left":
            c.vline(x + i, y - i, y + i, color)
        else:
            c.vline(x - i, y - i, y + i, color)
    if direction in ("up", "down"):
        sgn = 1 if direction == "up" else -1
        c.rect(x - size // 3, min(y + sgn * size, y + sgn * (size * 2)), x + size // 3, max(y + sgn * size, y + sgn * (size * 2)), color)
    else:
        sgn = 1 if direction == "left" else -1
        c.rect(min(x + sgn * size, x + sgn * size * 2), y - size // 3, max(x + sgn * size, x + sgn * size * 2), y + size // 3, color)


def badge_plus(c):
    c.clear(13, 13, 23, 23)
    c.rect(17, 13, 19, 23, DGR)
    c.rect(13, 17, 23, 19, DGR)
    c.rect(18, 14, 18, 22, GR)
    c.rect(14, 18, 22, 18, GR)


def badge_cross(c):
    c.clear(13, 13, 23, 23)
    for i in range(9):
        c.rect(14 + i, 14 + i, 15 + i, 15 + i, R)
        c.rect(22 - i, 14 + i, 23 - i, 15 + i, R)


def badge_tick(c):
    c.clear(12, 13, 23, 23)
    c.line(13, 18, 16, 21, GR)
    c.line(13, 19, 16, 22, GR)
    c.line(16, 21, 22, 14, GR)
    c.line(16, 22, 22, 15, GR)


def badge_arrow(c, direction):
    c.clear(13, 12, 23, 23)
    if direction == "up":
        arrow(c, "up", 18, 12, 5, B)
    elif direction == "down":
        arrow(c, "down", 18, 23, 5, B)
    elif direction == "left":
        arrow(c, "left", 13, 18, 5, B)
    else:
        arrow(c, "right", 23, 18, 5, B)


def star(c, pts, fill=Y, edge=O):
    # A filled polygon, rows scanned between its edges, then its outline.
    for y in range(24):
        xs = []
        for i in range(len(pts)):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
            if (ay <= y < by) or (by <= y < ay):
                xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
        xs.sort()
        for j in range(0, len(xs) - 1, 2):
            c.hline(round(xs[j]), round(xs[j + 1]), y, fill)
    for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
        c.line(ax, ay, bx, by, edge)


def badge_star(c):
    c.clear(12, 12, 23, 23)
    star(c, [(17, 12), (19, 16), (23, 17), (20, 20), (21, 23), (17, 21), (13, 23), (14, 20), (11, 17), (15, 16)])


def badge_zip(c):
    c.clear(12, 11, 23, 23)
    c.box(13, 12, 22, 22, LY, BR)
    for y in range(13, 22, 2):
        c.set(17, y, K)
        c.set(18, y + 1, K)


def badge_disk(c):
    c.clear(12, 12, 23, 23)
    disk(c, 13, 13, 11)


def badge_envelope(c):
    c.clear(11, 13, 23, 23)
    envelope(c, 12, 14, 23, 22)


def badge_pen(c):
    c.clear(11, 10, 23, 23)
    for i in range(9):
        c.rect(13 + i, 21 - i, 14 + i, 22 - i, O)
    c.line(13, 22, 14, 23, K)
    c.set(12, 23, K)
    c.rect(21, 12, 22, 13, R)


def badge_glass(c):
    c.clear(11, 11, 23, 23)
    c.disc(16, 16, 3, PB)
    c.ring(16, 16, 3, K)
    c.line(19, 19, 22, 22, BR)
    c.line(20, 19, 23, 22, BR)


def badge_gear(c):
    c.clear(12, 12, 23, 23)
    c.disc(18, 18, 4, DG)
    for dx, dy in ((0, -5), (0, 5), (-5, 0), (5, 0), (-4, -4), (4, 4), (-4, 4), (4, -4)):
        c.rect(18 + dx - (dx > 0) * 1, 18 + dy - (dy > 0) * 1, 18 + dx + (dx < 0) * 1, 18 + dy + (dy < 0) * 1, DG)
    c.disc(18, 18, 1, LG)


def badge_refresh(c):
    c.clear(12, 12, 23, 23)
    c.ring(18, 18, 4, GR)
    c.clear(13, 17, 17, 23)
    arrow(c, "down", 15, 21, 3, GR)


def badge_eye(c):
    c.clear(11, 14, 23, 22)
    for x in range(12, 24):
        h = 3 - abs(x - 17.5) // 2
        c.set(x, int(18 - h), K)
        c.set(x, int(18 + h), K)
    c.disc(17, 18, 2, B)


def badge_clock(c):
    c.clear(12, 12, 23, 23)
    c.disc(18, 18, 5, W)
    c.ring(18, 18, 5, K)
    c.vline(18, 15, 18, K)
    c.hline(18, 20, 18, K)


def badge_link(c):
    c.clear(11, 13, 23, 23)
    c.frame(12, 15, 18, 20, B)
    c.frame(16, 17, 22, 22, B)


def badge_question(c):
    c.clear(13, 11, 23, 23)
    c.disc(18, 17, 5, B)
    c.text(16, 14, "?", W, 1)


def badge(c, kind):
    {"plus": badge_plus, "cross": badge_cross, "tick": badge_tick, "star": badge_star, "zip": badge_zip,
     "disk": badge_disk, "mail": badge_envelope, "pen": badge_pen, "glass": badge_glass, "gear": badge_gear,
     "refresh": badge_refresh, "eye": badge_eye, "clock": badge_clock, "link": badge_link,
     "question": badge_question}[kind](c) if not kind.startswith("arrow") else badge_arrow(c, kind[6:])


def letters(c, s, color=K, y=8):
    width = len(s) * 6 - 1
    c.text(12 - width // 2, y, s, color)


def big(c, ch, color=K, slant=False, x=None):
    c.bold_letter(x if x is not None else 7, 3, ch, color, slant)
    if not slant:
        c.bold_letter((x if x is not None else 7) + 1, 3, ch, color)  # heavier stem


def underline(c, kind, color=K, y=20):
    if kind == "single":
        c.rect(3, y, 20, y + 1, color)
    elif kind == "double":
        c.hline(3, 20, y - 1, color)
        c.hline(3, 20, y + 2, color)
    elif kind == "dotted":
        for x in range(3, 21, 2):
            c.set(x, y + 1, color)
    elif kind == "dash":
        for x in range(3, 21, 5):
            c.rect(x, y + 1, x + 2, y + 1, color)
    elif kind == "long dash":
        for x in range(3, 21, 8):
            c.rect(x, y + 1, x + 5, y + 1, color)
    elif kind == "dash dot":
        for x in range(3, 21, 7):
            c.rect(x, y + 1, x + 3, y + 1, color)
            c.set(x + 5, y + 1, color)
    elif kind in ("wave", "double wave", "heavy wave"):
        for x in range(3, 21):
            yy = y + (0 if (x // 2) % 2 else 1)
            c.set(x, yy, color)
            if kind == "double wave":
                c.set(x, yy + 3, color)
            if kind == "heavy wave":
                c.set(x, yy + 1, color)
    elif kind == "words":
        c.rect(3, y + 1, 9, y + 1, color)
        c.rect(13, y + 1, 20, y + 1, color)


def paragraph_mark(c, x=7, y=3, color=K):
    c.disc(x + 3, y + 4, 3, color)
    c.rect(x + 5, y, x + 6, y + 16, color)
    c.rect(x + 9, y, x + 10, y + 16, color)
    c.hline(x + 3, x + 10, y, color)


def bullets(c, numbered=False, outline=False):
    for i in range(3):
        y = 4 + i * 7
        indent = 4 * i if outline else 0
        if numbered:
            c.text(2 + indent, y, str(i + 1), B)
        else:
            c.rect(3 + indent, y + 2, 5 + indent, y + 4, B)
        c.rect(9 + indent, y + 3, 21, y + 3, K)


def indent(c, more):
    for i in range(6):
        y = 3 + i * 3 + 1
        c.hline(10 if 1 <= i <= 4 else 2, 21, y, K)
    arrow(c, "right" if more else "left", 8 if more else 2, 10, 3, B)
    c.rect(2 if more else 6, 9, 5 if more else 8, 11, B)


def spacing(c, which):
    for i in range(4):
        c.hline(9, 21, 6 + i * 4, K)
    if which in ("single", "1.5", "double"):
        c.text(1, 8, {"single": "1", "1.5": "1", "double": "2"}[which], B)
        if which == "1.5":
            c.set(6, 14, B)


def columns(c, n=2):
    w = 18 // n
    for i in range(n):
        x0 = 2 + i * (w + 1)
        for y in range(4, 21, 3):
            c.hline(x0, x0 + w - 2, y, K)


def zoom_page(c, kind):
    if kind == "two":
        page(c, 1, 4, 10, 18)
        page(c, 12, 4, 21, 18)
    else:
        page(c, 5, 3, 16, 20)
    if kind == "width":
        arrow(c, "left", 1, 12, 3, B)
        arrow(c, "right", 22, 12, 3, B)
    if kind == "text":
        c.rect(7, 8, 14, 16, LB)


def window_frame(c, x0, y0, x1, y1):
    c.box(x0, y0, x1, y1, W, DG)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y0 + 3, B)


def gear(c, cx=12, cy=12, r=7):
    for a in range(8):
        import math
        ang = a * math.pi / 4
        x, y = cx + round(math.cos(ang) * (r + 1)), cy + round(math.sin(ang) * (r + 1))
        c.rect(x - 1, y - 1, x + 1, y + 1, DG)
    c.disc(cx, cy, r, G)
    c.ring(cx, cy, r, DG)
    c.disc(cx, cy, r // 3 + 1, W)
    c.ring(cx, cy, r // 3 + 1, DG)


def book(c, color=B):
    c.box(4, 2, 19, 21, color, K)
    c.rect(6, 2, 6, 21, K)
    c.box(9, 5, 17, 9, W, K)


def help_mark(c):
    c.disc(11, 11, 9, B)
    c.ring(11, 11, 9, B)
    c.text(7, 5, "?", W, 2)


def globe(c):
    c.disc(11, 11, 9, LB)
    c.ring(11, 11, 9, B)
    c.vline(11, 2, 20, B)
    c.hline(2, 20, 11, B)
    for y in range(3, 20):
        import math
        dx = int(4.5 * math.sqrt(max(0, 1 - ((y - 11) / 9) ** 2)))
        c.set(11 - dx, y, B)
        c.set(11 + dx, y, B)


def brush(c):
    c.box(11, 2, 21, 8, Y, BR)
    c.rect(14, 9, 17, 12, G)
    c.rect(15, 13, 16, 21, BR)


def highlighter(c):
    c.rect(2, 17, 21, 21, Y)
    for i in range(10):
        c.rect(7 + i, 13 - i, 10 + i, 14 - i, B)
    c.rect(5, 14, 7, 16, K)


def font_color(c):
    big(c, "A", K)
    c.rect(2, 19, 21, 22, R)


def keyboard(c):
    c.box(1, 6, 22, 18, LG, DG)
    for y in (8, 11, 14):
        for x in range(3, 21, 3):
            c.rect(x, y, x + 1, y + 1, DG)
    c.rect(6, 16, 17, 16, DG)


def calculator(c):
    c.box(5, 2, 18, 21, G, K)
    c.box(7, 4, 16, 8, PB, K)
    for y in (11, 14, 17):
        for x in (7, 10, 13):
            c.rect(x, y, x + 1, y + 1, W)


def clock(c):
    c.disc(11, 11, 9, W)
    c.ring(11, 11, 9, K)
    c.vline(11, 5, 11, K)
    c.hline(11, 16, 11, K)


def calendar(c):
    c.box(3, 4, 20, 20, W, DG)
    c.rect(4, 5, 19, 8, R)
    c.vline(7, 2, 6, K)
    c.vline(16, 2, 6, K)
    for y in (11, 14, 17):
        for x in (6, 10, 14):
            c.rect(x, y, x + 1, y + 1, G)


def speaker(c):
    c.rect(3, 9, 7, 15, DG)
    for i in range(6):
        c.vline(8 + i, 9 - i, 15 + i, DG)
    c.ring(12, 12, 6, B)
    c.clear(0, 0, 14, 23)
    c.rect(3, 9, 7, 15, DG)
    for i in range(6):
        c.vline(8 + i, 9 - i, 15 + i, DG)


def star_only(c):
    star(c, [(12, 1), (15, 8), (22, 9), (16, 14), (18, 22), (12, 18), (6, 22), (8, 14), (2, 9), (9, 8)])


def quote_marks(c, s):
    letters(c, s, B, 8)


def break_mark(c, kind):
    page(c, 4, 1, 19, 9, lines=False)
    page(c, 4, 14, 19, 22, lines=False)
    for x in range(2, 22, 3):
        c.hline(x, x + 1, 11, B)


def selection(c, what):
    lines(c, 2, 4, 21, 6, 3, G)
    rows = {"word": [(1, 7, 13)], "line": [(2, 2, 21)], "sentence": [(1, 9, 21), (2, 2, 14)],
            "paragraph": [(1, 2, 21), (2, 2, 21), (3, 2, 15)], "page": [(i, 2, 21) for i in range(6)],
            "all": [(i, 2, 21) for i in range(6)], "section": [(i, 2, 21) for i in range(2, 6)]}[what]
    for r, x0, x1 in rows:
        c.rect(x0, 3 + r * 3, x1, 5 + r * 3, LB)
        c.hline(x0, x1, 4 + r * 3, K)


def window_tiles(c, kind):
    if kind == "cascade":
        window_frame(c, 1, 1, 14, 12)
        window_frame(c, 5, 5, 18, 16)
        window_frame(c, 9, 9, 22, 21)
    elif kind == "horizontal":
        window_frame(c, 1, 1, 22, 10)
        window_frame(c, 1, 12, 22, 21)
    elif kind == "vertical":
        window_frame(c, 1, 1, 10, 21)
        window_frame(c, 12, 1, 22, 21)
    elif kind == "minimize":
        c.box(2, 16, 10, 20, B, K)
        c.box(13, 16, 21, 20, B, K)
    else:
        window_frame(c, 2, 3, 21, 20)


def number_tile(c, n):
    window_frame(c, 2, 3, 21, 20)
    c.text(10, 9, str(n), K)


def case_letters(c, s):
    letters(c, s, K, 8)


def section_break(c, kind):
    page(c, 3, 1, 20, 8, lines=False)
    c.clear(3, 1, 20, 3)
    c.hline(2, 21, 11, R)
    c.hline(2, 21, 12, R)
    page(c, 3, 15, 20, 22, lines=False)
    c.text(1, 4, kind, B) if kind else None


# ---------------------------------------------------------------- the command table

def commands():
    text = open(os.path.join(ROOT, "resources", "commands", "commands.txt"), encoding="utf-8").read().split("\n")
    start = text.index("[commands]")
    found = []
    for line in text[start + 1:]:
        if line.startswith("["):
            break
        if not line or line.startswith("#"):
            continue
        f = line.split("\t")
        if (len(f) > 3 and f[3].strip()) or int(f[0]) in BORROWED:
            found.append((int(f[0]), f[1], f[2]))
    return found


def board_commands():
    # The Control Board's tab toolbars: the commands named in its tab table.
    source = open(os.path.join(ROOT, "docwindow", "panels", "ControlBoardTabs.cpp"), encoding="utf-8").read()
    table = source[source.index("kBoardTabRows["):source.index("};", source.index("kBoardTabRows["))]
    names = set(re.findall(r"\bkCmd(\w+)", table))
    text = open(os.path.join(ROOT, "resources", "commands", "commands.txt"), encoding="utf-8").read().split("\n")
    found = []
    for line in text[text.index("[commands]") + 1:]:
        if line.startswith("["):
            break
        f = line.split("\t")
        if len(f) > 2 and not line.startswith("#") and f[1] in names:
            found.append((int(f[0]), f[2] or f[1]))
    return found


# Commands on no bar whose pictures others borrow.
BORROWED = {150200, 150230, 150233, 4534, 9332, 9334, 9335, 6582, 6583, 9330, 15662, 15663, 9508}


# Commands drawn by a picture of their own: id -> function(canvas).
def specific():
    d = {}

    def add(ids, fn):
        for i in ids if isinstance(ids, (list, tuple)) else [ids]:
            d[i] = fn

    add(100, lambda c: (page(c), badge(c, "star")))
    add(105, lambda c: (page(c, fill=PB), badge(c, "star")))
    add(120, lambda c: folder(c))
    add(122, lambda c: (folder(c), badge(c, "clock")))
    add(123, lambda c: (folder(c), badge(c, "gear")))
    add(125, lambda c: (page(c, fill=PB), page(c, 7, 5, 20, 22)))
    add(140, lambda c: (page(c), badge(c, "cross")))
    add(160, lambda c: (two_pages(c), badge(c, "cross")))
    add(180, lambda c: disk(c))
    add(200, lambda c: (disk(c), badge(c, "pen")))
    add(202, lambda c: (disk(c), badge(c, "zip")))
    add(203, lambda c: (disk(c, color=GR), badge(c, "plus")))
    add(205, lambda c: (disk(c, color=TE), badge(c, "star")))
    add(220, lambda c: (disk(c, 1, 1, 15), disk(c, 7, 7, 16)))
    add(225, lambda c: (disk(c, 1, 1, 15), disk(c, 6, 6, 14), badge(c, "zip")))
    add(230, lambda c: (page(c), globe_badge(c)))
    add(231, lambda c: (book(c, TE), badge(c, "disk")))
    add(233, lambda c: (two_pages(c), badge(c, "refresh")))
    add(235, lambda c: (disk(c, color=BR), badge(c, "clock")))
    add(240, lambda c: (page(c), badge(c, "question")))
    add(260, lambda c: (page(c, lines=False), c.frame(6, 5, 15, 19, B)))
    add(265, lambda c: (page(c, 2, 6, 21, 17, lines=False), arrow(c, "up", 11, 3, 3, B)))
    add(280, printer)
    add(290, lambda c: (page(c), badge(c, "glass")))
    # Pictures without a command: "Add special symbol" (a paragraph mark, plus) and "Search options" (a gear) of
    # the find window and pane.
    add(IMAGE_SPECIAL_SYMBOL, lambda c: (paragraph_mark(c, 3, 3, B), badge(c, "plus")))
    add(IMAGE_SEARCH_OPTIONS, lambda c: (magnifier(c), badge(c, "gear")))
    add(300, lambda c: envelope(c))
    add(305, lambda c: (envelope(c, 1, 3, 18, 15), badge(c, "zip")))
    add(320, lambda c: (envelope(c, 1, 1, 16, 11), envelope(c, 6, 9, 22, 20)))
    add(325, lambda c: (envelope(c, 1, 1, 16, 11), envelope(c, 4, 7, 19, 17), badge(c, "zip")))
    add(360, lambda c: (c.box(3, 2, 14, 21, BR, K), c.rect(5, 4, 12, 19, LY), arrow(c, "right", 22, 12, 4, R)))
    add(600, lambda c: (page(c), c.clear(8, 9, 23, 23), c.text(8, 12, "123", B)))
    add(620, lambda c: (gear(c), badge(c, "star")))
    add(640, lambda c: gear(c))
    add(641, speaker)
    add(642, lambda c: (keyboard(c), badge(c, "gear")))
    add(643, lambda c: (page(c), badge(c, "gear")))
    add(644, lambda c: (c.box(1, 15, 22, 20, LG, DG), c.vline(9, 15, 20, DG), c.vline(15, 15, 20, DG), badge_gear_top(c)))
    add(645, lambda c: (c.box(1, 2, 22, 9, LG, DG), c.rect(3, 4, 6, 7, B), c.rect(8, 4, 11, 7, GR), badge(c, "gear")))
    add(647, lambda c: (gear(c), badge(c, "refresh")))
    add(650, lambda c: (page(c), badge(c, "link")))
    add(660, lambda c: (c.box(3, 6, 20, 18, G, K), c.rect(6, 9, 17, 13, DG), c.rect(8, 2, 15, 6, LG)))
    add(701, lambda c: (window_frame(c, 2, 3, 21, 20), c.text(6, 10, "VV", B)))
    add(702, brush)
    add(703, lambda c: magnifier(c))
    add(704, highlighter)
    add(705, font_color)
    add(800, lambda c: (c.text(2, 3, "ABC", K), check_mark(c)))
    add(816, lambda c: (book(c), badge(c, "plus")))
    add(845, lambda c: (c.text(2, 4, "ABC", K), underline(c, "wave", R, 12), badge(c, "arrowright")))
    add(850, lambda c: (c.text(2, 4, "AB", K), badge(c, "pen")))
    add(860, lambda c: (c.text(2, 4, "AB", K), badge(c, "gear")))
    add(863, lambda c: (book(c, P),))
    add(864, lambda c: (book(c, P), badge(c, "plus")))
    add(870, lambda c: (c.text(1, 8, "AB-", K), c.text(13, 15, "C", K)))
    add(875, lambda c: (c.text(1, 4, "AB-", K), badge(c, "tick")))
    add(880, lambda c: (book(c, GR), badge(c, "glass")))
    add(890, lambda c: (c.text(1, 4, "AAA", K), badge(c, "glass")))
    add([1000, 1001, 1002, 1004, 1006], None)
    add(1200, lambda c: (envelope(c), c.rect(16, 7, 19, 10, R)))
    add(1260, lambda c: (star_only(c),))
    add(1270, lambda c: (star_only(c), badge(c, "gear")))
    add(3000, lambda c: paragraph_mark(c))
    add(3001, lambda c: (c.vline(18, 3, 12, B), c.hline(6, 18, 12, B), arrow(c, "left", 3, 12, 4, B)))
    add(3002, lambda c: break_mark(c, ""))
    add(3003, lambda c: (arrow(c, "right", 20, 12, 5, B), c.vline(21, 6, 18, B)))
    add(3022, lambda c: (columns(c, 2), c.clear(13, 10, 23, 23), arrow(c, "right", 22, 6, 3, R)))
    add(3200, lambda c: (lines(c, 2, 6, 21, 4, 4, G), badge(c, "cross")))
    add(3340, two_pages)
    add(3360, clipboard)
    add(3380, lambda c: (clipboard(c), badge(c, "star")))
    add(3400, lambda c: (clipboard(c), badge(c, "question")))
    add(3420, scissors)
    add(3640, lambda c: magnifier(c))
    add(3641, lambda c: (c.text(1, 3, "A", K), arrow(c, "right", 17, 6, 3, B), c.text(2, 14, "B", B), magnifier_small(c)))
    add(3645, lambda c: (magnifier(c, 8, 8, 6), badge(c, "arrowright")))
    add(3646, lambda c: (c.text(1, 3, "A", K), c.text(8, 3, "B", B), badge(c, "arrowright")))
    add(3647, lambda c: (magnifier(c, 8, 8, 6), badge(c, "refresh")))
    add(3648, lambda c: (c.text(1, 3, "AB", K), c.text(1, 12, "AB", B), badge(c, "arrowdown")))
    add(3840, lambda c: arrow_curve(c, True))
    add(3860, lambda c: arrow_curve(c, False))
    add(3880, lambda c: (arrow_curve(c, True), c.rect(20, 3, 21, 20, B)))
    add(3900, lambda c: (arrow_curve(c, False), c.rect(2, 3, 3, 20, B)))
    add(3920, lambda c: (lines(c, 2, 5, 21, 2, 3, K), lines(c, 2, 15, 21, 2, 3, K), arrow(c, "down", 12, 13, 3, B)))
    add(3925, lambda c: (lines(c, 2, 3, 21, 2, 3, K), lines(c, 2, 17, 21, 2, 3, K), arrow(c, "up", 12, 9, 3, B)))
    add(3930, lambda c: (c.text(1, 2, "A", K), c.text(1, 14, "Z", K), arrow(c, "down", 16, 21, 4, B)))
    add(3931, lambda c: (c.text(1, 2, "Z", K), c.text(1, 14, "A", K), arrow(c, "down", 16, 21, 4, B)))
    add(3935, lambda c: (paragraph_mark(c, 1, 3), arrow(c, "up", 17, 3, 5, B)))
    add(3936, lambda c: (paragraph_mark(c, 1, 3), arrow(c, "down", 17, 20, 5, B)))
    add(3980, lambda c: case_letters(c, "AB"))
    add(4000, lambda c: case_letters(c, "ab"))
    add(4020, lambda c: (c.text(3, 8, "aB", K),))
    add(4025, lambda c: (c.text(3, 8, "Ab.", K),))
    add(4030, lambda c: (c.text(3, 8, "AA", K), c.rect(3, 17, 20, 17, B)))
    add(4040, lambda c: (c.text(2, 8, "Aa", K), badge(c, "arrowdown")))
    add(4120, calculator)
    add(4500, lambda c: (page(c), badge(c, "arrowright")))
    add(4510, lambda c: (flag(c), badge(c, "arrowup")))
    add(4511, lambda c: (flag(c), badge(c, "arrowdown")))
    add(4531, lambda c: (flag(c), badge(c, "plus")))
    add(4538, lambda c: (flag(c), badge(c, "eye")))
    add(4540, lambda c: (globe(c), badge(c, "link")))
    add(4546, lambda c: arrow(c, "left", 3, 12, 8, B))
    add(4547, lambda c: arrow(c, "right", 20, 12, 8, B))
    add(5000, lambda c: (c.box(2, 6, 21, 17, LG, DG), c.text(6, 8, "F", K), badge(c, "refresh")))
    add(5051, lambda c: (page(c), c.clear(4, 16, 17, 21), c.hline(5, 11, 16, K), c.hline(5, 16, 19, B)))
    add(5052, lambda c: (page(c), c.clear(4, 14, 17, 21), c.rect(5, 18, 16, 19, P)))
    add(6000, lambda c: (paragraph_mark(c, 3, 3, G), c.text(14, 14, ".", B)))
    add(6060, lambda c: ruler_h(c))
    add(6065, lambda c: ruler_v(c))
    add(6140, lambda c: (window_frame(c, 1, 2, 22, 21), c.rect(2, 18, 21, 20, LG)))
    add(6172, lambda c: zoom_page(c, "whole"))
    add(6173, lambda c: zoom_page(c, "two"))
    add(6170, lambda c: zoom_page(c, "width"))
    add(6171, lambda c: zoom_page(c, "text"))
    add(6174, lambda c: (c.text(1, 8, "100", K),))
    add(6195, lambda c: (magnifier(c, 9, 9, 7), c.rect(5, 8, 13, 9, K)))
    add(6196, lambda c: (magnifier(c, 9, 9, 7), c.rect(5, 8, 13, 9, K), c.rect(8, 5, 9, 12, K)))
    add(6200, lambda c: (magnifier(c, 9, 9, 7), badge(c, "gear")))
    add(7000, lambda c: (c.box(1, 1, 22, 22, W, DG), arrow(c, "up", 4, 3, 3, B), arrow(c, "down", 19, 20, 3, B)))
    add(7200, lambda c: (page(c, 4, 1, 19, 22, lines=False), c.rect(6, 3, 17, 5, B), c.rect(6, 18, 17, 20, B)))
    add(8100, lambda c: lines(c, 2, 4, 21, 6, 3, K, [0, 3, 0, 6, 0, 9]))
    add(8101, lambda c: (page(c, 4, 1, 19, 22),))
    add(8120, lambda c: (lines(c, 2, 4, 21, 6, 3, G), c.rect(2, 9, 21, 14, Y), c.hline(2, 21, 10, K), c.hline(2, 21, 13, K)))
    add(8125, lambda c: (window_frame(c, 2, 2, 21, 21), c.hline(3, 20, 12, DG), c.hline(3, 20, 13, DG)))
    add(9000, lambda c: (paragraph_mark(c), badge(c, "gear")))
    add(9080, lambda c: align(c, "left"))
    add(9081, lambda c: align(c, "center"))
    add(9082, lambda c: align(c, "right"))
    add(9083, lambda c: align(c, "justify"))
    add(9100, lambda c: indent(c, True))
    add(9120, lambda c: indent(c, False))
    add(9180, lambda c: spacing(c, "single"))
    add(9200, lambda c: spacing(c, "1.5"))
    add(9220, lambda c: spacing(c, "double"))
    add(9280, lambda c: (ruler_h(c), c.rect(6, 14, 6, 20, K), c.hline(6, 10, 20, K), c.rect(15, 14, 15, 20, K), c.hline(11, 15, 20, K)))
    add(9285, lambda c: (c.box(2, 2, 21, 21, LB, B), lines(c, 5, 6, 18, 4, 4, K)))
    add(9315, lambda c: bullets(c))
    add(9320, lambda c: bullets(c))
    add(9321, lambda c: bullets(c, True))
    add(9322, lambda c: bullets(c, True, True))
    add(12000, lambda c: (big(c, "A"), badge(c, "gear")))
    add(12120, lambda c: big(c, "B"))
    add(12140, lambda c: big(c, "I", slant=True, x=8))
    add(12160, lambda c: (big(c, "U"), c.clear(0, 17, 23, 23), underline(c, "single")))
    for cid, kind in ((12161, "words"), (12162, "double"), (12163, "dotted"), (12164, "dash"), (12165, "dash dot"),
                      (12166, "wave"), (12167, "long dash"), (12168, "double wave"), (12169, "heavy wave")):
        add(cid, lambda c, kind=kind: (c.text(4, 4, "AB", K), underline(c, kind, B, 15)))
    add(12150, lambda c: (c.text(4, 4, "AB", K), underline(c, "single", R, 15)))
    add(12170, lambda c: (c.text(4, 8, "AB", K), c.rect(2, 11, 21, 11, R)))
    add(12171, lambda c: (c.text(4, 8, "AB", K), c.rect(2, 10, 21, 10, R), c.rect(2, 13, 21, 13, R)))
    add(12180, lambda c: (c.text(2, 9, "x", K), c.text(9, 3, "2", B)))
    add(12200, lambda c: (c.text(2, 5, "x", K), c.text(9, 14, "2", B)))
    add(12210, lambda c: (c.text(1, 6, "A", K, 2), c.text(13, 11, "B", K)))
    add(12215, lambda c: c.text(1, 8, "ABC", K))
    add(12220, lambda c: (c.text(1, 6, "A", K, 2), arrow(c, "down", 18, 16, 4, B)))
    add(12240, lambda c: (c.text(1, 6, "A", K, 2), arrow(c, "up", 18, 6, 4, B)))
    add(12260, lambda c: (c.text(1, 6, "A", K, 2), arrow(c, "down", 18, 16, 4, GR)))
    add(12280, lambda c: (c.text(1, 6, "A", K, 2), arrow(c, "up", 18, 6, 4, GR)))
    add(12285, lambda c: (c.text(4, 5, "A", G, 2), c.text(3, 4, "A", K, 2)))
    add(12300, lambda c: (c.text(1, 10, "A", K), c.text(8, 4, "A", K, 2)))
    add(12310, lambda c: (two_pages(c), badge(c, "arrowdown")))
    add(12320, lambda c: (big(c, "A"), badge(c, "cross")))
    add(12340, lambda c: (c.text(5, 8, "AB", K), arrow(c, "right", 4, 11, 3, B), arrow(c, "left", 19, 11, 3, B)))
    add(12360, lambda c: (c.text(4, 8, "A B", K), arrow(c, "left", 0, 11, 3, B), arrow(c, "right", 23, 11, 3, B)))
    add(12380, lambda c: (c.text(2, 10, "A", K), c.text(9, 4, "B", B), arrow(c, "up", 19, 8, 3, GR)))
    add(12400, lambda c: (c.text(2, 4, "A", K), c.text(9, 10, "B", B), arrow(c, "down", 19, 18, 3, GR)))
    add(12440, lambda c: globe(c))
    add(12445, lambda c: (globe(c), badge(c, "tick")))
    add(15600, lambda c: columns(c, 2))
    add(15900, lambda c: (table(c), badge(c, "plus")))
    add(16000, lambda c: (table(c), badge(c, "gear")))
    add(16100, lambda c: table(c, head=W))
    add(16110, lambda c: (table(c), c.rect(3, 9, 20, 11, PB)))
    add(16111, lambda c: (table(c, cols=2), c.vline(16, 8, 20, R)))
    add(16112, lambda c: (table(c, 2, 2, 21, 9, 3, 2), table(c, 2, 14, 21, 21, 3, 2)))
    add(16180, lambda c: (table(c), c.rect(9, 9, 14, 13, G)))
    add(90000, lambda c: window_tiles(c, "cascade"))
    add(90020, lambda c: window_tiles(c, "horizontal"))
    add(90040, lambda c: window_tiles(c, "vertical"))
    add(90060, lambda c: window_tiles(c, "minimize"))
    add(90080, lambda c: (window_tiles(c, "minimize"), arrow(c, "up", 12, 2, 4, B)))
    add(90100, lambda c: (window_frame(c, 2, 3, 21, 20), badge(c, "tick")))
    for n in range(1, 10):
        add(90104 + n, lambda c, n=n: number_tile(c, n))
    add(90400, lambda c: (page(c, 1, 3, 11, 20), page(c, 12, 3, 22, 20)))
    add(100000, help_mark)
    add(100070, lambda c: (keyboard(c), badge(c, "question")))
    add(101120, lambda c: (globe(c), badge(c, "star")))
    add(101121, lambda c: (page(c, fill=PAPER), c.rect(6, 5, 13, 9, R)))
    add(101122, lambda c: (c.box(3, 3, 20, 20, B, B), c.text(9, 7, "F", W)))
    add(101123, lambda c: (c.box(3, 3, 20, 20, LB, LB), c.text(9, 7, "T", W)))
    add(101124, lambda c: (c.box(2, 5, 21, 18, R, R), triangle_play(c)))
    add(101125, lambda c: (bulb(c),))
    add(101210, lambda c: (globe(c), badge(c, "arrowdown")))
    add(101220, lambda c: (c.disc(11, 11, 9, B), c.text(9, 6, "I", W)))
    for n in range(9):
        add(16120 + n, lambda c, n=n: cell_alignment(c, n // 3, n % 3))
    add(150200, lambda c: picture(c))
    add(150230, lambda c: (c.text(1, 3, "H", B), lines(c, 8, 5, 21, 1), c.text(5, 12, "H", B), lines(c, 12, 14, 21, 1), lines(c, 5, 20, 21, 1, 3, G)))
    add(150233, lambda c: section_break(c, ""))
    add(150231, flag)
    add(150236, lambda c: (big(c, "A"), badge(c, "glass")))
    add(150237, lambda c: selection(c, "paragraph"))
    add(150239, lambda c: (c.box(2, 2, 21, 21, W, DG), c.rect(4, 4, 9, 9, R), c.rect(12, 4, 19, 9, B), c.rect(4, 12, 9, 19, GR), c.rect(12, 12, 19, 19, Y)))
    add(150240, lambda c: book(c, O))
    add(151120, lambda c: arrow(c, "left", 7, 12, 6, DG))
    add(151121, lambda c: arrow(c, "right", 16, 12, 6, DG))
    add(151122, lambda c: arrow(c, "up", 12, 7, 6, DG))
    add(151123, lambda c: arrow(c, "down", 12, 16, 6, DG))
    add(151130, lambda c: [c.hline(8 + i, 15 - i, 10 + i, K) for i in range(4)])
    # Small buttons drawn at half size: strokes two pixels wide so that they stay whole.
    add(IMAGE_SMALL_CLOSE, small_cross)
    add(IMAGE_BOARD_CLOSE, small_cross)
    add(IMAGE_BOARD_SETTINGS, lambda c: ([c.rect(4, y, 19, y + 2, K) for y in (4, 10, 16)]))
    add(IMAGE_BOARD_HELP, small_question)
    add(IMAGE_DERODI_ZORI, lambda c: (clipboard(c), c.rect(7, 8, 14, 18, P)))
    # Collecting: an arrow points into the bank.
    add(IMAGE_DERODI_ZORI_COLLECTING, lambda c: (clipboard(c), c.rect(7, 8, 14, 18, P), badge_arrow(c, "left")))
    # The borders dialog's presets, drawn at 15 pixels: two rows, their lines two pixels wide.
    add(IMAGE_TWO_ROWS_NO_BORDERS, lambda c: two_rows(c, False, False))
    add(IMAGE_TWO_ROWS_INSIDE_BORDER, lambda c: two_rows(c, False, True))
    add(IMAGE_TWO_ROWS_OUTSIDE_BORDERS, lambda c: two_rows(c, True, False))
    add(IMAGE_TWO_ROWS_ALL_BORDERS, lambda c: two_rows(c, True, True))
    return d


def two_rows(c, outside, inside):
    # Two stacked cells with a line of text each; a side without a border shows as a dotted guide.
    c.rect(3, 3, 20, 20, W)
    for y in (7, 16):
        c.hline(7, 16, y, G)
    def across(y, drawn):
        if drawn:
            c.rect(3, y, 20, y + 1, K)
        else:
            for x in range(3, 21, 2):
                c.set(x, y, DG)
    def down(x, drawn):
        if drawn:
            c.rect(x, 3, x + 1, 20, K)
        else:
            for y in range(3, 21, 2):
                c.set(x, y, DG)
    down(3, outside)
    down(19, outside)
    across(3, outside)
    across(19, outside)
    across(11, inside)


def small_cross(c):
    for i in range(15):
        c.rect(4 + i, 4 + i, 5 + i, 5 + i, K)
        c.rect(18 - i, 4 + i, 19 - i, 5 + i, K)


def small_question(c):
    # A question mark of two-pixel strokes: the hook, the stem and the dot.
    c.rect(7, 3, 16, 4, K)
    c.rect(5, 5, 6, 8, K)
    c.rect(17, 5, 18, 10, K)
    c.rect(13, 11, 16, 12, K)
    c.rect(11, 13, 12, 15, K)
    c.rect(11, 18, 12, 20, K)


def cell_alignment(c, row, column):
    # Three short lines in the cell's top, middle or bottom, flush left, centred or flush right.
    c.box(2, 2, 21, 21, W, DG)
    top = (4, 9, 14)[row]
    for i, width in enumerate((12, 8, 12)):
        x0 = (4, 12 - width // 2, 19 - width)[column]
        c.hline(x0, x0 + width, top + i * 2 + 1, B)


def globe_badge(c):
    c.clear(11, 11, 23, 23)
    c.disc(17, 17, 5, LB)
    c.ring(17, 17, 5, B)
    c.vline(17, 12, 22, B)
    c.hline(12, 22, 17, B)


def badge_gear_top(c):
    c.clear(12, 0, 23, 11)
    c.disc(18, 6, 4, DG)
    c.disc(18, 6, 1, LG)
    for dx, dy in ((0, -5), (0, 5), (-5, 0), (5, 0)):
        c.rect(18 + dx - 1, 6 + dy - 1, 18 + dx + 1, 6 + dy + 1, DG)


def check_mark(c):
    c.line(5, 16, 9, 20, GR)
    c.line(5, 17, 9, 21, GR)
    c.line(9, 20, 19, 11, GR)
    c.line(9, 21, 19, 12, GR)


def magnifier_small(c):
    badge_glass(c)


def flag(c):
    c.vline(5, 2, 21, BR)
    c.vline(6, 2, 21, BR)
    for y in range(3, 12):
        c.hline(7, 17 - abs(y - 7) // 2, y, R)


def ruler_h(c):
    c.box(1, 4, 22, 11, PAPER, DG)
    for x in range(3, 22, 2):
        c.vline(x, 5, 6 if x % 4 else 8, K)


def ruler_v(c):
    c.box(8, 1, 15, 22, PAPER, DG)
    for y in range(3, 22, 2):
        c.hline(9, 10 if y % 4 else 12, y, K)


def triangle_play(c):
    for i in range(5):
        c.vline(9 + i, 8 + i, 15 - i, W)


def bulb(c):
    c.disc(11, 9, 7, Y)
    c.ring(11, 9, 7, O)
    c.box(8, 15, 14, 20, LG, DG)
    c.hline(8, 14, 17, DG)


# Everything else: the thing the command's name is about, and what it does to it.
SUBJECTS = [
    (r"footnote|endnote|note", lambda c: (page(c), c.clear(4, 15, 17, 21), c.hline(5, 11, 15, K), c.hline(5, 16, 18, P), c.hline(5, 14, 20, P))),
    (r"table of contents", lambda c: (page(c, lines=False), [c.hline(7, 14, y, K) or c.set(15, y, G) for y in range(7, 20, 3)])),
    (r"index", lambda c: (book(c, DR), c.text(9, 12, "A", W))),
    (r"hyperlink", lambda c: globe(c)),
    (r"bookmark", flag),
    (r"picture", lambda c: picture(c)),
    (r"horizontal line", lambda c: (c.rect(2, 10, 21, 13, G), c.hline(2, 21, 10, DG))),
    (r"drop cap", lambda c: (c.text(2, 3, "A", B, 2), lines(c, 14, 4, 21, 2, 4, K), lines(c, 2, 19, 21, 2, 3, K))),
    (r"section", lambda c: section_break(c, "")),
    (r"header|footer", lambda c: (page(c, 4, 1, 19, 22, lines=False), c.rect(6, 3, 17, 5, B), c.rect(6, 18, 17, 20, B))),
    (r"table|row|column|cell|item", lambda c: table(c)),
    (r"bullet", lambda c: bullets(c)),
    (r"number|list", lambda c: bullets(c, True)),
    (r"style", lambda c: (c.text(1, 4, "A", K, 2), c.text(13, 12, "a", B))),
    (r"spacing", lambda c: (lines(c, 8, 4, 21, 2, 3, K), lines(c, 8, 16, 21, 2, 3, K), arrow(c, "up", 3, 9, 3, B), arrow(c, "down", 3, 15, 3, B))),
    (r"outdent|indent", lambda c: indent(c, True)),
    (r"keep|widow|page break before|don.t add space", lambda c: (paragraph_mark(c, 2, 3), c.box(15, 3, 21, 9, W, DG))),
    (r"paragraph", lambda c: paragraph_mark(c)),
    (r"font format|format", lambda c: big(c, "A")),
    (r"derodi zori", lambda c: (clipboard(c), c.rect(7, 8, 14, 18, P))),
    (r"clip library", lambda c: (book(c, O), )),
    (r"document project", lambda c: (folder(c, False), page(c, 8, 6, 19, 21))),
    (r"template", lambda c: page(c, fill=PB)),
    (r"favorite", lambda c: star_only(c)),
    (r"zip", lambda c: badge_zip_big(c)),
    (r"email", lambda c: envelope(c)),
    (r"backup", lambda c: (folder(c), )),
    (r"document|documents|file", lambda c: page(c)),
    (r"selection|select", lambda c: selection(c, "all")),
    (r"hyphen", lambda c: c.text(3, 8, "a-b", K)),
    (r"quote", lambda c: letters(c, "\"\"", B)),
    (r"dash", lambda c: c.rect(3, 11, 20, 12, K)),
    (r"space", lambda c: (c.vline(3, 8, 16, K), c.vline(20, 8, 16, K), c.hline(3, 20, 16, K))),
    (r"ellipsis", lambda c: [c.rect(x, 15, x + 2, 17, K) for x in (3, 10, 17)]),
    (r"word|line|sentence|page|all", lambda c: selection(c, "line")),
    (r"date", calendar),
    (r"time", clock),
    (r"addresses", lambda c: envelope(c)),
    (r"field", lambda c: (c.box(2, 6, 21, 17, LG, DG), c.text(9, 8, "F", K))),
    (r"symbol", lambda c: paragraph_mark(c, 5, 3, B)),
    (r"zoom", lambda c: magnifier(c)),
    (r"window|pane|side by side|split|scrolling", lambda c: window_tiles(c, "horizontal")),
    (r"toolbar", lambda c: (c.box(1, 7, 22, 16, LG, DG), c.rect(3, 9, 6, 13, B), c.rect(9, 9, 12, 13, GR), c.rect(15, 9, 18, 13, R))),
    (r"scrollbar", lambda c: (c.box(8, 1, 15, 22, LG, DG), c.box(9, 6, 14, 12, G, DG))),
    (r"ruler", ruler_h),
    (r"bar|board", lambda c: (window_frame(c, 1, 2, 22, 21), c.rect(2, 6, 8, 20, LB))),
    (r"white space|margin|border", lambda c: (page(c, lines=False), c.frame(6, 5, 15, 19, G))),
    (r"view|text", lambda c: (page(c),)),
    (r"spotlight", lambda c: (lines(c, 2, 4, 21, 6, 3, G), c.rect(2, 9, 21, 14, Y))),
    (r"pane", lambda c: window_tiles(c, "horizontal")),
    (r"language", globe),
    (r"previous|next|back|forward|go to|show", lambda c: page(c)),
    (r"hyphenation", lambda c: c.text(3, 8, "a-b", K)),
    (r"sort", lambda c: (c.text(1, 2, "A", K), c.text(1, 14, "Z", K))),
    (r"copy|paste", lambda c: clipboard(c)),
    (r"delete|remove", lambda c: lines(c, 2, 6, 21, 4, 4, G)),
    (r"mark", lambda c: paragraph_mark(c)),
    (r"settings|options|personalization", gear),
    (r".", lambda c: page(c)),
]

ACTIONS = [
    (r"\b(delete|remove|close|deactivate|empty)\b", "cross"),
    (r"\b(insert|new|add|create|append|start)\b", "plus"),
    (r"\b(update|refresh|resume|convert|swap|change|reset)\b", "refresh"),
    (r"\b(select|find|show)\b", "glass"),
    (r"\b(copy|duplicate|send.*clipboard)\b", "arrowright"),
    (r"\b(modify|edit|format|properties|options|settings|layout)\b", "gear"),
    (r"\b(previous|promote|increase|up|bring)\b", "arrowup"),
    (r"\b(next|demote|decrease|down|send)\b", "arrowdown"),
    (r"\b(go to|switch|open|forward)\b", "arrowright"),
    (r"\b(back)\b", "arrowleft"),
    (r"\b(save)\b", "disk"),
    (r"\b(email)\b", "mail"),
    (r"\b(choose|distribute|repeat|gridlines|alignment|shading|synchronized|same)\b", "tick"),
]


def badge_zip_big(c):
    c.box(4, 2, 19, 21, LY, BR)
    for y in range(3, 20, 2):
        c.set(11, y, K)
        c.set(12, y + 1, K)


def compose(name):
    low = name.lower()
    c = Canvas()
    for pattern, fn in SUBJECTS:
        if re.search(pattern, low):
            fn(c)
            break
    for pattern, kind in ACTIONS:
        if re.search(pattern, low):
            badge(c, kind)
            break
    return c


def write_png(path, canvas):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(row) for row in canvas.px)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 24, 24, 8, 3, 0, 0, 0))
    data += chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
    data += chunk(b"tRNS", b"\0")
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# Picture ids above the commands' range, drawn by buttons that run no command.
IMAGE_SPECIAL_SYMBOL = 1000000019
IMAGE_SEARCH_OPTIONS = 1000000026
# The small Close mark of a document bar button, and the Control Board's settings, help and close buttons.
IMAGE_SMALL_CLOSE = 1000000000
IMAGE_BOARD_SETTINGS = 1000000025
IMAGE_BOARD_CLOSE = 1000000027
IMAGE_BOARD_HELP = 1000000034
# The Derodi Zori document's button on the document bar, while the bank does not collect and while it does.
IMAGE_DERODI_ZORI = 1000000022
IMAGE_DERODI_ZORI_COLLECTING = 1000000023
# The borders dialog's presets: their effect on two rows of one cell.
IMAGE_TWO_ROWS_NO_BORDERS = 1000000002
IMAGE_TWO_ROWS_INSIDE_BORDER = 1000000004
IMAGE_TWO_ROWS_OUTSIDE_BORDERS = 1000000009
IMAGE_TWO_ROWS_ALL_BORDERS = 1000000011

# Commands whose bar entry is a list box or a separator: they have no picture.
NO_PICTURE = {206100, 209050, 212100, 212200, 209150}


def main():
    os.makedirs(OUT, exist_ok=True)
    own = specific()
    written = 0
    ids = [(cid, name or symbol) for cid, symbol, name in commands() if cid not in NO_PICTURE]
    ids += [(cid, name) for cid, name in board_commands() if cid not in dict(ids)]
    ids += [(cid, "") for cid in list(range(16120, 16129)) + [150231, 150236, 150237, 150239, 150240] +
            [151120, 151121, 151122, 151123, 151130, IMAGE_SPECIAL_SYMBOL, IMAGE_SEARCH_OPTIONS,
             IMAGE_SMALL_CLOSE, IMAGE_BOARD_SETTINGS, IMAGE_BOARD_CLOSE, IMAGE_BOARD_HELP, IMAGE_DERODI_ZORI,
             IMAGE_DERODI_ZORI_COLLECTING, IMAGE_TWO_ROWS_NO_BORDERS, IMAGE_TWO_ROWS_INSIDE_BORDER,
             IMAGE_TWO_ROWS_OUTSIDE_BORDERS, IMAGE_TWO_ROWS_ALL_BORDERS]
            if cid not in dict(ids)]
    for cid, name in ids:
        fn = own.get(cid)
        if fn is not None:
            c = Canvas()
            fn(c)
        elif cid in (1000, 1001, 1002, 1004, 1006):
            c = Canvas()
            page(c, lines=False)
            label = {1000: "RTF", 1001: "DOC", 1002: "DOCX", 1004: "", 1006: "TXT"}[cid]
            if cid == 1004:
                c.box(8, 11, 15, 18, Y, BR)
                c.ring(11, 10, 3, DG)
                c.rect(8, 11, 15, 18, Y)
                c.frame(8, 11, 15, 18, BR)
            else:
                c.clear(0, 10, 23, 18)
                c.rect(0, 10, 23, 18, B)
                c.text(12 - (len(label) * 6 - 1) // 2, 11, label[:4] if len(label) < 4 else "DOCX", W) if len(label) < 4 else small_label(c, label)
        else:
            c = compose(name)
        write_png(os.path.join(OUT, "%d.png" % cid), c)
        written += 1
    print("wrote %d pictures to %s" % (written, OUT))


def small_label(c, label):
    # Four letters do not fit at 6 pixels each: 5 letters wide with no gap.
    x = 1
    for ch in label:
        c.text(x, 11, ch, W)
        x += 6 if x < 12 else 5


if __name__ == "__main__":
    sys.exit(main())
