#!/usr/bin/env python3
"""Compiles the command table (resources/commands/commands.txt) into everything made from it.

    compile_commands.py TABLE OUTDIR   writes into OUTDIR:
        commands/CommandIds.h   a constant kCmd<Symbol> for every command and every further identifier, the ends
                                kCmdFirst<Symbol> and kCmdLast<Symbol> of every range, a constant kReason<Symbol>
                                for every reason
        CommandTables.inc       the categories (stored number, name, identifiers in list order), the two extra
                                category names and the reason texts, as C++ initialisers
        CommandHints.bin        "COMMANDHINTS": the names (packed string table)
        CommandExtHints.bin     "COMMANDEXTHINTS": the tooltip bodies (same format)
        HotKeyTable.bin         "HOTKEYTABLE": N key codes, then the N commands they run, ascending by command
        Commands.rc             names the three resources for a resource script
        CommandTableText.rc     names the table itself as "COMMANDTABLE" (type "COMMANDTEXT"), for read-back tests

Key text: modifiers "Ctrl+", "Shift+", "Alt+" then a key: a letter or digit, F1..F24, Enter, Tab, Space, BkSp,
Del, Ins, Esc, PgUp, PgDn, End, Home, Left, Up, Right, Down, Clear, "NumPad n", "NumPad *", "NumPad +",
"NumPad -", "NumPad /" or "VK n"; a two-stroke key is "first, second" (the second without modifiers). A key code
is the shift bits (1 Shift, 2 Alt, 4 Ctrl) | first key << 8 | second key << 16.
"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pack_strings import pack, unescape  # noqa: E402

NAMED_KEYS = {"Enter": 13, "Tab": 9, "Space": 32, "BkSp": 8, "Del": 46, "Ins": 45, "Esc": 27, "PgUp": 33,
              "PgDn": 34, "End": 35, "Home": 36, "Left": 37, "Up": 38, "Right": 39, "Down": 40, "Clear": 12}
NUMPAD_SIGNS = {"*": 106, "+": 107, "-": 109, "/": 111}
MODIFIERS = (("Ctrl+", 4), ("Shift+", 1), ("Alt+", 2))


SYMBOL = re.compile(r"[A-Z][A-Za-z0-9]*")


class TableError(Exception):
    pass


def key_of(text):
    if len(text) == 1 and (text.isupper() or text.isdigit()):
        return ord(text)
    if text in NAMED_KEYS:
        return NAMED_KEYS[text]
    m = re.fullmatch(r"F(\d+)", text)
    if m and 1 <= int(m.group(1)) <= 24:
        return 111 + int(m.group(1))
    m = re.fullmatch(r"NumPad (\d|[*+\-/])", text)
    if m:
        sign = m.group(1)
        return NUMPAD_SIGNS[sign] if sign in NUMPAD_SIGNS else 96 + int(sign)
    m = re.fullmatch(r"VK (\d+)", text)
    if m and 0 < int(m.group(1)) < 256:
        return int(m.group(1))
    raise TableError(f'unknown key "{text}"')


def key_code(text):
    first, sep, second = text.partition(", ")
    shift = 0
    progress = True
    while progress:
        progress = False
        for name, bit in MODIFIERS:
            if first.startswith(name) and len(first) > len(name):
                shift |= bit
                first = first[len(name):]
                progress = True
    code = shift | key_of(first) << 8
    if sep:
        code |= key_of(second) << 16
    return code


def parse(path):
    sections = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], [])
                continue
            if current is None:
                raise TableError(f"{path}:{number}: a line before the first section")
            current.append((number, line))
    return sections


def build(path):
    sections = parse(path)
    where = lambda n: f"{path}:{n}"  # noqa: E731
    categories = {}
    for n, line in sections.get("categories", []):
        index, stored, name = line.split("\t")
        categories[int(index)] = (int(stored), unescape(name), {})
    if sorted(categories) != list(range(32)):
        raise TableError(f"{path}: the categories must be numbered 0 to 31")
    extra = [unescape(line) for n, line in sections.get("extra category names", [])]
    reasons, reason_symbols = [], []
    for n, line in sections.get("reasons", []):
        code, symbol, text = line.split("\t")
        if int(code) != len(reasons):
            raise TableError(f"{where(n)}: reason codes must follow each other from 0")
        if not SYMBOL.fullmatch(symbol) or symbol in reason_symbols:
            raise TableError(f"{where(n)}: bad or repeated reason symbol {symbol}")
        reasons.append(unescape(text))
        reason_symbols.append(symbol)
    ranges = {}
    for n, line in sections.get("ranges", []):
        first, last, symbol = line.split("\t")[:3]
        if not SYMBOL.fullmatch(symbol) or symbol in ranges:
            raise TableError(f"{where(n)}: bad or repeated range symbol {symbol}")
        if int(first) > int(last):
            raise TableError(f"{where(n)}: a range must not end before it starts")
        ranges[symbol] = (int(first), int(last))
    hotkeys = [(key_code(line), 0) for n, line in sections.get("chord prefixes", [])]
    names, bodies, symbols = {}, {}, {}
    commands = []
    for n, line in sections.get("commands", []):
        fields = line.split("\t")
        if len(fields) != 6:
            raise TableError(f"{where(n)}: expected 6 fields, found {len(fields)}")
        ident, symbol, name, cats, keys, body = fields
        ident = int(ident)
        if commands and ident <= commands[-1]:
            raise TableError(f"{where(n)}: commands must be listed ascending")
        commands.append(ident)
        if not SYMBOL.fullmatch(symbol) or symbol in symbols:
            raise TableError(f"{where(n)}: bad or repeated symbol {symbol}")
        symbols[symbol] = ident
        if name:
            names[ident] = unescape(name).encode("cp1252")
        if body:
            bodies[ident] = unescape(body).encode("cp1252")
        for text in (names.get(ident, b""), bodies.get(ident, b"")):
            if len(text) > 1023:
                raise TableError(f"{where(n)}: a text longer than 1023 bytes")
        for item in cats.split():
            index, position = (int(x) for x in item.split(":"))
            slots = categories[index][2]
            if position in slots:
                raise TableError(f"{where(n)}: category {index} position {position} taken twice")
            slots[position] = ident
        for key in keys.split("; ") if keys else []:
            hotkeys.append((key_code(key), ident))
    codes = [code for code, _ in hotkeys]
    if len(set(codes)) != len(codes):
        raise TableError(f"{path}: a hot key is assigned twice")
    for index, (stored, name, slots) in categories.items():
        if sorted(slots) != list(range(len(slots))):
            raise TableError(f"{path}: category {index} has gaps in its list")
    # Identifiers that menus, bars and the code use beside the listed commands: named, never stored.
    listed = set(commands)
    for n, line in sections.get("identifiers", []):
        ident, symbol = line.split("\t")[:2]
        if int(ident) in listed:
            raise TableError(f"{where(n)}: {ident} is named twice")
        if not SYMBOL.fullmatch(symbol) or symbol in symbols:
            raise TableError(f"{where(n)}: bad or repeated symbol {symbol}")
        listed.add(int(ident))
        symbols[symbol] = int(ident)
    generated = set(symbols) | {f"{end}{symbol}" for symbol in ranges for end in ("First", "Last")}
    if len(generated) != len(symbols) + 2 * len(ranges):
        raise TableError(f"{path}: a range's names repeat an identifier's symbol")
    return dict(categories=categories, extra=extra, reasons=reasons, reason_symbols=reason_symbols,
                ranges=ranges, hotkeys=hotkeys, names=names, bodies=bodies, symbols=symbols)


def cpp_string(text):
    out = []
    for byte in text.encode("cp1252"):
        c = chr(byte)
        if c in '"\\':
            out.append("\\" + c)
        elif 32 <= byte < 127:
            out.append(c)
        else:
            out.append(f'\\{byte:03o}')
    return '"' + "".join(out) + '"'


def write(table, outdir, source):
    os.makedirs(os.path.join(outdir, "commands"), exist_ok=True)
    header = ["// Generated by resources/tools/compile_commands.py from resources/commands/commands.txt.",
              "#pragma once", "#include <cstdint>", ""]
    for symbol, ident in sorted(table["symbols"].items(), key=lambda item: item[1]):
        header.append(f"constexpr int32_t kCmd{symbol} = {ident};")
    header += ["", "// Ranges of identifiers, both ends included."]
    for symbol, (first, last) in table["ranges"].items():
        header.append(f"constexpr int32_t kCmdFirst{symbol} = {first}, kCmdLast{symbol} = {last};")
    header += ["", "// Why a command is unavailable: the codes of the reason texts."]
    for code, symbol in enumerate(table["reason_symbols"]):
        header.append(f"constexpr uint8_t kReason{symbol} = {code};")
    write_if_changed(os.path.join(outdir, "commands", "CommandIds.h"), "\n".join(header) + "\n")

    inc = ["// Generated by resources/tools/compile_commands.py from resources/commands/commands.txt."]
    for index in range(32):
        stored, name, slots = table["categories"][index]
        ids = ", ".join(str(slots[p]) for p in range(len(slots)))
        inc.append(f"static const int32_t kCategoryIds{index}[] = {{{ids + ', ' if ids else ''}0}};")
    inc.append("static const TCommandCategory kCategoryTable[32] = {")
    for index in range(32):
        stored, name, slots = table["categories"][index]
        inc.append(f"    {{{stored}, {cpp_string(name)}, kCategoryIds{index}, {len(slots)}}},")
    inc.append("};")
    inc.append("static const char* const kExtraCategoryNames[] = {" +
               ", ".join(cpp_string(t) for t in table["extra"]) + "};")
    inc.append("static const char* const kReasonTexts[] = {")
    inc += [f"    {cpp_string(t)}," for t in table["reasons"]]
    inc.append("};")
    write_if_changed(os.path.join(outdir, "CommandTables.inc"), "\n".join(inc) + "\n")

    write_if_changed(os.path.join(outdir, "CommandHints.bin"), bytes(pack(table["names"], "names")))
    write_if_changed(os.path.join(outdir, "CommandExtHints.bin"), bytes(pack(table["bodies"], "bodies")))
    hotkeys = sorted(table["hotkeys"], key=lambda item: item[1])  # stable: keys keep their order per command
    data = b"".join(struct.pack("<I", code) for code, _ in hotkeys)
    data += b"".join(struct.pack("<i", ident) for _, ident in hotkeys)
    write_if_changed(os.path.join(outdir, "HotKeyTable.bin"), data)
    rc = ["// Generated by resources/tools/compile_commands.py: the command names, tooltips and hot keys."]
    for name, kind, file in (("COMMANDHINTS", "COMMANDHINTS", "CommandHints.bin"),
                             ("COMMANDEXTHINTS", "COMMANDHINTS", "CommandExtHints.bin"),
                             ("HOTKEYTABLE", "HOTKEYTABLE", "HotKeyTable.bin")):
        path = os.path.join(os.path.abspath(outdir), file).replace("\\", "/")
        rc.append(f'{name} {kind} "{path}"')
    write_if_changed(os.path.join(outdir, "Commands.rc"), "\n".join(rc) + "\n")
    text = os.path.abspath(source).replace("\\", "/")
    write_if_changed(os.path.join(outdir, "CommandTableText.rc"),
                     "// Generated by resources/tools/compile_commands.py: the command table's source text.\n"
                     f'COMMANDTABLE COMMANDTEXT "{text}"\n')


def write_if_changed(path, content):
    data = content.encode("utf-8") if isinstance(content, str) else content
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: compile_commands.py TABLE OUTDIR")
    try:
        write(build(argv[1]), argv[2], argv[1])
    except (TableError, ValueError, KeyError) as error:
        sys.exit(f"compile_commands.py: {error}")


if __name__ == "__main__":
    main(sys.argv)
