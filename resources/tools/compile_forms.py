#!/usr/bin/env python3
"""Compiles readable form descriptions (*.form.txt) into the "TPF0" form resources the form reader reads.

Usage:
    compile_forms.py SOURCE OUTPUT          compile one description
    compile_forms.py --check SOURCE...      compile each, decode the bytes again and compare (self-test)
    compile_forms.py --dump FILE.tpf0       print a compiled resource as text

The text (UTF-8; 8-bit strings are stored in code page 1252):

    // a comment runs to the end of the line
    object MainForm: TMainForm              a component record: name, colon, class
      Caption = 'Hello'#13#10'World'        a string: quoted pieces ('' is a quote) and #n codes,
                + ' and more'               joined with + across lines; tag 6, or 12 above 255 bytes
      Hint = long 'x'                       a string always stored with tag 12
      Left = 10                             an integer in the smallest of tags 2, 3, 4 ($hex allowed)
      Tag = int32(10)                       an integer of a chosen width: int8, int16, int32
      Align = alClient                      an identifier (tag 7)
      Visible = False                       False and True (tags 8, 9), nil (tag 13), any case
      Font.Style = [fsBold, fsItalic]       a set (tag 11); [] is the empty set
      Items.Strings = ('One' 'Two')         a list of values (tag 1)
      Ratio = 1.5                           an extended real (tag 5, 10 bytes)
      Data = {00 FF 10}                     binary data (tag 10), hexadecimal digits
      object Child: TButton [2]             a child record; [n] writes a child position prefix
      end
      inherited Panel1: TPanel              a record for a component an ancestor's resource made
      end
    end

Layout of a record: optional prefix byte 0xF0 | flags (1 inherited, 2 child position, followed by
the position as an integer value), class name and name as short strings, the property entries
(name as a short string, then the value), a 0 byte, the child records, a 0 byte.
"""
import math
import re
import struct
import sys

VA_NULL, VA_LIST, VA_INT8, VA_INT16, VA_INT32, VA_EXTENDED, VA_STRING, VA_IDENT = range(8)
VA_FALSE, VA_TRUE, VA_BINARY, VA_SET, VA_LSTRING, VA_NIL = range(8, 14)

MAX_NESTING = 64


class FormError(Exception):
    pass


# ---------------------------------------------------------------- values

class Value:
    """A value: its tag and payload (int, float, bytes, str, list of Value, list of str)."""

    def __init__(self, tag, payload=None):
        self.tag = tag
        self.payload = payload

    def __eq__(self, other):
        if not isinstance(other, Value) or self.tag != other.tag:
            return False
        if self.tag == VA_EXTENDED:
            a, b = self.payload, other.payload
            return a == b or (math.isnan(a) and math.isnan(b))
        return self.payload == other.payload

    def __repr__(self):
        return f"Value({self.tag}, {self.payload!r})"


class Record:
    def __init__(self, name, class_name, inherited=False, child_pos=None, line=0):
        self.name = name
        self.class_name = class_name
        self.inherited = inherited
        self.child_pos = child_pos
        self.properties = []  # (name, Value)
        self.children = []
        self.line = line

    def __eq__(self, other):
        return (isinstance(other, Record) and self.name == other.name and self.class_name == other.class_name
                and self.inherited == other.inherited and self.child_pos == other.child_pos
                and self.properties == other.properties and self.children == other.children)


# ---------------------------------------------------------------- text to records

TOKEN = re.compile(r"""
    (?P<space>[ \t\r]+)
  | (?P<comment>//[^\n]*)
  | (?P<newline>\n)
  | (?P<string>(?:'(?:[^'\n]|'')*'|\#\$[0-9A-Fa-f]+|\#[0-9]+)+)
  | (?P<number>-?(?:\$[0-9A-Fa-f]+|[0-9]+(?:\.[0-9]+)?(?:[eE][-+]?[0-9]+)?))
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)*)
  | (?P<punct>[=:\[\](),{}+])
  | (?P<bad>.)
""", re.VERBOSE)


def tokenize(text, path):
    tokens = []
    line = 1
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind == "newline":
            line += 1
        elif kind == "bad":
            raise FormError(f"{path}:{line}: unexpected character {m.group()!r}")
        elif kind not in ("space", "comment"):
            tokens.append((kind, m.group(), line))
    tokens.append(("end", "", line))
    return tokens


def decode_string_literal(text, path, line):
    out = []
    i = 0
    while i < len(text):
        if text[i] == "'":
            j = i + 1
            piece = []
            while True:
                if text[j] == "'":
                    if j + 1 < len(text) and text[j + 1] == "'":
                        piece.append("'")
                        j += 2
                        continue
                    break
                piece.append(text[j])
                j += 1
            out.append("".join(piece).encode("cp1252"))
            i = j + 1
        else:  # '#' code
            m = re.match(r"#(\$[0-9A-Fa-f]+|[0-9]+)", text[i:])
            code = int(m.group(1)[1:], 16) if m.group(1).startswith("$") else int(m.group(1))
            if code > 255:
                raise FormError(f"{path}:{line}: character code #{code} is not an 8-bit character")
            out.append(bytes([code]))
            i += len(m.group())
    return b"".join(out)


class Parser:
    def __init__(self, text, path):
        self.path = path
        self.tokens = tokenize(text, path)
        self.pos = 0

    def peek(self, offset=0):
        return self.tokens[min(self.pos + offset, len(self.tokens) - 1)]

    def take(self):
        tok = self.tokens[self.pos]
        if tok[0] != "end":
            self.pos += 1
        return tok

    def error(self, message, line=None):
        raise FormError(f"{self.path}:{line if line is not None else self.peek()[2]}: {message}")

    def expect(self, kind, value=None):
        tok = self.take()
        if tok[0] != kind or (value is not None and tok[1] != value):
            self.error(f"expected {value or kind}, found {tok[1] or 'the end'!r}", tok[2])
        return tok

    def keyword(self, word):
        tok = self.peek()
        return tok[0] == "ident" and tok[1].lower() == word

    def parse(self):
        root = self.record(0)
        if self.peek()[0] != "end":
            self.error("text after the root record's end")
        return root

    def record(self, depth):
        if depth >= MAX_NESTING:
            self.error("components nested too deeply")
        tok = self.take()
        if tok[0] != "ident" or tok[1].lower() not in ("object", "inherited"):
            self.error("expected 'object' or 'inherited'", tok[2])
        name = self.expect("ident")[1]
        self.expect("punct", ":")
        class_name = self.expect("ident")[1]
        rec = Record(name, class_name, tok[1].lower() == "inherited", line=tok[2])
        if self.peek()[0] == "punct" and self.peek()[1] == "[":
            self.take()
            rec.child_pos = self.integer_token()
            self.expect("punct", "]")
        check_short(name, self.path, tok[2])
        check_short(class_name, self.path, tok[2])
        while True:
            if self.keyword("end"):
                self.take()
                return rec
            if self.keyword("object") or self.keyword("inherited"):
                rec.children.append(self.record(depth + 1))
                continue
            if rec.children:
                self.error("properties come before the child records")
            ptok = self.expect("ident")
            check_short(ptok[1], self.path, ptok[2])
            self.expect("punct", "=")
            rec.properties.append((ptok[1], self.value(depth)))

    def integer_token(self):
        tok = self.expect("number")
        text = tok[1]
        if not text.lstrip("-").startswith("$") and any(c in text for c in ".eE"):
            self.error("expected a whole number", tok[2])
        negative = text.startswith("-")
        digits = text.lstrip("-")
        value = int(digits[1:], 16) if digits.startswith("$") else int(digits)
        return -value if negative else value

    def value(self, depth):
        if depth >= MAX_NESTING:
            self.error("values nested too deeply")
        kind, text, line = self.peek()
        if kind == "string":
            return self.string_value(False)
        if kind == "ident" and text.lower() == "long":
            self.take()
            if self.peek()[0] != "string":
                self.error("expected a string after 'long'")
            return self.string_value(True)
        if kind == "ident" and text.lower() in ("int8", "int16", "int32"):
            self.take()
            self.expect("punct", "(")
            number = self.integer_token()
            self.expect("punct", ")")
            tag = {"int8": VA_INT8, "int16": VA_INT16, "int32": VA_INT32}[text.lower()]
            bits = {VA_INT8: 8, VA_INT16: 16, VA_INT32: 32}[tag]
            if not -(1 << (bits - 1)) <= number < (1 << (bits - 1)):
                self.error(f"{number} does not fit {text.lower()}", line)
            return Value(tag, number)
        if kind == "number":
            digits = text.lstrip("-")
            if not digits.startswith("$") and ("." in digits or "e" in digits.lower()):
                self.take()
                return Value(VA_EXTENDED, float(text))
            number = self.integer_token()
            if -(1 << 31) <= number < (1 << 31):
                return int_value(number)
            self.error(f"{number} does not fit 32 bits", line)
        if kind == "ident":
            self.take()
            low = text.lower()
            if low == "true":
                return Value(VA_TRUE)
            if low == "false":
                return Value(VA_FALSE)
            if low == "nil":
                return Value(VA_NIL)
            check_short(text, self.path, line)
            return Value(VA_IDENT, text)
        if kind == "punct" and text == "(":
            self.take()
            items = []
            while not (self.peek()[0] == "punct" and self.peek()[1] == ")"):
                if self.peek()[0] == "end":
                    self.error("the list is not closed")
                items.append(self.value(depth + 1))
            self.take()
            return Value(VA_LIST, items)
        if kind == "punct" and text == "[":
            self.take()
            names = []
            while not (self.peek()[0] == "punct" and self.peek()[1] == "]"):
                tok = self.expect("ident")
                if not tok[1]:
                    self.error("empty set element")
                check_short(tok[1], self.path, tok[2])
                names.append(tok[1])
                if self.peek()[0] == "punct" and self.peek()[1] == ",":
                    self.take()
            self.take()
            return Value(VA_SET, names)
        if kind == "punct" and text == "{":
            self.take()
            hex_digits = []
            while not (self.peek()[0] == "punct" and self.peek()[1] == "}"):
                tok = self.take()
                if tok[0] not in ("number", "ident") or not re.fullmatch(r"[0-9A-Fa-f]+", tok[1]):
                    self.error("expected hexadecimal digits in binary data", tok[2])
                hex_digits.append(tok[1])
            self.take()
            digits = "".join(hex_digits)
            if len(digits) % 2:
                self.error("binary data needs two hexadecimal digits per byte", line)
            return Value(VA_BINARY, bytes.fromhex(digits))
        self.error(f"expected a value, found {text or 'the end'!r}", line)

    def string_value(self, force_long):
        kind, text, line = self.take()
        data = decode_string_literal(text, self.path, line)
        while self.peek()[0] == "punct" and self.peek()[1] == "+":
            self.take()
            kind, text, line = self.take()
            if kind != "string":
                self.error("expected a string after '+'", line)
            data += decode_string_literal(text, self.path, line)
        if force_long or len(data) > 255:
            return Value(VA_LSTRING, data)
        return Value(VA_STRING, data)


def check_short(text, path, line):
    if len(text.encode("cp1252")) > 255:
        raise FormError(f"{path}:{line}: a name is longer than 255 bytes")


# ---------------------------------------------------------------- records to bytes

def short_string(data):
    if isinstance(data, str):
        data = data.encode("cp1252")
    if len(data) > 255:
        raise FormError("a short string is longer than 255 bytes")
    return bytes([len(data)]) + data


def extended_bytes(x):
    if math.isnan(x):
        return struct.pack("<QH", 0xC000000000000000, 0x7FFF)
    sign = 0x8000 if math.copysign(1.0, x) < 0 else 0
    x = abs(x)
    if math.isinf(x):
        return struct.pack("<QH", 1 << 63, sign | 0x7FFF)
    if x == 0:
        return struct.pack("<QH", 0, sign)
    m, e = math.frexp(x)  # x = m * 2**e, 0.5 <= m < 1
    return struct.pack("<QH", int(m * (1 << 64)), sign | (e - 1 + 16383))


def extended_value(data):
    mantissa, top = struct.unpack("<QH", data)
    sign = -1.0 if top & 0x8000 else 1.0
    exponent = top & 0x7FFF
    if exponent == 0x7FFF:
        return sign * math.inf if mantissa == 1 << 63 else math.nan
    if exponent == 0 and mantissa == 0:
        return sign * 0.0
    return sign * math.ldexp(mantissa, exponent - 16383 - 63)


def encode_value(v, out):
    out.append(v.tag)
    if v.tag == VA_LIST:
        for item in v.payload:
            encode_value(item, out)
        out.append(VA_NULL)
    elif v.tag == VA_INT8:
        out += struct.pack("<b", v.payload)
    elif v.tag == VA_INT16:
        out += struct.pack("<h", v.payload)
    elif v.tag == VA_INT32:
        out += struct.pack("<i", v.payload)
    elif v.tag == VA_EXTENDED:
        out += extended_bytes(v.payload)
    elif v.tag in (VA_STRING, VA_IDENT):
        out += short_string(v.payload)
    elif v.tag in (VA_BINARY, VA_LSTRING):
        out += struct.pack("<I", len(v.payload)) + v.payload
    elif v.tag == VA_SET:
        for name in v.payload:
            out += short_string(name)
        out.append(0)


def encode_record(rec, out):
    flags = (1 if rec.inherited else 0) | (2 if rec.child_pos is not None else 0)
    if flags:
        out.append(0xF0 | flags)
        if rec.child_pos is not None:
            encode_value(int_value(rec.child_pos), out)
    out += short_string(rec.class_name)
    out += short_string(rec.name)
    for name, value in rec.properties:
        out += short_string(name)
        encode_value(value, out)
    out.append(VA_NULL)
    for child in rec.children:
        encode_record(child, out)
    out.append(VA_NULL)


def int_value(n):
    if -128 <= n <= 127:
        return Value(VA_INT8, n)
    if -32768 <= n <= 32767:
        return Value(VA_INT16, n)
    if -(1 << 31) <= n < (1 << 31):
        return Value(VA_INT32, n)
    raise FormError(f"{n} does not fit 32 bits")


def compile_text(text, path):
    root = Parser(text, path).parse()
    out = bytearray(b"TPF0")
    encode_record(root, out)
    return bytes(out), root


# ---------------------------------------------------------------- bytes to records (the self-test)

class Decoder:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def byte(self):
        if self.pos >= len(self.data):
            raise FormError("the data ends early")
        b = self.data[self.pos]
        self.pos += 1
        return b

    def bytes(self, n):
        if self.pos + n > len(self.data):
            raise FormError("the data ends early")
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def short(self):
        return self.bytes(self.byte())

    def peek(self):
        if self.pos >= len(self.data):
            raise FormError("the data ends early")
        return self.data[self.pos]

    def value(self):
        tag = self.byte()
        if tag == VA_LIST:
            items = []
            while self.peek() != VA_NULL:
                items.append(self.value())
            self.pos += 1
            return Value(tag, items)
        if tag == VA_INT8:
            return Value(tag, struct.unpack("<b", self.bytes(1))[0])
        if tag == VA_INT16:
            return Value(tag, struct.unpack("<h", self.bytes(2))[0])
        if tag == VA_INT32:
            return Value(tag, struct.unpack("<i", self.bytes(4))[0])
        if tag == VA_EXTENDED:
            return Value(tag, extended_value(self.bytes(10)))
        if tag == VA_STRING:
            return Value(tag, self.short())
        if tag == VA_IDENT:
            return Value(tag, self.short().decode("cp1252"))
        if tag in (VA_BINARY, VA_LSTRING):
            return Value(tag, self.bytes(struct.unpack("<I", self.bytes(4))[0]))
        if tag == VA_SET:
            names = []
            while True:
                name = self.short()
                if not name:
                    return Value(tag, names)
                names.append(name.decode("cp1252"))
        if tag in (VA_FALSE, VA_TRUE, VA_NIL):
            return Value(tag)
        raise FormError(f"unknown value tag {tag} at offset {self.pos - 1}")

    def record(self):
        flags = 0
        child_pos = None
        if self.peek() & 0xF0 == 0xF0:
            flags = self.byte() & 0x0F
            if flags & 2:
                child_pos = self.value().payload
        class_name = self.short().decode("cp1252")
        name = self.short().decode("cp1252")
        rec = Record(name, class_name, bool(flags & 1), child_pos)
        while self.peek() != VA_NULL:
            prop = self.short().decode("cp1252")
            rec.properties.append((prop, self.value()))
        self.pos += 1
        while self.peek() != VA_NULL:
            rec.children.append(self.record())
        self.pos += 1
        return rec

    def root(self):
        if self.bytes(4) != b"TPF0":
            raise FormError("no TPF0 signature")
        rec = self.record()
        if self.pos != len(self.data):
            raise FormError("bytes after the root record")
        return rec


def value_text(v):
    if v.tag == VA_LIST:
        return "(" + " ".join(value_text(i) for i in v.payload) + ")"
    if v.tag in (VA_INT8, VA_INT16, VA_INT32):
        return f"int{ {VA_INT8: 8, VA_INT16: 16, VA_INT32: 32}[v.tag] }({v.payload})"
    if v.tag == VA_EXTENDED:
        return repr(v.payload)
    if v.tag in (VA_STRING, VA_LSTRING):
        pieces = []
        run = []
        for b in v.payload:
            if 32 <= b < 127:
                run.append("''" if b == 39 else chr(b))
            else:
                if run:
                    pieces.append("'" + "".join(run) + "'")
                    run = []
                pieces.append(f"#{b}")
        if run:
            pieces.append("'" + "".join(run) + "'")
        text = "".join(pieces) or "''"
        return ("long " if v.tag == VA_LSTRING else "") + text
    if v.tag == VA_IDENT:
        return v.payload
    if v.tag == VA_SET:
        return "[" + ", ".join(v.payload) + "]"
    if v.tag == VA_BINARY:
        return "{" + v.payload.hex().upper() + "}"
    return {VA_FALSE: "False", VA_TRUE: "True", VA_NIL: "nil"}[v.tag]


def record_text(rec, indent=0):
    pad = "  " * indent
    head = "inherited" if rec.inherited else "object"
    pos = f" [{rec.child_pos}]" if rec.child_pos is not None else ""
    lines = [f"{pad}{head} {rec.name}: {rec.class_name}{pos}"]
    for name, value in rec.properties:
        lines.append(f"{pad}  {name} = {value_text(value)}")
    for child in rec.children:
        lines.extend(record_text(child, indent + 1))
    lines.append(f"{pad}end")
    return lines


def main(argv):
    try:
        if len(argv) >= 2 and argv[0] == "--check":
            for path in argv[1:]:
                with open(path, encoding="utf-8") as f:
                    data, root = compile_text(f.read(), path)
                decoded = Decoder(data).root()
                if decoded != root:
                    sys.exit(f"{path}: the compiled resource does not decode to the description")
                again, _ = compile_text("\n".join(record_text(decoded)), path)
                if again != data:
                    sys.exit(f"{path}: the decoded description does not compile to the same bytes")
                print(f"{path}: {len(data)} bytes, round trip exact")
            return
        if len(argv) == 2 and argv[0] == "--dump":
            with open(argv[1], "rb") as f:
                print("\n".join(record_text(Decoder(f.read()).root())))
            return
        if len(argv) != 2:
            sys.exit(__doc__)
        with open(argv[0], encoding="utf-8") as f:
            data, _ = compile_text(f.read(), argv[0])
        with open(argv[1], "wb") as f:
            f.write(data)
    except FormError as e:
        sys.exit(str(e))


if __name__ == "__main__":
    main(sys.argv[1:])
