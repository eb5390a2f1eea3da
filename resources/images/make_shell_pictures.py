#!/usr/bin/env python3
"""Draws the shell's pictures and writes them beside this script:
Chk4Updates.jpg (the update dialog's logo, 110 x 240: two arrows turning round a page on a blue ground, written as
a baseline JPEG by libjpeg-turbo's cjpeg), PC.png (a monitor on its stand, 64 x 64), FlashDrive.png (a flash drive,
64 x 64) and DownArrow.png (32 x 40), which the portable installation's dialog stacks on white: the source above,
the arrow, the target below.
Run it again after changing a picture; the files are kept in the repository."""
import math
import os
import subprocess

from make_images import png

HERE = os.path.dirname(os.path.abspath(__file__))
WHITE = (255, 255, 255)


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h - 1, y1) + 1):
            for x in range(max(0, x0), min(self.w - 1, x1) + 1):
                self.px[y][x] = c

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0, c)
        self.rect(x0, y1, x1, y1, c)
        self.rect(x0, y0, x0, y1, c)
        self.rect(x1, y0, x1, y1, c)

    def polygon(self, pts, c):
        for y in range(self.h):
            cross = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= y + 0.5 < y1) or (y1 <= y + 0.5 < y0):
                    cross.append(x0 + (y + 0.5 - y0) * (x1 - x0) / (y1 - y0))
            cross.sort()
            for a, b in zip(cross[::2], cross[1::2]):
                for x in range(max(0, math.ceil(a - 0.5)), min(self.w, math.floor(b - 0.5) + 1)):
                    self.px[y][x] = c

    def arc(self, cx, cy, r0, r1, a0, a1, c):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r0 <= d <= r1:
                    a = math.degrees(math.atan2(y + 0.5 - cy, x + 0.5 - cx)) % 360
                    if (a0 <= a <= a1) if a0 <= a1 else (a >= a0 or a <= a1):
                        self.px[y][x] = c


def write_png(path, canvas):
    png(path, canvas.w, canvas.h, [[v for p in row for v in p] for row in canvas.px], 2, 8)


def write_jpeg(path, canvas, quality=90):
    # libjpeg-turbo's own encoder (apt-get install libjpeg-turbo-progs) from a PPM of the canvas.
    ppm = b"P6 %d %d 255\n" % (canvas.w, canvas.h) + bytes(v for row in canvas.px for p in row for v in p)
    subprocess.run(["cjpeg", "-quality", str(quality), "-baseline", "-sample", "1x1", "-outfile", path],
                   input=ppm, check=True)


def update_logo():
    w, h = 110, 240
    g = Canvas(w, h, WHITE)
    for y in range(h):
        t = y / (h - 1)
        g.rect(0, y, w - 1, y, (int(20 + 40 * t), int(70 + 70 * t), int(150 + 80 * t)))
    cx, cy = 55, 100
    # A page with lines of text.
    g.rect(38, 78, 72, 122, (250, 250, 250))
    g.frame(38, 78, 72, 122, (60, 60, 80))
    for k, y in enumerate(range(86, 118, 6)):
        g.rect(43, y, 67 - (8 if k % 3 == 2 else 0), y + 1, (90, 100, 130))
    # Two arrows turning round it.
    green, head = (120, 220, 110), (120, 220, 110)
    g.arc(cx, cy, 36, 43, 200, 340, green)
    g.arc(cx, cy, 36, 43, 20, 160, green)
    for a0 in (340, 160):
        a = math.radians(a0)
        px, py = cx + 39.5 * math.cos(a), cy + 39.5 * math.sin(a)
        tx, ty = -math.sin(a), math.cos(a)  # the direction of travel
        nx, ny = math.cos(a), math.sin(a)
        g.polygon([(px + nx * 10, py + ny * 10), (px - nx * 10, py - ny * 10), (px + tx * 12, py + ty * 12)], head)
    # A light band at the foot.
    for y in range(180, 236):
        for x in range(8, w - 8):
            r, gg, b = g.px[y][x]
            g.px[y][x] = ((r + 255) // 2, (gg + 255) // 2, (b + 255) // 2) if (y - 180) % 14 < 9 else g.px[y][x]
    return g


def pc():
    g = Canvas(64, 64, WHITE)
    case, dark, screen = (200, 200, 205), (60, 60, 70), (60, 120, 200)
    g.rect(6, 6, 57, 43, dark)
    g.rect(8, 8, 55, 41, case)
    g.rect(11, 11, 52, 38, screen)
    for y in range(11, 39):
        g.rect(11, y, 11 + (y - 11) // 2, y, (90, 150, 225))
    g.rect(27, 44, 36, 51, dark)
    g.rect(28, 44, 35, 50, case)
    g.rect(16, 52, 47, 56, dark)
    g.rect(17, 53, 46, 55, case)
    g.rect(48, 39, 50, 40, (60, 200, 80))
    return g


def flash_drive():
    g = Canvas(64, 64, WHITE)
    body, dark, metal = (40, 110, 190), (20, 40, 80), (190, 190, 195)
    g.rect(22, 4, 41, 21, dark)
    g.rect(23, 5, 40, 20, metal)
    g.rect(26, 9, 29, 12, dark)
    g.rect(34, 9, 37, 12, dark)
    g.rect(18, 21, 45, 60, dark)
    g.rect(19, 22, 44, 59, body)
    g.rect(22, 26, 41, 40, (90, 160, 230))
    g.rect(29, 52, 34, 54, (250, 200, 60))
    return g


def down_arrow():
    g = Canvas(32, 40, WHITE)
    colour, edge = (60, 170, 80), (30, 100, 45)
    g.polygon([(10, 2), (22, 2), (22, 20), (30, 20), (16, 38), (2, 20), (10, 20)], edge)
    g.polygon([(12, 4), (20, 4), (20, 22), (26, 22), (16, 35), (6, 22), (12, 22)], colour)
    return g


if __name__ == "__main__":
    write_jpeg(os.path.join(HERE, "Chk4Updates.jpg"), update_logo())
    write_png(os.path.join(HERE, "PC.png"), pc())
    write_png(os.path.join(HERE, "FlashDrive.png"), flash_drive())
    write_png(os.path.join(HERE, "DownArrow.png"), down_arrow())
