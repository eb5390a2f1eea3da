#!/usr/bin/env python3
"""Writes TwoGreys.jpg beside this script: a baseline grey JPEG of 16 x 8 pixels assembled by hand,
so that the JPEG reader is tested against a file our own encoder did not make. Every coefficient
but DC is 0; the quantiser is 16, so a DC value d gives the grey 128 + 2 d: the left block has
d = 32 (grey 192), the right one d = 16 (grey 160)."""
import os
import struct


def segment(marker, body):
    return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body


def main():
    dqt = segment(0xDB, bytes([0x00]) + bytes([16] * 64))
    sof = segment(0xC0, struct.pack(">BHHB", 8, 8, 16, 1) + bytes([1, 0x11, 0]))
    # DC table: category 0 -> "0", 5 -> "10", 6 -> "110". AC table: end of block -> "0".
    dht_dc = segment(0xC4, bytes([0x00]) + bytes([1, 1, 1] + [0] * 13) + bytes([0, 5, 6]))
    dht_ac = segment(0xC4, bytes([0x10]) + bytes([1] + [0] * 15) + bytes([0]))
    sos = segment(0xDA, bytes([1, 1, 0x00, 0, 63, 0]))
    # Left block: "110" (category 6) "100000" (+32) "0" (end of block); right block: "10" (category 5)
    # "01111" (-16) "0"; then padding with ones: 1101 0000 0010 0111 1011 1111.
    data = bytes([0xD0, 0x27, 0xBF])
    jpeg = b"\xFF\xD8" + dqt + sof + dht_dc + dht_ac + sos + data + b"\xFF\xD9"
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "TwoGreys.jpg"), "wb") as f:
        f.write(jpeg)


if __name__ == "__main__":
    main()
