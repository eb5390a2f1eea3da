#!/usr/bin/env python3
"""Draws Personalize.png beside this script: the 88 x 80 picture on the left strip of the personalisation wizard,
a small program window whose toolbar is being recoloured by a brush, on the strip's own grey (240, 240, 240).
It uses the drawing helpers of make_images.py. Run it again after changing the picture; the PNG file is kept in
the repository."""
import os

from make_images import Canvas, HERE, png

STRIP = (240, 240, 240)
NAVY = (0, 0, 128)
FRAME = (90, 95, 105)
PAPER = (255, 255, 255)
TEXT = (150, 155, 165)
CHIPS = [(255, 208, 208), (208, 255, 208), (160, 255, 255), (208, 208, 255), (80, 80, 80), (48, 72, 48)]
HANDLE = (150, 90, 40)
FERRULE = (170, 175, 185)
PAINT = (64, 48, 72)


def band(c, a, b, half, colour):
    """A straight stroke from a to b, half its width either side, as two filled triangles."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = (dx * dx + dy * dy) ** 0.5
    ox, oy = -dy / n * half, dx / n * half
    p = [(round(a[0] + ox), round(a[1] + oy)), (round(b[0] + ox), round(b[1] + oy)),
         (round(b[0] - ox), round(b[1] - oy)), (round(a[0] - ox), round(a[1] - oy))]
    c.triangle([p[0], p[1], p[2]], colour)
    c.triangle([p[0], p[2], p[3]], colour)


def personalize():
    c = Canvas(88, 80, STRIP)
    # The window: its frame, the title bar, two rows of toolbar buttons, the page with lines of text.
    c.rect(4, 8, 70, 74, FRAME)
    c.rect(5, 9, 69, 73, PAPER)
    c.rect(5, 9, 69, 15, NAVY)
    c.rect(5, 16, 69, 31, (228, 232, 240))
    for row, y in enumerate((18, 25)):
        for i in range(6):
            x = 8 + i * 10
            colour = CHIPS[(i + row * 3) % len(CHIPS)]
            c.rect(x, y, x + 6, y + 4, FRAME)
            c.rect(x + 1, y + 1, x + 5, y + 3, colour)
    c.rect(5, 32, 69, 32, FRAME)
    for i, y in enumerate(range(38, 70, 6)):
        c.rect(12, y, 62 - (i * 11) % 24, y + 1, TEXT)
    # The brush across the toolbar's corner: a wooden handle, the metal ferrule, the paint-laden tip.
    band(c, (62, 16), (85, 39), 2.5, HANDLE)
    band(c, (56, 10), (62, 16), 3.5, FERRULE)
    c.triangle([(49, 1), (59, 8), (52, 12)], PAINT)
    c.disc(50, 5, 3, PAINT)
    rows = [bytearray(v for px in row for v in px) for row in c.px]
    png(os.path.join(HERE, "Personalize.png"), c.w, c.h, rows, 2, 8)


if __name__ == "__main__":
    personalize()
