#!/usr/bin/env python3
"""Draws the shell's pictures and writes them beside this script:
Chk4Updates.jpg (the update dialog's logo, 110 x 240: two arrows turning round a page on a blue ground, written as
a baseline JPEG by the small encoder below), PC.png (a monitor on its stand, 64 x 64), FlashDrive.png (a flash drive,
64 x 64) and DownArrow.png (32 x 40), which the portable installation's dialog stacks on white: the source above,
the arrow, the target below.
Run it again after changing a picture; the files are kept in the repository."""
import math
import os
import struct
import zlib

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
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in canvas.px)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 2, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


# A baseline JPEG: 4:4:4 YCbCr, the example quantisation tables at quality 90 and Huffman tables fitted to the
# picture (Annex K.2 of the standard: code lengths limited to 16 bits).
ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14,
          21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60,
          61, 54, 47, 55, 62, 63]
LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29,
          51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103, 121,
          120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMA_Q = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99,
            99, 99, 99, 99, 99] + [99] * 32


def scaled_table(table, quality):
    scale = 5000 // quality if quality < 50 else 200 - 2 * quality
    return [min(255, max(1, (q * scale + 50) // 100)) for q in table]


COS = [[math.cos((2 * x + 1) * u * math.pi / 16) * (math.sqrt(0.5) if u == 0 else 1) / 2 for x in range(8)]
       for u in range(8)]


def fdct(block):
    rows = [[sum(COS[u][x] * block[y * 8 + x] for x in range(8)) for u in range(8)] for y in range(8)]
    return [sum(COS[v][y] * rows[y][u] for y in range(8)) for v in range(8) for u in range(8)]


def category(value):
    return 0 if value == 0 else abs(value).bit_length()


def huffman_table(freq):
    """(bits[1..16], values) for symbol frequencies, Annex K.2."""
    freq = dict(freq)
    freq[256] = 1  # reserves the all-ones code
    size = {s: 0 for s in freq}
    others = {s: None for s in freq}
    live = dict(freq)
    while len(live) > 1:
        v1 = min(live, key=lambda s: (live[s], -s))
        f1 = live.pop(v1)
        v2 = min(live, key=lambda s: (live[s], -s))
        live[v1] = f1 + live.pop(v2)
        for chain in (v1, v2):
            s = chain
            while True:
                size[s] += 1
                if others[s] is None:
                    break
                s = others[s]
        s = v1
        while others[s] is not None:
            s = others[s]
        others[s] = v2
    bits = [0] * 33
    for s in size:
        bits[size[s]] += 1
    i = 32
    while i > 16:
        while bits[i] > 0:
            j = i - 2
            while bits[j] == 0:
                j -= 1
            bits[i] -= 2
            bits[i - 1] += 1
            bits[j + 1] += 2
            bits[j] -= 1
        i -= 1
    while bits[i] == 0:
        i -= 1
    bits[i] -= 1
    order = sorted((s for s in size if s != 256), key=lambda s: (size[s], s))
    return bits[1:17], order


def codes_of(bits, values):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, code, length):
        self.acc = (self.acc << length) | code
        self.n += length
        while self.n >= 8:
            byte = (self.acc >> (self.n - 8)) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)
            self.n -= 8
        self.acc &= (1 << self.n) - 1

    def flush(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)


def write_jpeg(path, canvas, quality=90):
    w, h = canvas.w, canvas.h
    tables = [scaled_table(LUMA_Q, quality), scaled_table(CHROMA_Q, quality)]
    planes = [[], [], []]
    for row in canvas.px:
        for r, g, b in row:
            planes[0].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
            planes[1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
            planes[2].append(0.5 * r - 0.418688 * g - 0.081312 * b)
    # Each block's symbols: (component, [(dc category, bits)], [(run/size symbol, bits)...]).
    blocks, previous = [], [0, 0, 0]
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            for c in range(3):
                block = [planes[c][min(h - 1, by + y) * w + min(w - 1, bx + x)] for y in range(8) for x in range(8)]
                coef = fdct(block)
                q = tables[0 if c == 0 else 1]
                zz = [int(round(coef[ZIGZAG[i]] / q[ZIGZAG[i]])) for i in range(64)]
                diff = zz[0] - previous[c]
                previous[c] = zz[0]
                ac, run = [], 0
                for v in zz[1:]:
                    if v == 0:
                        run += 1
                        continue
                    while run > 15:
                        ac.append((0xF0, 0, 0))
                        run -= 16
                    ac.append(((run << 4) | category(v), v, category(v)))
                    run = 0
                if run:
                    ac.append((0x00, 0, 0))
                blocks.append((c, (category(diff), diff), ac))
    freq = [[{}, {}], [{}, {}]]  # [dc, ac][table]
    for c, (cat, _), ac in blocks:
        t = 0 if c == 0 else 1
        freq[0][t][cat] = freq[0][t].get(cat, 0) + 1
        for sym, _, _ in ac:
            freq[1][t][sym] = freq[1][t].get(sym, 0) + 1
    huff = [[huffman_table(freq[k][t]) for t in range(2)] for k in range(2)]
    codes = [[codes_of(*huff[k][t]) for t in range(2)] for k in range(2)]
    bw = BitWriter()

    def amplitude(v, size):
        return v if v >= 0 else v + (1 << size) - 1

    for c, (cat, diff), ac in blocks:
        t = 0 if c == 0 else 1
        bw.put(*codes[0][t][cat])
        if cat:
            bw.put(amplitude(diff, cat), cat)
        for sym, v, size in ac:
            bw.put(*codes[1][t][sym])
            if size:
                bw.put(amplitude(v, size), size)
    bw.flush()

    def segment(marker, data):
        return struct.pack(">HH", marker, len(data) + 2) + data

    out = b"\xFF\xD8" + segment(0xFFE0, b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0")
    for t in range(2):
        out += segment(0xFFDB, bytes([t]) + bytes(tables[t][ZIGZAG[i]] for i in range(64)))
    out += segment(0xFFC0, struct.pack(">BHHB", 8, h, w, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for k in range(2):
        for t in range(2):
            bits, values = huff[k][t]
            out += segment(0xFFC4, bytes([(k << 4) | t]) + bytes(bits) + bytes(values))
    out += segment(0xFFDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    out += bytes(bw.out) + b"\xFF\xD9"
    with open(path, "wb") as f:
        f.write(out)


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
