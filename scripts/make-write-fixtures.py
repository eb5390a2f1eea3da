#!/usr/bin/env python3
"""Crafts small Windows Write 3.x files for the Write reader's tests, from the file layout alone: a 128-byte
header page, the text from byte 128, character property pages after the text, paragraph property pages, and a
font table. Each file gets LibreOffice's text beside it (soffice --headless --convert-to txt) when soffice runs.
   scripts/make-write-fixtures.py tests/formats/data/wri
"""
import os, struct, subprocess, sys

PAGE = 128

def chp(bold=0, italic=0, font=0, hps=24, uline=0, hps_pos=0):
    b1 = (bold & 1) | ((italic & 1) << 1) | ((font & 63) << 2)
    return bytes([1, b1, hps, uline & 1, (font >> 6) & 7, hps_pos & 0xFF])

def pap(jc=0, right=0, left=0, left1=0, line=240, rhc=0, tabs=()):
    p = bytearray(76)
    p[0] = 61; p[1] = jc & 3; p[2] = 30
    struct.pack_into("<hhhh", p, 4, right, left, left1, line)
    p[16] = rhc
    for i, (pos, kind) in enumerate(tabs[:14]):
        struct.pack_into("<hB", p, 22 + 4 * i, pos, kind)
    return bytes(p)

def fkp_pages(runs, first_fc, per_page, size):
    """runs: list of (fcLim, props or None); props as full default-sized blocks, stored whole."""
    pages = []
    fc = first_fc
    i = 0
    while i < len(runs):
        chunk = runs[i:i + per_page]
        page = bytearray(PAGE)
        struct.pack_into("<I", page, 0, fc)
        top = PAGE - 1
        for k, (lim, props) in enumerate(chunk):
            if props is None:
                bfprop = 0xFFFF
            else:
                block = bytes([len(props)]) + props
                top -= len(block)
                page[top:top + len(block)] = block
                bfprop = top - 4
            struct.pack_into("<IH", page, 4 + 6 * k, lim, bfprop)
            fc = lim
        assert 4 + 6 * len(chunk) <= top, "page overflow"
        page[PAGE - 1] = len(chunk)
        pages.append(bytes(page))
        i += per_page
    return pages

def trim(props, default):
    # the block overlays the defaults: only up to the last byte that differs
    n = len(props)
    while n > 0 and props[n - 1] == default[n - 1]:
        n -= 1
    return props[:max(n, 1)]

def write_file(path, paragraphs, fonts=("Arial", "Courier New"), per_page=20, no_fonts=False, fc_mac_extra=0,
               pn_mac_zero=False):
    """paragraphs: list of (pap bytes, [(text bytes, chp bytes)]) ; text includes its CR LF. pn_mac_zero: the page
    count left 0, as some writers leave it."""
    text = bytearray()
    char_runs, par_runs = [], []
    for p, runs in paragraphs:
        for t, c in runs:
            text += t
            char_runs.append((PAGE + len(text), c))
        par_runs.append((PAGE + len(text), p))
    fc_mac = PAGE + len(text)
    body = bytearray(text)
    body += bytes((-len(body)) % PAGE)
    dchp, dpap = chp(), pap()
    cpages = fkp_pages([(l, trim(c, dchp)) for l, c in char_runs], PAGE, per_page, 6)
    ppages = fkp_pages([(l, trim(p, dpap)) for l, p in par_runs], PAGE, per_page, 76)
    pn_char = 1 + len(body) // PAGE
    pn_para = pn_char + len(cpages)
    pn_ffntb = pn_para + len(ppages)
    ffn = bytearray()
    if not no_fonts:
        ffn += struct.pack("<H", len(fonts))
        for name in fonts:
            entry = bytes([0]) + name.encode("latin-1") + b"\0"
            ffn += struct.pack("<H", len(entry)) + entry
        ffn += struct.pack("<H", 0)
        ffn += bytes((-len(ffn)) % PAGE)
    pn_mac = pn_ffntb + len(ffn) // PAGE
    header = bytearray(PAGE)
    struct.pack_into("<HHH", header, 0, 0xBE31, 0, 0xAB00)
    struct.pack_into("<I", header, 14, fc_mac + fc_mac_extra)
    struct.pack_into("<HHHHHH", header, 18, pn_para, pn_ffntb, pn_ffntb, pn_ffntb, pn_ffntb, pn_ffntb if not no_fonts else pn_mac)
    struct.pack_into("<H", header, 96, 0 if pn_mac_zero else pn_mac)
    data = bytes(header) + bytes(body) + b"".join(cpages) + b"".join(ppages) + bytes(ffn)
    assert len(data) == pn_mac * PAGE
    with open(path, "wb") as f:
        f.write(data)

def picture(mm, data, size=(1440, 720), scale=(1000, 1000)):
    h = bytearray(40)
    struct.pack_into("<HHH", h, 0, mm, 100, 50)
    struct.pack_into("<hh", h, 10, size[0], size[1])
    struct.pack_into("<H", h, 30, 40)
    struct.pack_into("<I", h, 32, len(data))
    struct.pack_into("<HH", h, 36, scale[0], scale[1])
    return bytes(h) + data

def tiny_wmf():
    # a metafile header (9 words) and the end record (3 words)
    return struct.pack("<HHHIHIH", 1, 9, 0x300, 12, 0, 3, 0) + struct.pack("<IH", 3, 0)

def main(folder):
    os.makedirs(folder, exist_ok=True)
    P = lambda s: s.encode("latin-1")
    files = {
        "fonts.wri": [
            (pap(), [(P("Plain "), chp()), (P("bold "), chp(bold=1)), (P("italic "), chp(italic=1)),
                     (P("under "), chp(uline=1)), (P("courier "), chp(font=1)), (P("big\r\n"), chp(hps=32))]),
            (pap(jc=1), [(P("E = mc"), chp()), (P("2"), chp(hps_pos=6)), (P(" and H"), chp()), (P("2"), chp(hps_pos=-6)),
                         (P("O centred\r\n"), chp())]),
            (pap(left=720, left1=-360, right=360, tabs=((1440, 0), (2880, 2))),
             [(P("left\ttab\tdecimal\r\n"), chp())]),
        ],
        "pages.wri": [(pap(jc=i % 3), [(P("Paragraph %d with " % i), chp()), (P("bold %d" % i), chp(bold=1)),
                                        (P(" end.\r\n"), chp())]) for i in range(30)],
        "header.wri": [
            (pap(rhc=0x02), [(P("Running head text\r\n"), chp())]),
            (pap(), [(P("Body one\r\n"), chp())]),
            (pap(rhc=0x04), [(P("Running foot text\r\n"), chp())]),
            (pap(), [(P("Body two\r\n"), chp())]),
        ],
        "pictures.wri": [
            (pap(), [(P("Before\r\n"), chp())]),
            (pap(rhc=0x10), [(picture(0xE3, bytes(64)), chp())]),
            (pap(), [(P("After bitmap\r\n"), chp())]),
            (pap(rhc=0x10), [(picture(8, tiny_wmf()), chp())]),
            (pap(), [(P("After metafile\r\n"), chp())]),
        ],
        "lonecr.wri": [(pap(), [(P("ab\rcd\r\n"), chp())]), (pap(), [(P("ef\r\n"), chp())])],
    }
    for name, paragraphs in files.items():
        write_file(os.path.join(folder, name), paragraphs, per_page=3 if name == "pages.wri" else 20)
    write_file(os.path.join(folder, "nofonts.wri"), [(pap(), [(P("No font table\r\n"), chp(font=1))])], no_fonts=True)
    write_file(os.path.join(folder, "nopagecount.wri"),
               [(pap(), [(P("The page count "), chp()), (P("left zero"), chp(bold=1)), (P(" in the header.\r\n"), chp())]),
                (pap(jc=1), [(P("Centred in Courier\r\n"), chp(font=1))])], pn_mac_zero=True)
    try:
        for name in sorted(os.listdir(folder)):
            if name.endswith(".wri"):
                subprocess.run(["soffice", "--headless", "--convert-to", "txt:Text", "--outdir", folder,
                                os.path.join(folder, name)], check=False, capture_output=True, timeout=120)
                txt = os.path.join(folder, name[:-4] + ".txt")
                if os.path.exists(txt):
                    os.replace(txt, os.path.join(folder, name[:-4] + ".lo.txt"))
    except FileNotFoundError:
        pass

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tests/formats/data/wri")
