#!/usr/bin/env python3
"""Fails when two files of one batch (a unity translation unit of a library, the benchmarks or a test program)
define a file-local function of one name.

Compiled alone, each file sees only its own helper; in a batch, a file also sees the helpers of the files before
it, and a call that matches another file's overload better takes that one without a word from the compiler (a
snapping distance once measured with a hit test's helper). Exact redefinitions fail to compile and need no check;
this one catches the silent kind. File-local means in an anonymous namespace or static at file scope; helpers in
differently named enclosing namespaces do not meet. The batches are read from the build's own unity sources.

    check_unity.py BUILD_DIR
"""
import collections
import os
import re
import sys

FUNCTION = re.compile(r'^(?:static\s+|inline\s+|constexpr\s+)*[\w:<>,*&\s]+?[\s*&]+(\w+)\s*\(')
NOT_NAMES = {'if', 'for', 'while', 'switch', 'return', 'sizeof', 'operator'}


def local_functions(path):
    """(enclosing named namespaces, name) of each file-local function defined at the file's top level."""
    found = set()
    stack = []
    with open(path, encoding='utf-8', errors='replace') as source:
        for line in source:
            line = line.rstrip()
            if re.match(r'^namespace\s*\{', line):
                stack.append(None)
                continue
            named = re.match(r'^namespace\s+([\w:]+)\s*\{', line)
            if named:
                stack.append(named.group(1))
                continue
            if re.match(r'^\}\s*//\s*namespace', line) and stack:
                stack.pop()
                continue
            if line.startswith((' ', '\t', '}', '#', '/')):
                continue
            match = FUNCTION.match(line)
            if match and match.group(1) not in NOT_NAMES and (None in stack or line.startswith('static ')):
                found.add(('::'.join(n for n in stack if n), match.group(1)))
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    build = sys.argv[1]
    with open(os.path.join(build, 'build.ninja'), encoding='utf-8') as ninja:
        batches = sorted(set(re.findall(
            r'((?:bench/|tests/)?CMakeFiles/(?:vel_\w+|velmoran_bench|\w+_tests)\.dir/Unity/unity_\d+_cxx\.cxx)\.obj',
            ninja.read())))
    clashes = 0
    for batch in batches:
        with open(os.path.join(build, batch), encoding='utf-8') as unity:
            files = re.findall(r'#include "([^"]+\.cpp)"', unity.read())
        owners = collections.defaultdict(list)
        for path in files:
            for key in local_functions(path):
                owners[key].append(os.path.relpath(path, os.path.dirname(os.path.abspath(build))))
        for (space, name), paths in sorted(owners.items()):
            if len(paths) > 1:
                clashes += 1
                print(f'{batch}: {space + "::" if space else ""}{name} is defined in {" and ".join(paths)};'
                      ' rename one of them')
    print(f'{len(batches)} batches, {clashes} file-local function names met twice')
    return 1 if clashes else 0


if __name__ == '__main__':
    sys.exit(main())
