#!/usr/bin/env python3
"""The seam audit on small trees: what counts as an answer, and what fails."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_seams.py')

# A lower folder asks two questions; the cases answer them in the ways the program does (or seems to).
HEADER = '''#pragma once
#include "foundation/Seam.h"
// What the model asks of the window.
struct TProbeServices {
    bool (*first)(int a) = nullptr;
    // A callback parameter is no entry of its own.
    void (*second)(void (*visit)(void* context), void* context) = nullptr;
};
'''


def audit(files, waiting=''):
    with tempfile.TemporaryDirectory() as root:
        tree = {'cmake/layers.txt': 'lower:\nupper: lower\n', 'cmake/waiting-seams.txt': waiting,
                'lower/Probe.h': HEADER}
        tree.update(files)
        for path, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                f.write(text)
        run = subprocess.run([sys.executable, SCRIPT, '--root', root, '--list'], capture_output=True, text=True)
        return run.returncode, run.stdout


class CheckSeamsTest(unittest.TestCase):
    def test_answers_found_and_missed(self):
        cases = [
            # (name, files, waiting list, exit code, text the output must hold)
            ('assigned on a copy of the set',
             {'upper/Wire.cpp': 'void Wire() { TProbeServices s = Answers<TProbeServices>(); s.first = A; '
                                's.second = B; Install<TProbeServices>(s); }'}, '', 0, 'upper/Wire.cpp:1'),
            ('designated initializer',
             {'upper/Wire.cpp': 'void Wire() { Install<TProbeServices>({\n .first = A,\n .second = B,\n}); }'},
             '', 0, 'TProbeServices.second'),
            ('positional initializer',
             {'upper/Wire.cpp': 'void Wire() { Install<TProbeServices>({A, B}); }'}, '', 0, 'TProbeServices.first'),
            ('null answers answer nothing',
             {'upper/Wire.cpp': 'void Wire() { Install<TProbeServices>({nullptr, B}); TProbeServices s; '
                                's.first = nullptr; Install<TProbeServices>(s); }'},
             '', 1, 'TProbeServices.first is answered by nothing'),
            ('assigned but never installed',
             {'upper/Wire.cpp': 'void Wire() { TProbeServices s; s.first = A; s.second = B; }'},
             '', 1, 'TProbeServices.first is answered by nothing'),
            ('answered only by a test',
             {'tests/upper/WireTest.cpp': 'TSeamScope<TProbeServices> scope{{A, B}};'},
             '', 1, 'TProbeServices.second is answered by nothing'),
            ('a commented-out answer',
             {'upper/Wire.cpp': 'void Wire() { // Install<TProbeServices>({A, B});\n}'}, '', 1, 'installed nowhere'),
            ('waiting for a named feature',
             {'upper/Wire.cpp': 'void Wire() { Install<TProbeServices>({A}); }'},
             'TProbeServices.second  the walker of the window\n', 0, 'waiting: the walker of the window'),
            ('a waiting line whose entry is answered',
             {'upper/Wire.cpp': 'void Wire() { Install<TProbeServices>({A, B}); }'},
             'TProbeServices.second  the walker\n', 1, 'delete the line'),
            ('a waiting line naming no entry',
             {'upper/Wire.cpp': 'void Wire() { Install<TProbeServices>({A, B}); }'},
             'TProbeServices.third  the walker\n', 1, 'TProbeServices.third is no seam entry'),
            ('a waiting line without its feature',
             {'upper/Wire.cpp': 'void Wire() { Install<TProbeServices>({A}); }'},
             'TProbeServices.second\n', 1, 'expected "TTable.entry'),
        ]
        for name, files, waiting, code, text in cases:
            with self.subTest(name):
                got, out = audit(files, waiting)
                self.assertEqual(code, got, out)
                self.assertIn(text, out)

    def test_counts(self):
        _, out = audit({'upper/Wire.cpp': 'void Wire() { Install<TProbeServices>({A, B}); }'})
        self.assertIn('seam tables: 1, entries: 2, tables with no answer in the program: 0', out)


if __name__ == '__main__':
    unittest.main()
