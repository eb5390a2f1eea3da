#!/usr/bin/env python3
"""Makes "Hyphenation.dat", the program's hyphenation patterns, from the pattern files of the system's hyphen
packages (hyphen-en-us, hyphen-de, hyphen-fr: /usr/share/hyphen/hyph_*.dic).

The file: the magic bytes D2 C3 07 AA; one zlib block per language; the index (primary language id, offset of the
block, its compressed size: three little-endian int32 per language); the index size (int32). A block holds int32
L1 and L1 bytes of patterns (one per LF-ended line), int32 L2 = 0 (no exception words), 4 reserved bytes, and no
masks. Patterns are transcoded to code page 1252; a pattern with a character 1252 lacks is left out, and so are
the files' directives (charset, *HYPHENMIN, COMPOUND*, NEXTLEVEL, NOHYPHEN), comments and blank lines.

    make_hyphenation_data.py <out file> [<out file> ...]
    make_hyphenation_data.py --dir <folder of hyph_*.dic> <out file> ...
"""
import struct
import sys
import zlib

MAGIC = bytes([0xD2, 0xC3, 0x07, 0xAA])
# Primary language id, pattern file.
LANGUAGES = [(9, "hyph_en_US.dic"), (7, "hyph_de_DE.dic"), (12, "hyph_fr.dic")]
DIRECTIVES = ("LEFTHYPHENMIN", "RIGHTHYPHENMIN", "COMPOUNDLEFTHYPHENMIN", "COMPOUNDRIGHTHYPHENMIN", "NEXTLEVEL",
              "NOHYPHEN")


def read_patterns(path):
    with open(path, "rb") as f:
        raw = f.read()
    first, _, rest = raw.partition(b"\n")
    charset = first.strip().decode("ascii", "replace")
    codec = {"ISO8859-1": "latin-1", "ISO-8859-1": "latin-1"}.get(charset.upper(), charset)
    patterns = []
    for line in rest.decode(codec, "replace").splitlines():
        line = line.strip()
        if not line or line[0] in "#%" or line.split(" ")[0] in DIRECTIVES or " " in line:
            continue
        try:
            patterns.append(line.encode("cp1252"))
        except UnicodeEncodeError:
            continue
    return patterns


def language_block(patterns):
    text = b"".join(p + b"\n" for p in patterns)
    return struct.pack("<i", len(text)) + text + struct.pack("<i", 0) + bytes(4)


def build(folder):
    out = bytearray(MAGIC)
    index = bytearray()
    for language, name in LANGUAGES:
        block = zlib.compress(language_block(read_patterns(folder + "/" + name)), 9)
        index += struct.pack("<iii", language, len(out), len(block))
        out += block
    out += index + struct.pack("<i", len(index))
    return bytes(out)


def main(argv):
    folder = "/usr/share/hyphen"
    if len(argv) > 2 and argv[1] == "--dir":
        folder = argv[2]
        argv = argv[2:]
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    data = build(folder)
    for target in argv[1:]:
        with open(target, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
