#!/usr/bin/env python3
"""Writes the Word binary fixtures no word processor at hand can make (Word 6, 8-bit pieces, fast-saved pieces
out of file order), from the published file layout: a compound file of 512-byte sectors whose streams are all
at least the mini-stream cut-off (so no mini stream is needed), holding "WordDocument" and the table stream.

    scripts/craft-doc-fixtures.py OUTDIR

Each file is then read by antiword (`antiword -w 0 FILE`); its text is kept beside the file."""
import struct
import sys
from pathlib import Path

SECTOR = 512
FREE, END, FATSECT = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD


def compound_file(streams):
    """streams: list of (name, bytes). Returns the compound file's bytes."""
    streams = [(n, b + b"\0" * max(0, 4096 - len(b))) for n, b in streams]
    # Directory order for lookups: by name length, then upper-cased name; one chain of right siblings.
    streams.sort(key=lambda s: (len(s[0]), s[0].upper()))
    stream_sectors = [(len(b) + SECTOR - 1) // SECTOR for _, b in streams]
    entries = 1 + len(streams)
    dir_sectors = (entries * 128 + SECTOR - 1) // SECTOR
    data_sectors = dir_sectors + sum(stream_sectors)
    fat_sectors = 1
    while fat_sectors * (SECTOR // 4) < fat_sectors + data_sectors:
        fat_sectors += 1
    fat = [FATSECT] * fat_sectors
    first_dir = len(fat)
    fat += [first_dir + i + 1 for i in range(dir_sectors - 1)] + [END]
    starts = []
    for count in stream_sectors:
        start = len(fat)
        starts.append(start)
        fat += [start + i + 1 for i in range(count - 1)] + [END]
    fat += [FREE] * (fat_sectors * (SECTOR // 4) - len(fat))

    def entry(name, kind, child, right, start, size):
        raw = name.encode("utf-16-le") + b"\0\0"
        e = raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), kind, 1)
        e += struct.pack("<III", FREE, right, child) + b"\0" * 16 + struct.pack("<I", 0) + b"\0" * 16
        e += struct.pack("<IQ", start, size)
        return e

    directory = entry("Root Entry", 5, 1, FREE, END, 0)
    for i, ((name, data), start) in enumerate(zip(streams, starts)):
        directory += entry(name, 2, FREE, i + 2 if i + 1 < len(streams) else FREE, start, len(data))
    directory = directory.ljust(dir_sectors * SECTOR, b"\0")
    for i in range(entries, dir_sectors * 4):  # unused entries: no siblings, no child
        directory = directory[: i * 128 + 68] + struct.pack("<III", FREE, FREE, FREE) + directory[i * 128 + 80:]
    difat = list(range(fat_sectors)) + [FREE] * (109 - fat_sectors)
    header = bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16
    header += struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
    header += struct.pack("<IIIIIIIII", 0, fat_sectors, first_dir, 0, 4096, END, 0, END, 0)
    header += struct.pack("<109I", *difat)
    body = b"".join(struct.pack("<I", v) for v in fat) + directory
    for _, data in streams:
        body += data.ljust(((len(data) + SECTOR - 1) // SECTOR) * SECTOR, b"\0")
    return header + body


class Buf:
    def __init__(self, size=0):
        self.b = bytearray(size)

    def grow(self, n):
        if len(self.b) < n:
            self.b.extend(b"\0" * (n - len(self.b)))

    def put(self, at, data):
        self.grow(at + len(data))
        self.b[at:at + len(data)] = data

    def u16(self, at, v):
        self.put(at, struct.pack("<H", v & 0xFFFF))

    def u32(self, at, v):
        self.put(at, struct.pack("<I", v & 0xFFFFFFFF))


def paragraphs(words_per_paragraph, count, seed):
    """Distinct plain-ASCII paragraphs, so a reader's words can be matched in order."""
    vocabulary = ("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november oscar "
                  "papa quebec romeo sierra tango uniform victor whiskey xray yankee zulu").split()
    out = []
    state = seed
    for p in range(count):
        words = []
        for _ in range(words_per_paragraph):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            words.append(vocabulary[state % len(vocabulary)])
        out.append("Paragraph %d %s." % (p + 1, " ".join(words)))
    return out


def word97(pieces_text, pieces_order, compressed):
    """A Word 97 file whose main text is split in pieces; pieces_order gives the order the pieces' bytes take in
    the WordDocument stream (a fast save appends edited pieces at the end); compressed: 8-bit pieces (the piece
    FC with bit 30 set and halved)."""
    word = Buf(0x600)
    table = Buf()
    word.u16(0x00, 0xA5EC)  # wIdent
    word.u16(0x02, 0x00C1)  # nFib: Word 97
    word.u16(0x06, 0x0409)  # lid
    word.u16(0x0A, 0x0004 | 0x0200)  # fComplex, fWhichTblStm: "1Table"
    word.u16(0x0C, 0x00BF)  # nFibBack
    word.u16(0x20, 14)  # csw
    word.u16(0x3E, 22)  # cslw
    word.u16(0x98, 0x5D)  # cbRgFcLcb: the Word 97 set
    at = 0x600
    places = {}
    for i in pieces_order:
        data = pieces_text[i].encode("cp1252") if compressed else pieces_text[i].encode("utf-16-le")
        places[i] = at
        word.put(at, data)
        at += len(data)
    word.u32(0x18, 0x600)  # fcMin
    word.u32(0x1C, at)  # fcMac
    ccp = sum(len(t) for t in pieces_text)
    word.u32(0x4C, ccp)  # ccpText
    # The piece table: CPs, then 8-byte piece descriptors (FC at offset 2, prm 0).
    cps, cp = [0], 0
    for t in pieces_text:
        cp += len(t)
        cps.append(cp)
    plc = b"".join(struct.pack("<I", c) for c in cps)
    for i in range(len(pieces_text)):
        fc = places[i] * 2 | 0x40000000 if compressed else places[i]
        plc += struct.pack("<HIH", 0, fc, 0)
    clx = b"\x02" + struct.pack("<I", len(plc)) + plc
    tables = {
        0xA2: stylesheet97(),  # Stshf
        0x112: font_table97(),  # SttbfFfn
        0x192: bytes(0x1F4),  # Dop: all defaults
        0x1A2: clx,  # Clx
    }
    # Property pages after the text: one character run and one paragraph run over all of it, no properties.
    page = (at + SECTOR - 1) // SECTOR
    chpx = Buf(SECTOR)
    chpx.u32(0, 0x600)
    chpx.u32(4, at)
    chpx.b[511] = 1
    papx = Buf(SECTOR)
    papx.u32(0, 0x600)
    papx.u32(4, at)
    papx.b[8] = 0xF0 // 2  # the run's PAPX at 0xF0 (a word offset), then 12 bytes of PHE
    papx.put(0xF0, b"\x01\x00\x00")  # cb 1: two bytes, the style number 0
    papx.b[511] = 1
    word.put(page * SECTOR, bytes(chpx.b))
    word.put((page + 1) * SECTOR, bytes(papx.b))
    tables[0xFA] = struct.pack("<III", 0x600, at, page)  # PlcfBteChpx
    tables[0x102] = struct.pack("<III", 0x600, at, page + 1)  # PlcfBtePapx
    word.u32(0x40, len(word.b))  # cbMac
    for fib_at, data in sorted(tables.items()):
        fc = len(table.b)
        table.put(fc, data)
        word.u32(fib_at, fc)
        word.u32(fib_at + 4, len(data))
    return compound_file([("WordDocument", bytes(word.b)), ("1Table", bytes(table.b))])


def font_table97():
    """One font, "Times New Roman": the count, no extra data, then the FFN (its size less one first)."""
    name = "Times New Roman".encode("utf-16-le") + b"\0\0"
    ffn = struct.pack("<BHBB", 0x16, 400, 0, 0) + bytes(10) + bytes(24) + name
    return struct.pack("<HH", 1, 0) + bytes([len(ffn)]) + ffn


def stylesheet97():
    """The STSHI (one style, 10-byte STD bases) and the style "Normal" with an empty paragraph and character block."""
    stshi = struct.pack("<HHHH", 1, 10, 1, 0x0FFF) + bytes(10)
    name = "Normal".encode("utf-16-le")
    std = struct.pack("<HHHHH", 0, 1 | 0x0FFF << 4, 0 << 4 | 2, 0, 0)
    std += struct.pack("<H", 6) + name + b"\0\0"
    std += struct.pack("<H", 2) + b"\0\0"  # paragraph block: the style number
    std += struct.pack("<H", 0)  # character block: empty
    return struct.pack("<H", len(stshi)) + stshi + struct.pack("<H", len(std)) + std


def word6(text, encoding="cp1252", fonts=(("Times New Roman", 0),), default_font=None, mac=False, styles=()):
    """A Word 6 file without a piece table: its text is one 8-bit run from fcMin to fcMac, in encoding. fonts: the
    font table's (name, charset) entries; default_font: the style sheet's default font number (None: a style
    sheet too old to name one); mac: written on a Macintosh (FIB envr 1); styles: names of more paragraph styles,
    based on Normal, in encoding."""
    word = Buf(0x300)
    word.u16(0x00, 0xA5DC)  # wIdent: Word 6
    word.u16(0x02, 0x0065)  # nFib 101
    word.u16(0x06, 0x0409)  # lid
    if mac:
        word.b[0x12] = 1  # envr: Macintosh
    data = text.encode(encoding)
    word.put(0x300, data)
    word.u32(0x18, 0x300)  # fcMin
    word.u32(0x1C, 0x300 + len(data))  # fcMac
    word.u32(0x34, len(data))  # ccpText
    end = 0x300 + len(data)
    # Property pages after the text: one character run and one paragraph run over all of it, no properties.
    page = (end + SECTOR - 1) // SECTOR
    chpx = Buf(SECTOR)
    chpx.u32(0, 0x300)
    chpx.u32(4, end)
    chpx.b[511] = 1
    papx = Buf(SECTOR)
    papx.u32(0, 0x300)
    papx.u32(4, end)
    papx.b[8] = 0xF0 // 2  # the run's PAPX at 0xF0 (a word offset), then 6 bytes of PHE
    papx.put(0xF0, b"\x01\x00\x00")  # cb 1: the style number 0 and a pad byte
    papx.b[511] = 1
    word.put(page * SECTOR, bytes(chpx.b))
    word.put((page + 1) * SECTOR, bytes(papx.b))
    # Word 6 keeps its tables in "WordDocument" itself, after the pages; bin table entries have 16-bit pages.
    tables = {
        0x60: stylesheet6(default_font, [n.encode(encoding) for n in styles]),  # Stshf
        0xB8: struct.pack("<IIH", 0x300, end, page),  # PlcfbteChpx
        0xC0: struct.pack("<IIH", 0x300, end, page + 1),  # PlcfbtePapx
        0xD0: font_table6(fonts),  # SttbfFfn
        0x150: bytes(0x54),  # Dop: all defaults
    }
    word.u16(0x18E, 1)  # cpnBteChp
    word.u16(0x190, 1)  # cpnBtePap
    for fib_at, data in sorted(tables.items()):
        fc = len(word.b)
        word.put(fc, data)
        word.u32(fib_at, fc)
        word.u32(fib_at + 4, len(data))
    word.u32(0x20, len(word.b))  # cbMac
    return compound_file([("WordDocument", bytes(word.b))])


def font_table6(fonts):
    """The table's size, then each FFN (its size less one first; the charset at offset 4)."""
    body = b""
    for name, charset in fonts:
        ffn = struct.pack("<BHBB", 0x16, 400, charset, 0) + name.encode("ascii") + b"\0"
        body += bytes([len(ffn)]) + ffn
    return struct.pack("<H", 2 + len(body)) + body


def stylesheet6(default_font=None, more=()):
    """The STSHI (8-byte STD bases; with a default font, the three standard fonts after the 12 bytes of the old
    form) and the style "Normal" with an empty paragraph and character block, then each name of more as a
    paragraph style based on Normal."""
    names = [b"Normal"] + list(more)
    stshi = struct.pack("<HHHH", len(names), 8, 1, 0x0FFF) + bytes(4)
    if default_font is not None:
        stshi += struct.pack("<HHH", default_font, default_font, default_font)
    out = struct.pack("<H", len(stshi)) + stshi
    for istd, name in enumerate(names):
        base = 0x0FFF if istd == 0 else 0
        std = struct.pack("<HHHH", 0x0FFE if istd else 0, 1 | base << 4, istd << 4 | 2, 0)
        std += bytes([len(name)]) + name + b"\0"
        if len(std) % 2:
            std += b"\0"  # the blocks start at an even offset
        std += struct.pack("<H", 2) + struct.pack("<H", istd)  # paragraph block: the style number
        std += struct.pack("<H", 0)  # character block: empty
        out += struct.pack("<H", len(std)) + std
    return out


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    text6 = "\r".join(paragraphs(12, 40, 6)) + "\r"
    (out / "crafted-word6.doc").write_bytes(word6(text6))
    # Russian Word 95: the default font of the style sheet (the second of the table) says the text is Cyrillic.
    russian = "\r".join(["Съешь же ещё этих мягких французских булок, да выпей чаю.",
                          "Широкая электрификация южных губерний даст мощный толчок подъёму сельского хозяйства."]) + "\r"
    (out / "crafted-word6-russian.doc").write_bytes(
        word6(russian, "cp1251", (("Times New Roman", 0), ("Times New Roman Cyr", 204)), 1,
              styles=["Заголовок"]))
    # Macintosh Word 6: the Macintosh character set, Western and, by the font's charset, Cyrillic.
    french = "Le bénéficiaire d’une aide reçoit « tout » à 100 % – œuvre, naïve, Ÿ.\r"
    (out / "crafted-word6-mac.doc").write_bytes(word6(french, "mac_roman", (("Times", 0),), 0, mac=True))
    (out / "crafted-word6-mac-cyrillic.doc").write_bytes(
        word6(russian, "mac_cyrillic", (("Times CY", 204),), 0, mac=True))
    eight = [p + "\r" for p in paragraphs(12, 40, 8)]
    (out / "crafted-8bit.doc").write_bytes(word97(eight, list(range(len(eight))), True))
    fast = [p + "\r" for p in paragraphs(12, 40, 9)]
    order = list(range(0, len(fast), 2)) + list(range(1, len(fast), 2))  # edited pieces saved after the rest
    (out / "crafted-fastsaved.doc").write_bytes(word97(fast, order, False))


if __name__ == "__main__":
    main()
