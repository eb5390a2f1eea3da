#!/usr/bin/env python3
"""Fails on a bare number where production code means a command identifier, a reason code, a content-record kind,
a document state flag or a shape property: each is spelled by its name (kCmd..., kReason..., ck.../cp..., sf...,
sp...). Prints file:line, the family and the number of each; every top folder but tests/, bench/ and the unlayered
ones counts. Comments, strings and declarations of named constants (constexpr int32_t kSave = 180) never count.

A number means one of those where the code says so:
- an argument of a function that takes one (CALLS: ExecuteCommand, InIds, Fail, GetStateFlag, TStateFlagScope,
  SetProp, AppendFieldMark, InsertFormatRecord, ...), or an element of a brace list given there; a number added
  to or taken from something (kCmdFirstZoomFit + 1) is an offset, and the condition of a ?: is not its value;
- a case label of a switch whose other labels name the family, whose expression is a reason or a record kind,
  or whose numbered labels are all identifiers the command table names;
- a comparison, assignment or offset (x - N) with a value named for the family: a command identifier (id,
  command, ...Command, Tag()) against an identifier the table lists; a reason (...reason...); a record kind, a
  local read from a content stream (uint8_t kind = p[off + 1]) or RecordKind(...);
- a field of a row that holds identifiers: TCommandExecutor, or an int32_t field named id, first, last or
  ...Command of a struct of the same file, when every row's number there is a known identifier; an element of
  an integer array named for commands; a return of a function whose other returns name identifiers; an element
  of a range-for list whose loop passes it to one of the functions above.
In commands/, docwindow/ and app/ a named constant whose value is a listed identifier (enum { kCascade = 90000 })
is a second copy of its generated kCmd... name and counts too, unless its name says it holds another quantity
(a sound, a time, a size). State flags and help topics have one named definition each too: a constant that
repeats a TDocStateFlag name with its number (kFlagDerodiZori = 106 beside sfDerodiZori), in commands/,
docwindow/ and app/ any constant named as a state flag (kFlag..., sf...: these folders see every flag enum, so
the flag gets its name there), and anywhere a constant named as a help topic (...Topic..., ...HelpContext...)
whose value the help index lists (use its kHelp... name, foundation/HelpTopics.h) is a second copy.
Known identifiers come from resources/commands/commands.txt: the commands, the further identifiers, the ends of
the ranges and, except in comparisons, the members of the ranges of fewer than a thousand.

    check_names.py                 runs the self-test, then checks the tree and prints the count per family
    check_names.py --root DIR      the same for another tree (an older checkout) with this tree's command table
    check_names.py --self-test     runs only the table of lines it must flag and lines it must pass
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_EXTS = ('.cpp', '.h')
SKIPPED = {'build', 'bench', 'cmake', 'scripts', 'resources', 'tests', '.git', '.ci'}
FAMILIES = ('command', 'reason', 'kind', 'flag', 'prop', 'topic')

# callee -> {argument index: family}; a negative index counts from the end.
CALLS = {
    # command identifiers
    'ExecuteCommand': {0: 'command'}, 'ExecuteCommandWithData': {0: 'command'},
    'IsCommandEnabled': {0: 'command'}, 'IsCommandChecked': {0: 'command'}, 'CommandCheckedState': {0: 'command'},
    'CommandHook': {0: 'command'}, 'FindCommandExecutor': {0: 'command'}, 'IsCommandImplemented': {0: 'command'},
    'IsFormatBrushCommand': {0: 'command'}, 'GetCommandHint': {0: 'command'}, 'GetCommandHotKeyText': {0: 'command'},
    'GetCommandTooltip': {0: 'command'}, 'GetTableItemCaption': {0: 'command'}, 'RunShellCommand': {0: 'command'},
    'RunNested': {0: 'command'}, 'Enabled': {0: 'command'}, 'CheckedFromManager': {0: 'command'},
    'executeCommand': {-1: 'command'}, 'RunHeaderFooterCommand': {1: 'command'},
    'RegisterCommandExecutor': {0: 'command'}, 'InIds': {1: 'command', 2: 'command'},
    'InRange': {1: 'command', 2: 'command'}, 'NewItem': {1: 'command'},
    # reason codes
    'Fail': {1: 'reason'}, 'ReasonText': {0: 'reason'},
    # document state flags
    'GetStateFlag': {0: 'flag'}, 'SetStateFlag': {0: 'flag'}, 'PushStateFlagOn': {0: 'flag'},
    'PushStateFlagOff': {0: 'flag'}, 'TStateFlagScope': {1: 'flag'}, 'TFlagsScope': {1: 'flag'},
    # shape properties
    'GetProp': {0: 'prop'}, 'SetProp': {0: 'prop'}, 'GetPropA': {0: 'prop'}, 'SetPropA': {0: 'prop'},
    'HasProp': {0: 'prop'}, 'RemoveProp': {0: 'prop'},
    # help topics
    'SetHelpContext': {0: 'topic'}, 'ShowTopic': {0: 'topic'}, 'ShowHelpTopic': {0: 'topic'},
    'chooseOpenDocument': {1: 'topic'},
    # content-record kinds
    'InsertFormatRecord': {2: 'kind'}, 'AppendFormatRecord': {1: 'kind'}, 'AppendObjectChar': {0: 'kind'},
    'AppendFieldMark': {0: 'kind'}, 'AppendRecord': {0: 'kind'}, 'ClassOfRecord': {0: 'kind'},
    'IsCharPropKind': {0: 'kind'}, 'IsFieldMarkKind': {0: 'kind'}, 'IsZeroWidthKind': {0: 'kind'},
    'IsCharacterKind': {0: 'kind'},
}
# Aggregates whose fields hold ids: type -> {field position: family}; their brace initialisers, rows of arrays of
# them and assignments to the named fields are checked.
STRUCT_FIELDS = {
    'TCommandExecutor': {0: 'command', 1: 'command'},
}
STRUCT_MEMBERS = {'TCommandExecutor': {'first': 'command', 'last': 'command'}}
# Names of values that hold a command identifier (compared only with known identifiers, since id is common).
COMMAND_NAMES = re.compile(r'^(id|cmd|command|commandId|\w+Command|Tag)$')
COMMAND_FIELD = re.compile(r'^(id|first|last|cmd|command|commandId|\w+Command)$')
REASON_NAMES = re.compile(r'^\w*[Rr]eason\w*$')
KIND_SOURCES = re.compile(r'^RecordKind$')
# Declared types whose values (or whose member) hold a family: type -> (member or None, family).
TYPED_DECLS = {'TShapePropPair': ('Id', 'prop'), 'TShapePropId': (None, 'prop')}
# The names of a family, as a switch's labels name it: read from the enums that declare the kinds and properties.
NAME_PREFIX = {'command': re.compile(r'^kCmd[A-Z]'), 'reason': re.compile(r'^kReason[A-Z]')}
ENUMS = {'kind': (('document/paragraphs/ContentStream.h', 'TContentKind'), ('foundation/FormatRec.h', 'TCharProp')),
         'prop': (('document/shapes/Shape.h', 'TShapePropId'),)}
CONSTANT = re.compile(r'^k[A-Z]')
INTEGER_TYPES = {'int', 'int32_t', 'uint32_t', 'int16_t', 'uint16_t', 'uint8_t', 'int8_t', 'unsigned', 'long'}
CASTS = {'static_cast', 'int32_t', 'uint8_t', 'uint32_t', 'int'}
COMPARISONS = {'==', '!=', '<', '>', '<=', '>=', '&&', '||'}
ARITHMETIC = {'+', '-', '*', '/', '%', '<<', '>>', '&', '|', '^'}

TOKEN = re.compile(r'''
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
  | (?P<number>(?:0[xX][0-9a-fA-F']+|\d[\d']*(?:\.\d+)?(?:[eE][+-]?\d+)?)[uUlLfF]*)
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<punct>::|->|\+\+|--|<<=|>>=|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%&|^]=|\.\.\.|[^\s])
''', re.S | re.X)


class Token:
    __slots__ = ('kind', 'text', 'line', 'pos')

    def __init__(self, kind, text, line, pos=0):
        self.kind, self.text, self.line, self.pos = kind, text, line, pos


def tokenize(text):
    """Tokens without spaces, comments and preprocessor lines; a string is one token."""
    tokens = []
    line, pos, n = 1, 0, len(text)
    line_start = True  # nothing but spaces since the last line break
    while pos < n:
        if line_start and text[pos] == '#':  # a preprocessor line, with its continuations
            end = pos
            while True:
                end = text.find('\n', end)
                if end < 0:
                    end = n
                    break
                if text[end - 1] != '\\':
                    break
                end += 1
            line += text.count('\n', pos, end)
            pos = end
            continue
        m = TOKEN.match(text, pos)
        if not m:
            pos += 1
            line_start = False
            continue
        kind, value = m.lastgroup, m.group(0)
        if m.group('string') is not None:
            kind = 'string'
        if kind not in ('space', 'comment'):
            tokens.append(Token(kind, value, line, m.start()))
        line += value.count('\n')
        line_start = '\n' in value or (line_start and kind == 'space')
        pos = m.end()
    return tokens


def int_value(text):
    text = text.replace("'", '').rstrip('uUlL')
    try:
        return int(text, 0) if not re.fullmatch(r'0\d+', text) else int(text, 8)
    except ValueError:
        return None


def match_brackets(tokens):
    pairs = {'(': ')', '[': ']', '{': '}'}
    match = [-1] * len(tokens)
    stack = []
    for i, t in enumerate(tokens):
        if t.kind != 'punct':
            continue
        if t.text in pairs:
            stack.append(i)
        elif t.text in (')', ']', '}'):
            while stack and pairs[tokens[stack[-1]].text] != t.text:
                stack.pop()
            if stack:
                j = stack.pop()
                match[i], match[j] = j, i
    return match


def read_enum_names(root):
    names = {}
    for family, sources in ENUMS.items():
        for path, enum in sources:
            with open(os.path.join(root, path), encoding='latin-1') as f:
                m = re.search(r'enum\s+' + enum + r'\b[^{]*\{(.*?)\}', f.read(), re.S)
            body = re.sub(r'//[^\n]*', '', m.group(1)) if m else ''
            names.setdefault(family, set()).update(re.findall(r'\b([A-Za-z_]\w*)\s*(?:=[^,]*)?,', body + ','))
    return names


ENUM_NAMES = None


class Checker:
    def __init__(self, command_values):
        global ENUM_NAMES
        if ENUM_NAMES is None:
            ENUM_NAMES = read_enum_names(ROOT)
        self.enum_names = ENUM_NAMES
        self.command_values, self.command_members = command_values
        self.found = []  # (line, family, text)

    # ---- helpers over token ranges
    def split_args(self, start, end):
        """The argument ranges between the brackets at start and end (exclusive)."""
        args = []
        i = start + 1
        first = i
        while i < end:
            t = self.tokens[i]
            if t.kind == 'punct' and t.text in '([{' and self.match[i] > i:
                i = self.match[i] + 1
                continue
            if t.kind == 'punct' and t.text == ',':
                args.append((first, i))
                first = i + 1
            i += 1
        if first < end:  # not after a trailing comma
            args.append((first, end))
        return args

    def bare_numbers(self, start, end):
        """The numbers of an expression that stand for the value itself: the results of a conditional, not its
        condition; not an offset (x + 2), not inside an index or a nested call other than a cast."""
        t = self.tokens
        question = None
        i = start
        while i < end:
            if t[i].text in '([{' and t[i].kind == 'punct' and self.match[i] > i:
                i = self.match[i] + 1
                continue
            if t[i].text == '?':
                question = i
                break
            i += 1
        found = []
        i = question + 1 if question is not None else start
        while i < end:
            x = t[i]
            if x.kind == 'punct' and x.text == '[' and self.match[i] > i:
                i = self.match[i] + 1
                continue
            if x.kind == 'punct' and x.text == '(' and self.match[i] > i:
                prev = t[i - 1] if i > start else None
                if prev is not None and prev.kind == 'ident' and prev.text not in CASTS:
                    i = self.match[i] + 1
                    continue
            if x.kind == 'number' and not self.is_offset_or_compared(i, start, end):
                found.append(i)
            i += 1
        return found

    def is_offset_or_compared(self, i, start, end):
        t = self.tokens
        prev = t[i - 1] if i > start else None
        nxt = t[i + 1] if i + 1 < end else None
        if prev is not None and prev.kind == 'punct' and prev.text in COMPARISONS:
            return True
        if nxt is not None and nxt.kind == 'punct' and nxt.text in COMPARISONS:
            return True
        if prev is not None and prev.kind == 'punct' and prev.text in ARITHMETIC:
            before = t[i - 2] if i - 1 > start else None
            if before is not None and (before.kind in ('ident', 'number') or before.text in (')', ']')):
                return True
        return False

    def flag(self, index, family):
        t = self.tokens[index]
        if family in ('command', 'topic') and int_value(t.text) == 0:
            return  # no command, no topic
        self.found.append((t.line, family, t.text))
        self.positions.append((t.pos, family, t.text))

    def flag_numbers(self, start, end, family, gate=None):
        for i in self.bare_numbers(start, end):
            if gate is None or gate(int_value(self.tokens[i].text)):
                self.flag(i, family)

    def flag_in_braces(self, start, end, fields):
        """A brace initialiser: fields maps positions to families; 'all' covers every element."""
        for position, (a, b) in enumerate(self.split_args(start, end)):
            family = fields.get('all', fields.get(position))
            if family is None:
                continue
            t = self.tokens[a] if a < b else None
            if t is not None and t.kind == 'punct' and t.text == '{' and self.match[a] == b - 1:
                self.flag_in_braces(a, b - 1, fields)
            elif family == 'gated command':
                self.flag_numbers(a, b, 'command', self.is_command)
            else:
                self.flag_numbers(a, b, family)

    def is_command(self, value):
        return value is not None and value in self.command_members

    def is_listed_command(self, value):
        return value is not None and value in self.command_values

    # ---- the rules
    def check(self, text):
        self.tokens = tokenize(text)
        self.match = match_brackets(self.tokens)
        self.found = []
        self.positions = []
        self.typed_locals = self.collect_typed_locals()
        self.structs = self.collect_structs()
        self.typed_names = self.collect_typed_names()
        tokens = self.tokens
        self.check_returns()
        for i, t in enumerate(tokens):
            if t.kind == 'ident':
                self.check_call(i)
                self.check_typed_declaration(i)
                if t.text == 'switch':
                    self.check_switch(i)
                if t.text == 'for':
                    self.check_range_for(i)
            elif t.kind == 'number':
                self.check_comparison(i)
        return sorted(set(self.found))

    def function_bodies(self):
        """The (open, close) braces of every function and lambda body."""
        t = self.tokens
        bodies = []
        for k, x in enumerate(t):
            if x.text != '{' or self.match[k] < 0:
                continue
            j = k - 1
            while j >= 0 and t[j].text in ('const', 'override', 'noexcept', 'final', 'mutable'):
                j -= 1
            if j < 0 or t[j].text != ')' or self.match[j] < 0:
                continue
            before = t[self.match[j] - 1] if self.match[j] > 0 else None
            if before is not None and (before.text == ']' or (before.kind == 'ident' and before.text not in
                                                               ('if', 'for', 'while', 'switch', 'catch'))):
                bodies.append((k, self.match[k]))
        return bodies

    def check_returns(self):
        """A function that returns named command identifiers returns no bare one."""
        t = self.tokens
        bodies = self.function_bodies()
        returns = {}
        for k, x in enumerate(t):
            if x.text != 'return':
                continue
            inner = [b for b in bodies if b[0] < k < b[1]]
            if not inner:
                continue
            body = max(inner)
            end = k + 1
            while end < len(t) and t[end].text != ';':
                end += 1
            returns.setdefault(body, []).append((k + 1, end))
        for spans in returns.values():
            named = any(NAME_PREFIX['command'].match(t[q].text) for a, b in spans for q in range(a, b))
            if named:
                for a, b in spans:
                    self.flag_numbers(a, b, 'command', self.is_command)

    def collect_typed_locals(self):
        """Record kinds held in locals: uint8_t kind = p[off + 1]; = record[1]; = RecordKind(...), each with the
        token span of its block."""
        names = {}
        t = self.tokens
        for i in range(len(t) - 3):
            if not (t[i].kind == 'ident' and t[i].text in INTEGER_TYPES and t[i + 1].kind == 'ident' and
                    t[i + 2].text == '='):
                continue
            name = t[i + 1].text
            j = i + 3
            typed = False
            if t[j].kind == 'ident' and KIND_SOURCES.match(t[j].text):
                typed = True
            elif t[j].kind == 'ident' and j + 1 < len(t) and t[j + 1].text == '[' and re.search(r'[Kk]ind', name):
                close = self.match[j + 1]
                inner = ''.join(x.text for x in t[j + 2:close])
                typed = re.fullmatch(r'(\w+\+)?1', inner) is not None
            if typed:
                names.setdefault(name, []).append((i, self.block_end(i)))
        return names

    def collect_typed_names(self):
        """Names declared of a type that holds a family: a TShapePropPair's Id, a TShapePropId; with their blocks."""
        names = {}
        t = self.tokens
        for i in range(len(t) - 2):
            if t[i].text not in TYPED_DECLS:
                continue
            k = i + 1
            while k < len(t) and t[k].text in ('&', '*', 'const'):
                k += 1
            if k < len(t) and t[k].kind == 'ident':
                member, family = TYPED_DECLS[t[i].text]
                names.setdefault(t[k].text, []).append((i, self.block_end(i), member, family))
        return names

    def block_end(self, i):
        """The index of the brace that closes the block holding token i."""
        depth = 0
        for k in range(i - 1, -1, -1):
            x = self.tokens[k]
            if x.text == '}':
                depth += 1
            elif x.text == '{':
                if depth == 0:
                    return self.match[k] if self.match[k] > k else len(self.tokens)
                depth -= 1
        return len(self.tokens)

    def callee(self, i):
        """The called name when token i is a name followed by '(' or, for a declared variable, the type."""
        t = self.tokens
        if i + 1 >= len(t) or t[i + 1].text not in ('(', '{'):
            return None, None
        name = t[i].text
        if t[i + 1].text == '(' and name in CALLS:
            return name, i + 1
        # TStateFlagScope scope(doc, ...): the type names the arguments
        if i > 0 and t[i - 1].kind == 'ident' and t[i - 1].text in CALLS:
            return t[i - 1].text, i + 1
        if t[i + 1].text == '{' and name in CALLS and i > 0 and t[i - 1].text != 'struct':
            return name, i + 1
        return None, None

    def check_call(self, i):
        name, open_at = self.callee(i)
        if name is None:
            return
        close = self.match[open_at]
        if close < 0:
            return
        args = self.split_args(open_at, close)
        for index, family in CALLS[name].items():
            k = index if index >= 0 else len(args) + index
            if not 0 <= k < len(args):
                continue
            a, b = args[k]
            if a < b and self.tokens[a].text == '{' and self.match[a] == b - 1:
                fields = {'all': family} if name != 'RegisterCommandExecutor' else STRUCT_FIELDS['TCommandExecutor']
                self.flag_in_braces(a, b - 1, fields)
            else:
                self.flag_numbers(a, b, family)

    def collect_structs(self):
        """The aggregates of this file whose fields hold command identifiers: struct TRow { int32_t id; ... };
        such a field is named id, first, last or ...Command, and a row's value there counts when it is a known
        identifier."""
        structs = dict(STRUCT_FIELDS)
        t = self.tokens
        for i in range(len(t) - 2):
            if t[i].text != 'struct' or t[i + 1].kind != 'ident' or t[i + 2].text != '{' or self.match[i + 2] < 0:
                continue
            fields, position = {}, 0
            k, end = i + 3, self.match[i + 2]
            while k < end:
                if t[k].text == '(' and self.match[k] > k:  # a member function
                    k = self.match[k] + 1
                    continue
                if t[k].text == '{' and self.match[k] > k:
                    k = self.match[k] + 1
                    continue
                if t[k].kind == 'ident' and k + 1 < end and t[k + 1].text in (',', ';', '=', '['):
                    declared = k - 1
                    while t[declared].text == ',':  # int32_t first, last;
                        declared -= 2
                    if COMMAND_FIELD.match(t[k].text) and t[declared].text == 'int32_t':
                        fields[position] = 'gated command'
                    position += 1
                    while k < end and t[k].text not in (',', ';'):
                        k += 1
                k += 1
            if fields:
                structs[t[i + 1].text] = fields
        return structs

    def check_typed_declaration(self, i):
        """T x{...}; T x = {...}; T xs[] = {{...}, ...}; std::array<T, n> xs = {{...}}; x.field = N for a T x;
        int32_t kCommands[] = {...}."""
        t = self.tokens
        name = t[i].text
        if name == 'array' and i + 3 < len(t) and t[i + 1].text == '<' and t[i + 2].text in self.structs:
            j = i + 3
            while j < len(t) and t[j].text != '>':
                j += 1
            if j + 3 < len(t) and t[j + 1].kind == 'ident' and t[j + 2].text == '=' and t[j + 3].text == '{':
                self.flag_struct_initializer(j + 3, t[i + 2].text)
            return
        if name in self.structs and i + 1 < len(t) and t[i + 1].kind == 'ident':
            j = i + 2
            while j < len(t) and t[j].text == '[' and self.match[j] > j:
                j = self.match[j] + 1
            if j < len(t) and t[j].text == '=':
                j += 1
            if j < len(t) and t[j].text == '{' and self.match[j] > j:
                self.flag_struct_initializer(j, name)
            if name in STRUCT_MEMBERS:
                self.check_member_assignments(t[i + 1].text, name)
        if name in INTEGER_TYPES and i + 2 < len(t) and t[i + 1].kind == 'ident' and t[i + 2].text == '[' and \
                re.search(r'Command|Cmd', t[i + 1].text):
            j = self.match[i + 2] + 1
            if 0 < j < len(t) and t[j].text == '=':
                j += 1
            if 0 < j < len(t) and t[j].text == '{' and self.match[j] > j:
                self.flag_in_braces(j, self.match[j], {'all': 'command'})

    def flag_struct_initializer(self, open_at, type_name):
        close = self.match[open_at]
        args = self.split_args(open_at, close)
        rows = [(a, b) for a, b in args if a < b and self.tokens[a].text == '{' and self.match[a] == b - 1]
        if len(rows) == 1 == len(args):  # {{rows}}: the braces of a std::array around its array
            inner = self.split_args(rows[0][0], rows[0][1] - 1)
            if inner and all(a < b and self.tokens[a].text == '{' and self.match[a] == b - 1 for a, b in inner):
                rows, args = inner, inner
        if rows and len(rows) == len(args):  # an array of rows
            fields = dict(self.structs[type_name])
            for position, family in fields.items():
                # a field holds identifiers in this table when each of its numbers is one
                if family == 'gated command':
                    values = [int_value(self.tokens[a].text) for a, b in rows
                              for a, b in self.split_args(a, b - 1)[position:position + 1]
                              if b - a == 1 and self.tokens[a].kind == 'number']
                    if not all(self.is_command(v) for v in values):
                        fields[position] = None
            for a, b in rows:
                self.flag_in_braces(a, b - 1, fields)
        else:
            self.flag_in_braces(open_at, close, self.structs[type_name])

    def check_member_assignments(self, variable, type_name):
        t = self.tokens
        members = STRUCT_MEMBERS.get(type_name, {})
        for k in range(len(t) - 4):
            if t[k].text == variable and t[k + 1].text == '.' and t[k + 2].text in members and t[k + 3].text == '=':
                end = k + 4
                while end < len(t) and t[end].text not in (';', ','):
                    end += 1
                self.flag_numbers(k + 4, end, members[t[k + 2].text])

    def check_range_for(self, i):
        """for (int32_t id : {3360, 3380}): a list of what the loop passes to a taker, or of a named value."""
        t = self.tokens
        if i + 1 >= len(t) or t[i + 1].text != '(':
            return
        close = self.match[i + 1]
        for k in range(i + 2, close - 1):
            if t[k].text == ':' and t[k - 1].kind == 'ident' and t[k + 1].text == '{':
                family = self.family_taken(t[k - 1].text, close + 1) or self.family_of_name(t[k - 1].text, k)
                if family:
                    end = self.match[k + 1]
                    gate = self.is_command if family == 'command' else None
                    for a, b in self.split_args(k + 1, end):
                        self.flag_numbers(a, b, family, gate)
                return

    def family_taken(self, name, start):
        """The family of the argument a loop body passes the name as, to one of the known takers."""
        t = self.tokens
        end = self.match[start] if t[start].text == '{' and self.match[start] > start else start
        while end < len(t) and t[end].text != ';' and t[start].text != '{':
            end += 1
        for k in range(start, min(end, len(t) - 1)):
            if t[k].kind == 'ident' and t[k].text in CALLS and t[k + 1].text == '(' and self.match[k + 1] > k:
                for index, (a, b) in enumerate(self.split_args(k + 1, self.match[k + 1])):
                    if b - a == 1 and t[a].text == name and index in CALLS[t[k].text]:
                        return CALLS[t[k].text][index]
        return None

    def family_of_name(self, name, at=None, alone=True):
        if alone and at is not None and any(a < at < b for a, b in self.typed_locals.get(name, ())):
            return 'kind'
        if REASON_NAMES.match(name):
            return 'reason'
        if COMMAND_NAMES.match(name):
            return 'command'
        return None

    def check_switch(self, i):
        t = self.tokens
        if i + 1 >= len(t) or t[i + 1].text != '(':
            return
        close = self.match[i + 1]
        if close < 0 or close + 1 >= len(t) or t[close + 1].text != '{':
            return
        expression = [x for x in t[i + 2:close]]
        body_start, body_end = close + 1, self.match[close + 1]
        labels = []  # (first token, end token)
        k = body_start + 1
        while k < body_end:
            if t[k].text == 'switch' and k + 1 < body_end and t[k + 1].text == '(':
                inner_close = self.match[k + 1]
                if inner_close > 0 and inner_close + 1 < body_end and t[inner_close + 1].text == '{':
                    k = self.match[inner_close + 1] + 1
                    continue
            if t[k].text == 'case':
                end = k + 1
                while end < body_end and t[end].text != ':':
                    end += 1
                labels.append((k + 1, end))
                k = end
            k += 1
        if not labels:
            return
        family = None
        for a, b in labels:
            for x in t[a:b]:
                if x.kind == 'ident':
                    family = family or self.family_of_label(x.text)
        if family is None:
            key = self.operand_key(expression)
            named = self.family_of_name(key, i, len(expression) == 1) if key else None
            if key and KIND_SOURCES.match(key):
                named = 'kind'
            if named in ('reason', 'kind'):
                family = named
            elif named == 'command':
                numbers = [x for a, b in labels for x in t[a:b] if x.kind == 'number']
                if numbers and all(self.is_command(int_value(x.text)) for x in numbers):
                    family = 'command'
        if family is None:
            return
        for a, b in labels:
            for k in range(a, b):
                if t[k].kind == 'number':
                    self.flag(k, family)

    def family_of_label(self, name):
        for family, prefix in NAME_PREFIX.items():
            if prefix.match(name):
                return family
        for family, names in self.enum_names.items():
            if name in names:
                return family
        return None

    def operand_key(self, tokens):
        """The name an operand ends with: id, c.wrapCommand, item.Tag(), RecordKind(par, at), reason[level]."""
        k = len(tokens) - 1
        while k >= 0 and tokens[k].text in (')', ']'):
            # skip a trailing call or index back to its name
            depth = 0
            while k >= 0:
                if tokens[k].text in (')', ']'):
                    depth += 1
                elif tokens[k].text in ('(', '['):
                    depth -= 1
                    if depth == 0:
                        k -= 1
                        break
                k -= 1
        if k >= 0 and tokens[k].kind == 'ident':
            return tokens[k].text
        return None

    def check_comparison(self, i):
        """N op x, x op N for op in == != < > <= >= and =, x - N: x names a family."""
        t = self.tokens
        value = int_value(t[i].text)
        ops = ('==', '!=', '<', '>', '<=', '>=', '=')
        # x op N
        if i >= 2 and t[i - 1].kind == 'punct' and (t[i - 1].text in ops or t[i - 1].text == '-'):
            operand = self.operand_before(i - 1)
            if operand and not (t[i - 1].text == '-' and not operand):
                self.judge(i, operand, value)
                return
        # N op x
        if i + 2 < len(t) and t[i + 1].kind == 'punct' and t[i + 1].text in ops[:-1]:
            operand = self.operand_after(i + 1)
            if operand:
                self.judge(i, operand, value)

    def judge(self, i, operand, value):
        key = self.operand_key(operand)
        if key is None or CONSTANT.match(key):
            return  # constexpr int32_t kSaveCommand = 180: a declared name
        if KIND_SOURCES.match(key) and operand[-1].text == ')':
            self.flag(i, 'kind')
            return
        for start, end, member, typed in self.typed_names.get(operand[0].text, ()):
            shape = [operand[0].text] + ([member] if member else [])
            if start < i < end and [x.text for x in operand if x.text != '.'] == shape:
                self.flag(i, typed)
                return
        family = self.family_of_name(key, i, len(operand) == 1)
        if family == 'command' and not self.is_listed_command(value):
            return
        if family == 'command' and key == 'Tag' and operand[-1].text != ')':
            return
        if family:
            self.flag(i, family)

    def operand_before(self, op_index):
        """The postfix expression that ends just before op_index (a.b->c[i](x))."""
        t = self.tokens
        k = op_index - 1
        start = op_index
        while k >= 0:
            x = t[k]
            if x.text in (')', ']') and self.match[k] >= 0:
                k = self.match[k] - 1
                continue
            if x.kind == 'ident':
                start = k
                if k >= 1 and t[k - 1].text in ('.', '->', '::'):
                    k -= 2
                    continue
                break
            break
        if start >= op_index:
            return None
        return t[start:op_index]

    def operand_after(self, op_index):
        t = self.tokens
        k = op_index + 1
        while k < len(t) and t[k].text in ('*', '&', '!'):
            k += 1
        start = k
        while k < len(t):
            x = t[k]
            if x.kind == 'ident':
                k += 1
                if k < len(t) and t[k].text in ('(', '[') and self.match[k] > k:
                    k = self.match[k] + 1
                while k < len(t) and t[k].text in ('(', '[') and self.match[k] > k:
                    k = self.match[k] + 1
                if k < len(t) and t[k].text in ('.', '->', '::'):
                    k += 1
                    continue
                break
            break
        if k <= start:
            return None
        return t[start:k]


def read_command_values(table):
    """Every identifier commands.txt names (the commands, the ranges' ends and the declared identifiers), and those
    with the members of the small ranges."""
    values, members = set(), set()
    section = None
    with open(table, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\r\n')
            if not line.strip() or line.startswith('#'):
                continue
            if line.startswith('[') and line.endswith(']'):
                section = line[1:-1]
                continue
            fields = line.split('\t')
            if section in ('commands', 'identifiers') and fields[0].lstrip('-').isdigit():
                values.add(int(fields[0]))
            elif section == 'ranges':
                first, last = int(fields[0]), int(fields[1])
                values.update((first, last))
                # the members of a family inside a range count too, in labels, rows and returns (not in
                # comparisons, where an id of another kind meets them more often: language 1024)
                if last - first < 1000:
                    members.update(range(first + 1, last))
    return values, values | members


def source_files(root):
    for entry in sorted(os.listdir(root)):
        path = os.path.join(root, entry)
        if not os.path.isdir(path) or entry in SKIPPED or entry.startswith('.'):
            continue
        for folder, dirs, files in os.walk(path):
            dirs.sort()
            dirs[:] = [d for d in dirs if not d.startswith('.')]
            for name in sorted(files):
                if name.endswith(SOURCE_EXTS):
                    yield os.path.join(folder, name)


# ---- second copies: in the folders that see the generated header, a named constant (kName = N) whose value is
# an identifier the command table names duplicates its kCmd... name, and would miss a renumbering.
COPY_FOLDERS = ('commands', 'docwindow', 'app')
# Words of a constant's name that say it holds another quantity (a sound, a time, a size, a limit) whose value
# may equal an identifier by chance.
OTHER_QUANTITIES = {'Sound', 'Ms', 'Seconds', 'Interval', 'Delay', 'Timer', 'Age', 'Size', 'Width', 'Height',
                    'Step', 'Limit', 'Max', 'Min', 'Count', 'Bytes', 'Twips', 'Topic', 'Message', 'Cursor'}


def local_copies(text, command_values):
    """(line, name, value) of every named constant of the text that copies a listed command identifier."""
    listed = command_values[0]
    tokens = tokenize(text)
    found = []
    for i in range(len(tokens) - 3):
        name, assign, number, end = tokens[i:i + 4]
        if name.kind != 'ident' or not CONSTANT.match(name.text) or name.text.startswith('kCmd'):
            continue
        if assign.text != '=' or number.kind != 'number' or end.text not in (',', ';', '}'):
            continue
        value = int_value(number.text)
        if value is None or value not in listed:
            continue
        if set(re.findall(r'[A-Z][a-z]*', name.text[1:])) & OTHER_QUANTITIES:
            continue
        found.append((name.line, name.text, value))
    return found


def in_copy_folder(rel):
    return rel.replace(os.sep, '/').split('/', 1)[0] in COPY_FOLDERS


# ---- second copies of state flags and help topics
FLAG_ENUM = 'TDocStateFlag'
FLAG_NAME = re.compile(r'^(?:kFlag|sf)([A-Z]\w*)$')
TOPIC_NAME = re.compile(r'Topic|HelpContext')


def read_flag_names(root):
    """{stem: value} of the model's state flags (sfDerodiZori = 106 -> DerodiZori: 106), from the one enum that
    declares them, wherever in document/ it lives; and that header's path."""
    paths = (os.path.join(folder, name) for folder, _, files in sorted(os.walk(os.path.join(root, 'document')))
             for name in sorted(files) if name.endswith('.h'))
    for path in paths:
        with open(path, encoding='latin-1') as f:
            text = f.read()
        m = re.search(r'enum\s+' + FLAG_ENUM + r'\b[^{]*\{(.*?)\}', text, re.S)
        if m:
            body = re.sub(r'//[^\n]*', '', m.group(1))
            names = {n: int_value(v) for n, v in re.findall(r'\bsf(\w+)\s*=\s*(\w+)', body)}
            return names, os.path.relpath(path, root).replace(os.sep, '/')
    return {}, None


def read_help_topics(root):
    """The identifiers the help index lists."""
    topics = set()
    with open(os.path.join(root, 'resources', 'help', 'HelpIndex.table.txt'), encoding='utf-8') as f:
        for line in f:
            ident = line.split('\t', 1)[0].strip()
            if ident and not line.startswith('#') and re.fullmatch(r'-?\d+', ident):
                topics.add(int(ident))
    return topics


def named_constants(tokens):
    """(line, name, value) of every kName = N / sfName = N of the tokens (constants and enumerators)."""
    for i in range(len(tokens) - 3):
        name, assign, number, end = tokens[i:i + 4]
        if name.kind != 'ident' or assign.text != '=' or number.kind != 'number' or end.text not in (',', ';', '}'):
            continue
        if i > 0 and tokens[i - 1].text in ('.', '->'):
            continue  # an assignment to a member
        value = int_value(number.text)
        if value is not None:
            yield name.line, name.text, value


def flag_and_topic_copies(text, rel, flags, topics, flag_header=None):
    """(line, name, value, what) of every constant of the text that copies a named state flag or help topic."""
    found = []
    if rel.replace(os.sep, '/') == flag_header:
        flags = {}  # the names' own declaration
    everywhere_flags = in_copy_folder(rel)
    for line, name, value in named_constants(tokenize(text)):
        m = FLAG_NAME.match(name)
        if m and (everywhere_flags or flags.get(m.group(1)) == value):
            found.append((line, name, value, 'state flag'))
        elif CONSTANT.match(name) and TOPIC_NAME.search(name) and value in topics:
            found.append((line, name, value, 'help topic'))
    return found


# ---- the self-test: lines it must flag (with the family) and lines it must pass
MUST_FLAG = [
    ('switch (id) {\n    case 816:\n        return true;\n}', 'command'),
    ('switch (id) {\n    case kCmdSaveDocument: case 8166: break;\n}', 'command'),
    ('switch (id) { case 100: case 180: break; }', 'command'),
    ('CommandManager().ExecuteCommand(3340);', 'command'),
    ('CommandManager().ExecuteCommand(font ? 705 : 704);', 'command'),
    ('CommandManager().ExecuteCommandWithData(212100, &data);', 'command'),
    ('if (InIds(id, 4230, 4242)) return true;', 'command'),
    ('RegisterCommandExecutor({206000, 208999, ExecuteViewData, HandlesViewData});', 'command'),
    ('TCommandExecutor file;\nfile.first = 100;', 'command'),
    ('if (id == 3360 || id >= 3380) return true;', 'command'),
    ('return id == 15095 ? !movesWithText : movesWithText;', 'command'),
    ('const uint8_t depth = static_cast<uint8_t>(id - 15050);', 'command'),
    ('if (c.wrapCommand == 15081) return 1;', 'command'),
    ('int32_t defaultPasteCommand = 3360;', 'command'),
    ('for (int32_t id : {3680, 3700}) Register(id);', 'command'),
    ('const int32_t kFormatBrushCommandIds[3] = {12120, 12140, 9080};', 'command'),
    ('int32_t Paste() {\n    if (a) return kCmdPaste;\n    return 3382;\n}', 'command'),
    ('struct TRow {\n    int32_t id;\n    int kind;\n};\nconst TRow kRows[] = {{15081, 0}, {15082, 2}};', 'command'),
    ('struct TRange {\n    int32_t first, last;\n};\nstd::array<TRange, 1> kRanges = {{{206000, 208999}}};',
     'command'),
    ('if (!ok) return Fail(r, 79);', 'reason'),
    ('inline bool NoShapes(const TCommandContext& c, uint8_t& reason) { return !c.shapes || Fail(reason, 108); }',
     'reason'),
    ('c.listStartNewReason = 47;', 'reason'),
    ('if (c.mergeCellsReason == 49) return false;', 'reason'),
    ('InsertFormatRecord(Par->Content, 0, 29, static_cast<int32_t>(field->Handle()));', 'kind'),
    ('Par->AppendFieldMark(30, field->Handle());', 'kind'),
    ('AppendFormatRecord(fragment, 23, 2);', 'kind'),
    ('if (RecordKind(par, at) == 29) return at;', 'kind'),
    ('const uint8_t kind = RecordKind(par, *it);\nif (kind == 30) return;', 'kind'),
    ('const uint8_t kind = p[off + 1];\nswitch (kind) { case 25: break; }', 'kind'),
    ('switch (p[1]) { case ckFieldStart: case 30: break; }', 'kind'),
    ('switch (pair.Id) { case spPosH: case 913: break; }', 'prop'),
    ('if (doc.GetStateFlag(50)) return;', 'flag'),
    ('doc->SetStateFlag(106, true);', 'flag'),
    ('TStateFlagScope listFlag(doc, 133, true);', 'flag'),
    ('TFlagsScope quiet(doc, {13, sfNoCaretScroll}, true);', 'flag'),
    ('doc.PushStateFlagOn(90);', 'flag'),
    ('for (uint8_t id : {uint8_t{sfNoView}, uint8_t{92}})\n    SetStateFlag(id, true);', 'flag'),
    ('if (!props.HasProp(944)) props.SetProp(944, 1);', 'prop'),
    ('props.SetProp(954, 1);', 'prop'),
    ('int32_t height = props.GetProp(0x395);', 'prop'),
    ('#include "document/Doc.h"\n#define NAME(x) x\nif (doc.GetStateFlag(50)) return;', 'flag'),
    ('TStateFlagScope(doc, 13, true);', 'flag'),
    ('container->AddIntAttr("distL", props.GetProp(900));', 'prop'),
    ('if (HasAttr(*container, kDist[k])) p.SetProp(900 + k, 0);', 'prop'),
    ('const TShapePropPair& pair = props.Pair(i);\nif (pair.Id <= 262 || pair.Id == 944) continue;', 'prop'),
]
MUST_PASS = [
    'switch (id) {\n    case kCmdSaveDocument:\n        return true;\n}',
    'switch (id) { case 1: break; case 2: break; case 100: break; }',  # timers, not commands
    'switch (size) { case 2: case 3: break; }',
    'constexpr int32_t kSaveCommand = 180;',
    'constexpr uint8_t kReasonNotAvailableYet = 112;',
    'root.Add(NewItem("-", 0));',
    'CommandManager().ExecuteCommand(kCmdFirstZoom + 3);',
    'CommandManager().ExecuteCommand(id);',
    'if (id == kCmdFind || id - kCmdFind < 3) return;',
    'if (InIds(id, kCmdFirstBrowse, kCmdLastBrowse)) return true;',
    'return Fail(r, c.mergeCellsReason);',
    'return NeedDoc(c, r) && (c.needsSaving || Fail(r, kReasonNoSaveNeeded));',
    'if (kind == 2) return;',  # a kind that is not a record's
    'switch (kind) { case ckFontColor: break; case 3: break; }',  # the hot keys' complex kinds
    'void A(const uint8_t* p) { const uint8_t kind = p[1]; }\nvoid B(int kind) { if (kind == 2) return; }',
    'const uint8_t kind = p[off + 1];\nif (stop.kind == 6) return;',
    'const uint8_t kind = p[off + 1];\nif (kind == ckFieldStart) return;',
    'AppendFormatRecord(fragment, ckSpecialChar, 2);',
    'InsertFormatRecord(buffer, 0, cpBold, 1);',
    'doc.SetStateFlag(sfNeverSaved, true);',
    'TStateFlagScope scope(doc, sfNoRepaint, true);',
    'props.SetProp(spBehindDocument, 1);',
    'int32_t id = props.GetProp(spPosH) + 2;',
    'if (id > 1024) f[cpLanguage] = id;',  # a language, compared with a number no command has
    'const int n = id - 9;',
    'SetClientWidth(420);',
    'const char* s = "ExecuteCommand(3340)"; // ExecuteCommand(3340)',
    '/* SetProp(954, 1) */ R"(GetStateFlag(50))";',
    '#define FLAG GetStateFlag(50)',
    'doc.SetStateFlag(id, true);',
    'int GetStateFlagCount() { return 256; }',
    'x = GetProp(id);',
    'std::clamp(zoom, 10, 500);',
    'ExecuteCommand(ids[2]);',
    'ExecuteCommand(CommandOfItem(3));',
    'const TShapePropPair& pair = props.Pair(i);\nif (pair.Value == 944 || pair.Id == spPib) continue;',
    'int32_t Width() {\n    if (a) return kCmdPaste;\n    return 2;\n}',  # 2 is no command
    'struct TSpan {\n    int32_t first, last;\n};\nconst TSpan kSpans[] = {{1, 7}, {8, 9}};',
    'struct TRange {\n    uint16_t first, last;\n};\nconst TRange kPages[] = {{280, 290}};',
    'struct TRange {\n    int32_t first, last;\n};\nconst TRange kPages[] = {{280, 290}, {0, 127}};',
]


# Lines and how many second copies of an identifier each holds.
COPY_CASES = [
    ('enum : int32_t {\n    kCascade = 90000, kTileHorizontal = 90020,\n};', 2),
    ('constexpr int32_t kZoomIn = 6196, kZoomOut = 6195;', 2),
    ('constexpr int32_t kMinimizeAll = 90060;', 1),  # "Minimize" is no minimum
    ('constexpr int32_t kPrintCommand = 0x118;', 1),
    ('constexpr int32_t kWindowFirst = kCmdFirstWindow, kWindowLast = kCmdLastWindow;', 0),
    ('constexpr int32_t kSoundKeystroke = 12000, kSoundSpace = 12300;', 0),
    ('constexpr int32_t kRepeatInterval = 3000;', 0),
    ('constexpr int32_t kTableFirst = kCmdInsertTable + 0;', 0),
    ('// kCascade = 90000\nconst char* s = "kCascade = 90000";', 0),
    ('if (kCascade == 90000) return;', 0),
]


# Lines of a file and how many second copies of a state flag or a help topic each holds.
FLAG_TOPIC_COPY_CASES = [
    ('app/DocDispatcher.cpp', 'constexpr uint8_t kFlagDerodiZori = 106;', 1),
    ('formats/rtf/RtfWriterTables.cpp', 'constexpr uint8_t kFlagDerodiZori = 106, kFlagBackup = 79;', 1),
    ('layout/paint/LineSpellMarks.cpp', 'constexpr uint8_t kFlagSpellChecking = 123;', 0),  # no name to copy yet
    ('commands/executors/ViewModeCommands.cpp', 'enum : uint8_t {\n    sfShowDocTextOff = 125, sfTempDraftView = 152,\n};', 2),
    ('docwindow/DocFormMouseClicks.cpp', 'constexpr uint8_t kFlagMousePress = 9;', 1),
    ('formats/rtf/RtfWriter.cpp', 'constexpr uint8_t sfDerodiZori = 106;', 1),
    ('document/Doc.h', 'enum TDocStateFlag : uint8_t {\n    sfDerodiZori = 106,\n};', 0),
    ('layout/Other.cpp', 'constexpr uint8_t kFlagDerodiZori = 107;', 0),  # another number: another flag
    ('app/MainForm.cpp', 'constexpr uint32_t kSyncScrollFlag = 0x1000;', 0),  # an option bit
    ('framework/controls/HotKey.cpp', 'constexpr uint8_t kFlagShift = 1;', 0),
    ('commands/executors/WindowCommands.cpp', 'constexpr int32_t kActivateWindowTopic = 35000;', 1),
    ('dialogs/BackupFilesForm.cpp', 'constexpr int32_t kHelpTopic = 31000;', 1),
    ('commands/help/HelpCommands.cpp', 'constexpr int32_t kTopicsFirst = 100060;', 0),  # no topic of the index
    ('commands/help/HelpManager.cpp', 'constexpr int32_t kHelpSound = 31000;', 0),  # not named as a topic
    ('app/MainForm.cpp', '// kFlagDerodiZori = 106\nconst char* s = "kHelpTopic = 31000";', 0),
    ('app/MainForm.cpp', 'info.kFlagX = 106; flags.sfNoRepaint = 1;', 0),  # assignments, no constants
]
FLAG_TOPIC_TEST_NAMES = ({'DerodiZori': 106, 'Backup': 12}, {31000, 35000}, 'document/Doc.h')


def self_test(command_values):
    failures = []
    for text, family in MUST_FLAG:
        found = Checker(command_values).check(text)
        if not found or any(f != family for _, f, _ in found):
            failures.append(f'must flag as {family}: {text!r} -> {found}')
    for text in MUST_PASS:
        found = Checker(command_values).check(text)
        if found:
            failures.append(f'must pass: {text!r} -> {found}')
    for text, count in COPY_CASES:
        found = local_copies(text, command_values)
        if len(found) != count:
            failures.append(f'second copies: {text!r} -> {found}, expected {count}')
    flags, topics, header = FLAG_TOPIC_TEST_NAMES
    for rel, text, count in FLAG_TOPIC_COPY_CASES:
        found = flag_and_topic_copies(text, rel, flags, topics, header)
        if len(found) != count:
            failures.append(f'second copies in {rel}: {text!r} -> {found}, expected {count}')
    for f in failures:
        print(f)
    return failures


def main(argv):
    table = os.path.join(ROOT, 'resources', 'commands', 'commands.txt')
    command_values = read_command_values(table)
    # the identifiers the self-test's lines use (8166 stands for a typo), with 1024 as a member of a range only:
    # a comparison must not take it for an identifier
    listed = command_values[0] | {100, 180, 816, 3340, 3360, 3380, 3680, 3700, 4230, 4242, 704, 705, 8166, 15050,
                                  15081, 15095, 206000, 208999, 212100, 12120, 12140, 9080}
    test_values = (listed, command_values[1] | listed | {15082, 3382, 1024})
    failures = self_test(test_values)
    if '--self-test' in argv:
        print('names check: self-test passed' if not failures else f'{len(failures)} self-test case(s) failed')
        return 1 if failures else 0
    root = ROOT
    if '--root' in argv:
        root = os.path.abspath(argv[argv.index('--root') + 1])
    counts = {f: 0 for f in FAMILIES}
    problems = []
    flags, flag_header = read_flag_names(root)
    topics = read_help_topics(root)
    for path in source_files(root):
        with open(path, encoding='latin-1') as f:
            text = f.read()
        rel = os.path.relpath(path, root)
        for line, family, number in Checker(command_values).check(text):
            counts[family] += 1
            problems.append(f'{rel}:{line}: bare {family} {number}')
        if in_copy_folder(rel):
            for line, name, number in local_copies(text, command_values):
                counts['command'] += 1
                problems.append(f'{rel}:{line}: {name} = {number} copies a command identifier: use its kCmd name')
        for line, name, number, what in flag_and_topic_copies(text, rel, flags, topics, flag_header):
            counts['flag' if what == 'state flag' else 'topic'] += 1
            where = 'its sf name (document/Doc.h, or the folder\'s flag enum)' if what == 'state flag' else \
                'its kHelp name (foundation/HelpTopics.h)'
            problems.append(f'{rel}:{line}: {name} = {number} copies a {what}: use {where}')
    for p in problems:
        print(p)
    summary = ', '.join(f'{family} {counts[family]}' for family in FAMILIES)
    if failures:
        print(f'{len(failures)} self-test case(s) failed')
    if problems:
        print(f'{len(problems)} bare id(s) in production code ({summary})')
    else:
        print('names: no bare id in production code')
    return 1 if problems or failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
