#!/usr/bin/env python3
"""Compiles the readable menu descriptions (resources/menus/<NAME>.menu.txt) into "_MENU" resources.

Source: one item a line, four spaces of indentation per level of nesting; an item is its caption in
double quotes (\\" and \\\\ are escapes) and its command identifier; "-" alone is a separator of command 0.
Lines starting with "#" and blank lines are skipped. Files are UTF-8; captions are stored in code page 1252.

Resource: for each item, 1 byte n (0 to 253), the n caption bytes, the command as a little-endian 32-bit
value; 0xFE before the sub-items of the item just written, 0xFF after them; the top level has no 0xFF.

    compile_menus.py OUTDIR SOURCES...   writes OUTDIR/<NAME>.menu.bin for each source, OUTDIR/Menus.rc
                                         naming them as "_MENU" resources, and OUTDIR/MenuTexts.rc naming
                                         the sources as "MENUTEXT" resources (for the read-back test)
    compile_menus.py --check SOURCES...  compiles each source, reads the bytes back and compares
"""
import os
import re
import struct
import sys

ITEM = re.compile(r'^"((?:[^"\\]|\\.)*)"\s+(-?\d+)$')


class MenuError(Exception):
    pass


def unescape(text):
    return re.sub(r"\\(.)", lambda m: m.group(1), text)


def parse(path):
    """The menu as a list of (caption, command, sub-items) with sub-items a list (empty for none)."""
    root = []
    stack = [(-1, root)]
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            body = line.lstrip(" ")
            indent = len(line) - len(body)
            if indent % 4:
                raise MenuError(f"{path}:{number}: indentation is not a multiple of four spaces")
            depth = indent // 4
            if body == "-":
                caption, command = "-", 0
            else:
                m = ITEM.match(body)
                if not m:
                    raise MenuError(f'{path}:{number}: expected "caption" command or -')
                caption, command = unescape(m.group(1)), int(m.group(2))
            if not -2**31 <= command < 2**32:
                raise MenuError(f"{path}:{number}: command out of 32-bit range")
            while stack[-1][0] >= depth:
                stack.pop()
            parent_depth, items = stack[-1]
            if depth != parent_depth + 1:
                raise MenuError(f"{path}:{number}: nested deeper than the item before it")
            try:
                encoded = caption.encode("cp1252")
            except UnicodeEncodeError:
                raise MenuError(f"{path}:{number}: caption not in code page 1252")
            if len(encoded) > 253:
                raise MenuError(f"{path}:{number}: caption longer than 253 bytes")
            subs = []
            items.append((caption, command, subs))
            stack.append((depth, subs))
    return root


def compile_items(items, top=True):
    out = bytearray()
    for caption, command, subs in items:
        data = caption.encode("cp1252")
        out += bytes([len(data)]) + data + struct.pack("<I", command & 0xFFFFFFFF)
        if subs:
            out += b"\xfe" + compile_items(subs, False)
    if not top:
        out += b"\xff"
    return out


def decompile(data):
    """Reads the bytes back the way the program does; raises on anything the compiler never writes."""
    pos = 0

    def level(top):
        nonlocal pos
        items = []
        while pos < len(data):
            b = data[pos]
            if b == 0xFF:
                if top:
                    raise MenuError("0xFF at the top level")
                pos += 1
                return items
            if b == 0xFE:
                if not items:
                    raise MenuError("0xFE with no item before it")
                pos += 1
                items[-1][2].extend(level(False))
                continue
            if pos + 5 + b > len(data):
                raise MenuError("record cut short")
            caption = data[pos + 1:pos + 1 + b].decode("cp1252")
            (command,) = struct.unpack_from("<i", data, pos + 1 + b)
            items.append((caption, command, []))
            pos += 5 + b
        if not top:
            raise MenuError("sub-list not closed")
        return items

    return level(True)


def normalise(items):
    return [(c, cmd if cmd < 2**31 else cmd - 2**32, normalise(s)) for c, cmd, s in items]


def menu_name(path):
    name = os.path.basename(path)
    if not name.endswith(".menu.txt"):
        raise MenuError(f"{path}: a menu source is named <NAME>.menu.txt")
    return name[: -len(".menu.txt")]


def rc_path(path):
    return os.path.abspath(path).replace("\\", "/")


# Names the resource compiler reads as keywords: quoted, and written first, since a quoted name right
# after a file name would be joined to it.
RC_KEYWORDS = {"HELP", "MENU", "MENUITEM", "POPUP", "BEGIN", "END", "STYLE", "CAPTION", "FONT", "CLASS"}


def rc_lines(names, kind, path_of):
    ordered = sorted(names, key=lambda n: (n not in RC_KEYWORDS, n))
    return [f'{chr(34) + n + chr(34) if n in RC_KEYWORDS else n} {kind} "{rc_path(path_of(n))}"\n' for n in ordered]


def main(argv):
    try:
        if argv and argv[0] == "--check":
            for src in argv[1:]:
                items = parse(src)
                if decompile(bytes(compile_items(items))) != normalise(items):
                    raise MenuError(f"{src}: the compiled menu reads back differently")
            return 0
        outdir, sources = argv[0], argv[1:]
        os.makedirs(outdir, exist_ok=True)
        names = {}
        for src in sources:
            name = menu_name(src)
            if name in names:
                raise MenuError(f"{src}: menu {name} appears twice")
            names[name] = src
            with open(os.path.join(outdir, name + ".menu.bin"), "wb") as f:
                f.write(compile_items(parse(src)))
        with open(os.path.join(outdir, "Menus.rc"), "w") as f:
            f.write("// Generated by resources/tools/compile_menus.py: the program's menus.\n")
            f.writelines(rc_lines(names, "_MENU", lambda n: os.path.join(outdir, n + ".menu.bin")))
        with open(os.path.join(outdir, "MenuTexts.rc"), "w") as f:
            f.write("// Generated by resources/tools/compile_menus.py: the menus' sources, for the read-back test.\n")
            f.writelines(rc_lines(names, "MENUTEXT", lambda n: names[n]))
        return 0
    except (MenuError, OSError) as e:
        print(e, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
