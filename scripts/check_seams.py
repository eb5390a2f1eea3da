#!/usr/bin/env python3
"""Fails on a seam entry that nothing in the program answers.

A seam table is a struct T<Name>Services or T<Name>Hooks of function pointers that a lower folder declares
and a higher one installs (foundation/Seam.h); T<Name>TestHooks stand in for the system in tests and are
not audited. Every entry of every table must be given a non-null answer somewhere in production code (the
folders of cmake/layers.txt, not tests/ or bench/), or be named in cmake/waiting-seams.txt with the feature
that will answer it. A line of that list whose entry is answered, or names no entry, fails too: the list
only shrinks.

An answer is found where the table is installed (Install<T>(...) somewhere in production code) and the
entry is given a value that is not null: `set.entry = Answer;` on a variable, reference or pointer of the
table's type, or an initializer of the table (`Install<T>({A, B})`, `T set{.entry = A}`).

--list prints every entry with the place that answers it; the totals are printed always. --root DIR audits
another tree (the audit's own tests).
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Code outside the program: its answers do not count, but they tell a table nobody installs at all.
NOT_PRODUCTION = ('tests', 'bench')
SOURCE_EXTS = ('.cpp', '.h')

TABLE = re.compile(r'\bstruct\s+(T\w+(?:Services|Hooks))\s*\{')
NULL_VALUES = {'nullptr', 'NULL', '0', '{}', 'nullptr}'}


def production_folders(root):
    folders = []
    with open(os.path.join(root, 'cmake', 'layers.txt'), encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if ':' in line:
                folders.append(line.split(':', 1)[0].strip())
    return folders


def source_files(top):
    for folder, dirs, files in os.walk(top):
        dirs[:] = sorted(d for d in dirs if not d.startswith('.'))
        for name in sorted(files):
            if name.endswith(SOURCE_EXTS):
                yield os.path.join(folder, name)


LEXEMES = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|(?<![\w.])\'(?:\\.|[^\'\\\n])*\'', re.S)


def strip_code(text):
    """Comments and string contents blanked, line breaks kept, so offsets still give line numbers."""
    def blank(m):
        s = m.group(0)
        if s[0] in '"\'':
            return s[0] + ' ' * (len(s) - 2) + s[-1]
        return re.sub(r'[^\n]', ' ', s)
    return LEXEMES.sub(blank, text)


def balanced(text, start):
    """The text inside the bracket at start and the offset after its closing one."""
    pairs = {'(': ')', '{': '}', '[': ']'}
    stack = []
    for i in range(start, len(text)):
        c = text[i]
        if c in pairs:
            stack.append(pairs[c])
        elif stack and c == stack[-1]:
            stack.pop()
            if not stack:
                return text[start + 1:i], i + 1
    return text[start + 1:], len(text)


def split_top(text, sep):
    parts, depth, last = [], 0, 0
    for i, c in enumerate(text):
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        elif c == sep and depth == 0:
            parts.append(text[last:i])
            last = i + 1
    parts.append(text[last:])
    return parts


def line_of(text, offset):
    return text.count('\n', 0, offset) + 1


class Table:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.entries = []          # in declaration order
        self.answers = {}          # entry -> first production place that answers it
        self.installed = False     # Install<T> in production code
        self.elsewhere = False     # installed or answered by tests or benchmarks only


FUNCTION_MEMBER = re.compile(r'\(\s*\*\s*(\w+)\s*\)\s*\(')
DATA_MEMBER = re.compile(r'(\w+)\s*(?:=[^=].*|\{.*\})?$', re.S)


def read_tables(files):
    tables = {}
    for rel, code in files:
        for m in TABLE.finditer(code):
            name = m.group(1)
            if name.endswith('TestHooks') or name in tables:
                continue
            body, _ = balanced(code, m.end() - 1)
            table = Table(name, f'{rel}:{line_of(code, m.start())}')
            for member in split_top(body, ';'):
                member = member.strip()
                if not member or member.startswith(('using ', 'static ', 'enum ', 'struct ', 'friend ')):
                    continue
                if '(' in member and not FUNCTION_MEMBER.search(member):
                    continue  # a method
                fm = FUNCTION_MEMBER.search(member)
                dm = DATA_MEMBER.search(member.split('=', 1)[0].strip()) if not fm else None
                entry = fm.group(1) if fm else (dm.group(1) if dm else None)
                if entry:
                    table.entries.append(entry)
            if table.entries:
                tables[name] = table
    return tables


def old_setter(name):
    # Before the template a table T<Name>Services was installed through Set<Name>Services(set).
    return 'Set' + name[1:]


INSTALL = re.compile(r'\bInstall\s*<\s*(T\w+)\s*>\s*\(|\bTSeamScope\s*<\s*(T\w+)\s*>|'
                     r'\bTServicesScope\s*<\s*(T\w+)\s*,|\bSet(\w+(?:Services|Hooks))\s*\(')
ALIAS = re.compile(r'\busing\s+(\w+)\s*=\s*(?:TSeamScope\s*<\s*(T\w+)\s*>|TServicesScope\s*<\s*(T\w+)\s*,)')
DECLARED = re.compile(r'\b(T\w+)\b\s*(?:const\s*)?[&*]?\s*(\w+)\s*(?:=|\{|;|,|\))')
AUTO = re.compile(r'\bauto\s*[&*]?\s*(\w+)\s*=\s*(?:Answers\s*<\s*(T\w+)\s*>|(\w+))\s*\(')
ASSIGN = re.compile(r'\b(\w+)\s*(?:\.|->)\s*(\w+)\s*=(?!=)\s*([^;]*);')
BRACED = [re.compile(p) for p in (
    r'\bInstall\s*<\s*(T\w+)\s*>\s*\(\s*\{',
    r'\bSet(\w+(?:Services|Hooks))\s*\(\s*\{',
    r'\b(T\w+(?:Services|Hooks))\s*(?:\w+\s*)?=?\s*\{',
    r'\bTSeamScope\s*<\s*(T\w+)\s*>\s*\w+\s*[({]\s*\{',
    r'\bTServicesScope\s*<\s*(T\w+)\s*,\s*\w+\s*>\s*\w+\s*[({]\s*\{')]


def scan_answers(tables, aliases, rel, code, production):
    """Marks the tables this file installs and the entries it answers."""

    def answered(table, entry, offset):
        if entry not in table.entries:
            return
        if production:
            table.answers.setdefault(entry, f'{rel}:{line_of(code, offset)}')
        else:
            table.elsewhere = True

    if 'Services' not in code and 'Hooks' not in code:
        return
    for m in INSTALL.finditer(code):
        if m.group(4):
            name = 'T' + m.group(4)
            if re.search(r'\b' + name + r'\s*$', code[max(0, m.start() - 80):m.start()]):
                continue  # the old setter's own declaration
        else:
            name = m.group(1) or m.group(2) or m.group(3)
        table = tables.get(name)
        if table and production:
            table.installed = True
        elif table:
            table.elsewhere = True
    for alias, name in aliases.items():
        table = tables.get(name)
        if table and alias in code and re.search(r'\b' + alias + r'\s+\w+\s*[({]', code):
            if production:
                table.installed = True
            else:
                table.elsewhere = True

    kinds = {}  # variable name -> the tables it holds in this file
    for m in DECLARED.finditer(code):
        if m.group(1) in tables:
            kinds.setdefault(m.group(2), set()).add(m.group(1))
    for m in AUTO.finditer(code):
        name = m.group(2) or ('T' + m.group(3))
        if name in tables:
            kinds.setdefault(m.group(1), set()).add(name)
    for m in ASSIGN.finditer(code):
        if m.group(1) not in kinds or m.group(3).strip() in NULL_VALUES:
            continue
        for name in kinds[m.group(1)]:
            answered(tables[name], m.group(2), m.start())

    braced = list(BRACED)
    if aliases:
        braced.append(re.compile(r'\b(' + '|'.join(aliases) + r')\s+\w+\s*[({]\s*\{'))
    for m in (m for pattern in braced for m in pattern.finditer(code)):
        name = m.group(1)
        name = aliases.get(name) or ('T' + name if m.re is BRACED[1] else name)
        table = tables.get(name)
        if not table or re.search(r'\b(?:struct|class)\s*$', code[max(0, m.start() - 20):m.start()]):
            continue  # no table at all, or its own declaration
        body, _ = balanced(code, m.end() - 1)
        for position, item in enumerate(split_top(body, ',')):
            item = item.strip()
            if not item:
                continue
            d = re.match(r'\.(\w+)\s*=\s*(.*)$', item, re.S)
            entry, value = (d.group(1), d.group(2).strip()) if d else (
                table.entries[position] if position < len(table.entries) else None, item)
            if entry and value not in NULL_VALUES:
                answered(table, entry, m.start())


def read_waiting(root):
    waiting = {}
    problems = []
    path = os.path.join(root, 'cmake', 'waiting-seams.txt')
    if not os.path.exists(path):
        return waiting, problems
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text = line.split('#', 1)[0].strip()
            if not text:
                continue
            parts = text.split(None, 1)
            if len(parts) < 2 or '.' not in parts[0]:
                problems.append(f'cmake/waiting-seams.txt:{number}: expected "TTable.entry  the feature that '
                                f'will answer it"')
                continue
            if parts[0] in waiting:
                problems.append(f'cmake/waiting-seams.txt:{number}: {parts[0]} is listed twice')
            waiting[parts[0]] = (number, parts[1])
    return waiting, problems


def main(argv):
    listing = '--list' in argv
    root = argv[argv.index('--root') + 1] if '--root' in argv else ROOT
    folders = production_folders(root)
    production, other = [], []
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        if not os.path.isdir(path) or (top not in folders and top not in NOT_PRODUCTION):
            continue
        for file in source_files(path):
            rel = os.path.relpath(file, root).replace(os.sep, '/')
            with open(file, encoding='latin-1') as f:
                code = strip_code(f.read())
            (production if top in folders else other).append((rel, code))

    tables = read_tables(production)
    # Scopes named once in a header serve every file.
    aliases = {m.group(1): m.group(2) or m.group(3) for _, code in production + other for m in ALIAS.finditer(code)}
    for rel, code in production:
        scan_answers(tables, aliases, rel, code, True)
    for rel, code in other:
        scan_answers(tables, aliases, rel, code, False)

    waiting, problems = read_waiting(root)
    used = set()
    entries = 0
    unanswered_tables = []
    nowhere = []
    for name in sorted(tables):
        table = tables[name]
        answers = table.answers if table.installed else {}
        if not answers:
            unanswered_tables.append(name)
            if not table.elsewhere:
                nowhere.append(name)
        for entry in table.entries:
            entries += 1
            key = f'{name}.{entry}'
            if entry in answers:
                if key in waiting:
                    problems.append(f'cmake/waiting-seams.txt:{waiting[key][0]}: {key} is answered at '
                                    f'{answers[entry]}: delete the line')
                    used.add(key)
                if listing:
                    print(f'{key:60} {answers[entry]}')
            elif key in waiting:
                used.add(key)
                if listing:
                    print(f'{key:60} waiting: {waiting[key][1]}')
            else:
                problems.append(f'{table.where}: {key} is answered by nothing in the program '
                                f'(answer it, or name the feature that will in cmake/waiting-seams.txt)')
                if listing:
                    print(f'{key:60} NOTHING')
    for key, (number, _) in sorted(waiting.items(), key=lambda kv: kv[1][0]):
        if key not in used:
            problems.append(f'cmake/waiting-seams.txt:{number}: {key} is no seam entry')

    print(f'seam tables: {len(tables)}, entries: {entries}, tables with no answer in the program: '
          f'{len(unanswered_tables)} (installed nowhere, not even in tests: {len(nowhere)}'
          f'{": " + " ".join(nowhere) if nowhere else ""}), waiting entries: {len(waiting)}')
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
