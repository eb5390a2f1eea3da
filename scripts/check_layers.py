#!/usr/bin/env python3
"""Fails on any include that breaks the layering of the top folders (cmake/layers.txt).

A file of folder F (or of tests/F) may include headers of F and of the folders F's line names; a test may
also include the test helpers of those folders. Includes are the quoted ones; a path that does not start
with a top folder (a header beside the file, a library's own header) is not checked, but a path that
climbs out of its folder with ".." is. Every top folder holding code must be named in cmake/layers.txt.
The generated header of command identifiers (constants only) is open to every layer.

With --libraries NM DIR it checks the built libraries instead (libvel_<folder>.a in DIR): a symbol that the
library of F uses must be defined by F or by a folder F may include. This catches what includes cannot: a
class declared low whose method is defined high and called low.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_EXTS = ('.cpp', '.h', '.rc')
# Folders outside the layering: build output, scripts, resources, benchmarks (which may use everything).
UNLAYERED = {'build', 'bench', 'cmake', 'scripts', 'resources', 'tests', '.git', '.ci'}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# Generated headers of constants alone, nothing to link, that every layer may name: the command identifiers
# (from resources/commands/commands.txt), which lower layers hand up the seams that run commands.
SHARED_HEADERS = {'commands/CommandIds.h'}


def read_layers(path):
    allowed = {}
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            name, sep, rest = line.partition(':')
            if not sep or not name.strip():
                sys.exit(f'{path}:{number}: expected "folder: lower folders"')
            allowed[name.strip()] = set(rest.split())
    for name, lower in allowed.items():
        unknown = lower - allowed.keys()
        if unknown:
            sys.exit(f'{path}: {name} names unknown folders: {" ".join(sorted(unknown))}')
    return allowed


def source_files(top):
    for folder, dirs, files in os.walk(top):
        dirs[:] = [d for d in dirs if not d.startswith('.')]
        for name in sorted(files):
            if name.endswith(SOURCE_EXTS):
                yield os.path.join(folder, name)


def check_file(path, owner, allowed, problems):
    rel = os.path.relpath(path, ROOT)
    may = allowed[owner] | {owner}
    with open(path, encoding='latin-1') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if target.startswith('../') or '/../' in target:
                problems.append(f'{rel}:{number}: #include "{target}": name the folder instead of climbing with ..')
                continue
            if target in SHARED_HEADERS:
                continue
            head = target.split('/', 1)[0]
            if '/' in target and head in allowed and head not in may:
                problems.append(f'{rel}:{number}: #include "{target}": {owner} may not include {head}')


def library_symbols(nm, archive):
    """The external symbols an archive defines and those it leaves undefined (after its own definitions)."""
    out = subprocess.run([nm, '--extern-only', archive], capture_output=True, text=True, check=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == 'U':
            undefined.add(parts[1])
        elif len(parts) == 3 and parts[1] not in ('U', 'w', 'v'):
            defined.add(parts[2])
    return defined, undefined - defined


def check_libraries(nm, folder, allowed):
    libraries = {}
    for name in allowed:
        archive = os.path.join(folder, f'libvel_{name}.a')
        if os.path.exists(archive):
            libraries[name] = library_symbols(nm, archive)
    problems = []
    for name, (_, undefined) in libraries.items():
        for other, (defined, _) in libraries.items():
            if other == name or other in allowed[name]:
                continue
            for symbol in sorted(undefined & defined):
                problems.append(f'libvel_{name}.a uses {symbol}, defined in libvel_{other}.a: '
                                f'{name} may not call {other}')
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} call(s) break the layering')
        return 1
    print(f'layering: the {len(libraries)} libraries call only down')
    return 0


def main():
    allowed = read_layers(os.path.join(ROOT, 'cmake', 'layers.txt'))
    if len(sys.argv) == 4 and sys.argv[1] == '--libraries':
        return check_libraries(sys.argv[2], sys.argv[3], allowed)
    problems = []
    for entry in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, entry)
        if not os.path.isdir(path) or entry in UNLAYERED or entry.startswith('.'):
            continue
        if entry not in allowed:
            if any(True for _ in source_files(path)):
                problems.append(f'{entry}/: a folder with code that cmake/layers.txt does not name')
            continue
        for file in source_files(path):
            check_file(file, entry, allowed, problems)
    tests = os.path.join(ROOT, 'tests')
    for entry in sorted(os.listdir(tests)):
        path = os.path.join(tests, entry)
        if not os.path.isdir(path):
            continue
        if entry not in allowed:
            problems.append(f'tests/{entry}/: tests of a folder that cmake/layers.txt does not name')
            continue
        for file in source_files(path):
            check_file(file, entry, allowed, problems)
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} include(s) break the layering')
        return 1
    print('layering: every include points down')
    return 0


if __name__ == '__main__':
    sys.exit(main())
