#!/usr/bin/env python3
"""Packs the toolbar pictures (resources/images/toolbar/<command>.png, 24 x 24, one shared palette) into the strip
"TOOLBARIMAGES" (one row, a blank tile first, then the pictures in ascending command order) and the list
"TOOLBARIMAGECOMMANDS" (one little-endian 32-bit command per tile, 0 for the blank one).
Usage: pack_toolbar_images.py <picture folder> <strip.png> <commands.bin>"""
import os
import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at < len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        yield data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length


def read_tile(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("%s: not a PNG" % path)
    palette, transparency, pixels = None, b"", b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (width, height, depth, colour, interlace) != (24, 24, 8, 3, 0):
                raise SystemExit("%s: must be 24 x 24, 8-bit palette, not interlaced" % path)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            transparency = body
        elif kind == b"IDAT":
            pixels += body
    raw = zlib.decompress(pixels)
    rows, previous = [], bytes(24)
    for y in range(24):
        line = raw[y * 25:(y + 1) * 25]
        kind, row = line[0], bytearray(line[1:])
        for x in range(24):
            left = row[x - 1] if x else 0
            up = previous[x]
            corner = previous[x - 1] if x else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(row))
        previous = row
    return palette, transparency, rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def main(folder, strip_path, commands_path):
    names = [n for n in os.listdir(folder) if n.endswith(".png") and n[:-4].isdigit()]
    ids = sorted(int(n[:-4]) for n in names)
    palette, transparency, tiles = None, b"", []
    for cid in ids:
        p, t, rows = read_tile(os.path.join(folder, "%d.png" % cid))
        if palette is None:
            palette, transparency = p, t
        elif p != palette:
            raise SystemExit("%d.png: its palette differs from the others" % cid)
        tiles.append(rows)
    count = len(ids) + 1
    lines = []
    for y in range(24):
        line = bytearray(24)  # the blank tile
        for rows in tiles:
            line += rows[y]
        lines.append(b"\0" + bytes(line))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 24 * count, 24, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", palette)
    if transparency:
        png += chunk(b"tRNS", transparency)
    png += chunk(b"IDAT", zlib.compress(b"".join(lines), 9)) + chunk(b"IEND", b"")
    with open(strip_path, "wb") as f:
        f.write(png)
    with open(commands_path, "wb") as f:
        f.write(struct.pack("<%dI" % count, 0, *ids))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
