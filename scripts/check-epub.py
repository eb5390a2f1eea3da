#!/usr/bin/env python3
"""Hands every e-book the tests left in a folder to the independent checkers.

Each book must pass epubcheck (exit code 0 and "No errors or warnings detected."), its package document,
navigation file and chapters `xmllint --noout`, and zipinfo must show "mimetype" as the first entry, stored,
without an extra field. Usage: check-epub.py FOLDER
"""
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile


def check_first_entry(path):
    out = subprocess.run(["zipinfo", "-v", path], capture_output=True, text=True).stdout
    first = out.split("Central directory entry #2:")[0]
    faults = []
    if not re.search(r"Central directory entry #1:\s*-+\s+mimetype\s", first):
        faults.append("first entry is not mimetype")
    if "compression method:" not in first or not re.search(r"compression method:\s+none \(stored\)", first):
        faults.append("mimetype is not stored")
    if not re.search(r"length of extra field:\s+0 bytes", first):
        faults.append("mimetype has an extra field")
    return faults


def check_xml(path):
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        with zipfile.ZipFile(path) as z:
            names = [n for n in z.namelist() if n.endswith((".opf", ".ncx", ".html", ".xhtml"))]
            z.extractall(tmp, members=names)
        for n in names:
            r = subprocess.run(["xmllint", "--noout", "--nonet", os.path.join(tmp, n)], capture_output=True, text=True)
            if r.returncode != 0:
                faults.append("xmllint %s: %s" % (n, r.stderr.strip()[:400]))
    return faults


def epubcheck_command():
    # Debian's epubcheck is the jar itself, which runs directly only where binfmt_misc knows jars. Each book is a
    # short run: the quick compiler alone and the serial collector take under half the processor time of the
    # defaults, which on two cores decided whether the check finished inside its time.
    found = os.path.realpath(shutil.which("epubcheck") or "/usr/share/java/epubcheck.jar")
    if found.endswith(".jar"):
        return ["java", "-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC", "-jar", found]
    return [found]


def check_epubcheck(path):
    r = subprocess.run(epubcheck_command() + [path], capture_output=True, text=True)
    if r.returncode != 0 or "No errors or warnings detected." not in r.stdout:
        return ["epubcheck: " + (r.stdout + r.stderr).strip()[-1500:]]
    return []


def main():
    folder = sys.argv[1]
    books = sorted(glob.glob(os.path.join(folder, "*.epub")))
    if not books:
        print("no e-books in " + folder)
        return 1
    failed = 0

    def check(book):
        return check_first_entry(book) + check_xml(book) + check_epubcheck(book)

    # epubcheck spends most of its time starting Java: a few books at once.
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(check, books))
    for book, faults in zip(books, results):
        print(("FAIL " if faults else "ok   ") + os.path.basename(book))
        for f in faults:
            print("     " + f)
        failed += bool(faults)
    print("%d of %d e-books pass" % (len(books) - failed, len(books)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
