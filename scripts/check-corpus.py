#!/usr/bin/env python3
"""Documents other programs wrote, read through the program's own open frame and held against LibreOffice's text.

    ./scripts/check-corpus.py [--corpus DIR] [--build DIR] [--prefix DIR] [--seconds 60] [--list] [--keep DIR]

The corpus is a folder of public test documents with a MANIFEST.csv (file, origin, kind, size, sha1); it is never
copied into the repository. It is found in VELMORAN_CORPUS_DIR, else as shared/corpus beside the checkout or beside
one of the folders above it; without it the check says so and exits 77, which CTest counts as skipped (a folder
named on purpose that is not there fails).

Every file is opened, paginated and its main text dumped by the benchmark executable's "open-files" group under
Wine (the driver of scripts/mutation-campaign.py, in a prefix of its own). LibreOffice converts the same files to
text, in one call per format, while Wine runs; its texts are kept in the build folder under the file's SHA-1, so a
rerun converts nothing. The similarity of two texts is difflib's ratio over their words.

Prints a table per format (files, opened, refused with a message, crashes, hangs, median similarity, share at or
above 0.95) and fails on a crash, a hang, a refusal without a message, a binary file opened as plain text, or a
format whose share at or above 0.95 falls under its floor.
"""
import argparse
import csv
import difflib
import importlib.util
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP = 77
GOOD = 0.95
# The share of files at or above GOOD that a format may not fall under: those measured on a larger corpus (docx
# 93 %, odt 95 %, rtf 87 %), and for doc this corpus's own figure, lower than that corpus's 98 % because two of its
# ten files are Word 2.0 documents, refused, which LibreOffice reads. A floor is raised when a mend lifts its format.
FLOORS = {"docx": 0.93, "doc": 0.80, "odt": 0.95, "rtf": 0.87}
# Binary files that still open as plain text, each with what is known of it: a listed file that no longer does
# fails the check as well, so the list can only shrink.
KNOWN_RAW = {}
# The manifest's kinds by the format the table groups them under.
GROUPS = {"doc97": "doc", "doc6": "doc", "doc-winword2": "doc"}
PLAIN_TEXT = 6  # the plain-text format's id, as the driver prints it
# First bytes that say a file is not text whatever else it holds.
BINARY_MAGIC = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", b"PK\x03\x04", b"%PDF", b"\xFFWPC", b"\x31\xBE\x00\x00",
                b"\x32\xBE\x00\x00", b"\xDB\xA5\x2D\x00")


def campaign():
    """The mutation campaign's driver of the open frame under Wine, shared rather than copied."""
    spec = importlib.util.spec_from_file_location("campaign", os.path.join(HERE, "scripts", "mutation-campaign.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def find_corpus(explicit):
    if explicit:
        return explicit if os.path.isfile(os.path.join(explicit, "MANIFEST.csv")) else None
    folder = HERE
    while True:
        parent = os.path.dirname(folder)
        candidate = os.path.join(parent, "shared", "corpus")
        if os.path.isfile(os.path.join(candidate, "MANIFEST.csv")):
            return candidate
        if parent == folder:
            return None
        folder = parent


def read_manifest(corpus):
    rows = []
    with open(os.path.join(corpus, "MANIFEST.csv"), newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            path = os.path.join(corpus, row["file"])
            if os.path.isfile(path):
                kind = row["kind"]
                group = GROUPS.get(kind, "other" if kind.startswith("other") else kind)
                rows.append({"path": path, "kind": kind, "group": group, "sha1": row["sha1"],
                             "name": row["file"]})
    return rows


def looks_binary(path):
    with open(path, "rb") as f:
        head = f.read(4096)
    if head.startswith((b"\xFF\xFE", b"\xFE\xFF")):  # UTF-16 text holds zero bytes
        return False
    return head.startswith(BINARY_MAGIC) or b"\x00" in head


# ---------------------------------------------------------------- LibreOffice, batched and cached

def convert_all(rows, cache, work, times):
    """LibreOffice's text of every file not in the cache: one call per format. A file it cannot convert leaves a
    .none mark, so it is not tried again."""
    os.makedirs(cache, exist_ok=True)
    profile = os.path.join(work, "lo-profile")
    by_group = {}
    for r in rows:
        if not any(os.path.exists(os.path.join(cache, r["sha1"] + e)) for e in (".txt", ".none")):
            by_group.setdefault(r["group"], []).append(r)
    for group, members in sorted(by_group.items()):
        stage = os.path.join(work, "stage-" + group)
        os.makedirs(stage, exist_ok=True)
        staged = []
        for r in members:
            # Named by content: LibreOffice names its output after its input.
            target = os.path.join(stage, r["sha1"] + os.path.splitext(r["path"])[1].lower())
            if not os.path.exists(target):
                shutil.copy(r["path"], target)
            staged.append(target)
        start = time.monotonic()
        subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
                        "--convert-to", "txt:Text (encoded):UTF8", "--outdir", cache] + staged,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times[group] = time.monotonic() - start
        for r in members:
            if not os.path.exists(os.path.join(cache, r["sha1"] + ".txt")):
                open(os.path.join(cache, r["sha1"] + ".none"), "w").close()
        shutil.rmtree(stage, ignore_errors=True)
    shutil.rmtree(profile, ignore_errors=True)


def lo_text(cache, sha1):
    path = os.path.join(cache, sha1 + ".txt")
    return open(path, encoding="utf-8-sig", errors="replace").read() if os.path.exists(path) else None


# ---------------------------------------------------------------- comparing

# LibreOffice's text shows a list paragraph's label after its indent ("    1. ", "        a) ", "    • "), and a note's
# number glued to the word it follows ("text1"); our main text holds neither, the labels being made in layout.
LIST_LABEL = re.compile(r"^[ \t]+(?:(?:[0-9]+(?:\.[0-9]+)*|[ivxlcdm]+|[IVXLCDM]+|[a-zA-Z])[.)]|[^\w\s])[ \t]+",
                        re.MULTILINE)


def words(text, labelled=False):
    """The words of a text, letters only (a number is no word: a note's number glued to a word leaves the word)."""
    if labelled:
        text = LIST_LABEL.sub("", text)
    return re.findall(r"[^\W\d_]+", text.lower())


def similarity(ours, theirs):
    a, b = words(ours), words(theirs, labelled=True)
    if not a and not b:
        return 1.0
    if len(a) + len(b) > 100000:  # the matcher's time grows too fast: the share of common words instead
        from collections import Counter
        common = sum((Counter(a) & Counter(b)).values())
        return 2.0 * common / (len(a) + len(b))
    return difflib.SequenceMatcher(None, a, b, autojunk=False).ratio()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--corpus", default=os.environ.get("VELMORAN_CORPUS_DIR"))
    ap.add_argument("--build", default=os.environ.get("VELMORAN_BUILD_DIR", os.path.join(HERE, "build")))
    ap.add_argument("--prefix", help="the Wine prefix (default: one of the check's own in the build folder)")
    ap.add_argument("--seconds", type=int, default=60, help="the time one file may take before it counts as a hang")
    ap.add_argument("--list", action="store_true", help="print every file's outcome and similarity")
    ap.add_argument("--keep", help="a folder to keep our texts in (<index>.txt, in the manifest's order)")
    args = ap.parse_args()

    corpus = find_corpus(args.corpus)
    if args.corpus and not corpus:  # a folder named on purpose and not there is a fault, not a skip
        print(f"FAIL the corpus folder {args.corpus} holds no MANIFEST.csv")
        return 1
    if not corpus:
        print("corpus check skipped: no corpus folder with a MANIFEST.csv (set VELMORAN_CORPUS_DIR, or place it as "
              "shared/corpus beside the checkout)")
        return SKIP
    rows = read_manifest(corpus)
    print(f"corpus {corpus}: {len(rows)} files")
    build = os.path.abspath(args.build)
    exe = os.path.join(build, "bench", "velmoran_bench.exe")
    prefix = os.path.abspath(args.prefix or os.path.join(build, "wineprefix-corpus"))
    cache = os.path.join(build, "corpus-lo")
    work = tempfile.mkdtemp(prefix="velmoran-corpus-")
    texts = os.path.abspath(args.keep) if args.keep else os.path.join(work, "ours")
    os.makedirs(texts, exist_ok=True)
    started = time.monotonic()

    lo_times = {}
    lo_thread = threading.Thread(target=convert_all, args=(rows, cache, work, lo_times))
    lo_thread.start()
    driver = campaign()
    os.environ["VELMORAN_OPEN_TEXT"] = texts
    wine_start = time.monotonic()
    results = driver.run(exe, prefix, [r["path"] for r in rows], args.seconds, 2048)
    wine_time = time.monotonic() - wine_start
    lo_thread.join()

    failures, known = [], []
    table = {}
    for i, r in enumerate(rows):
        kind, detail = results.get(i, ("crash", "no outcome"))
        g = table.setdefault(r["group"], {"files": 0, "opened": 0, "refused": 0, "crashes": 0, "hangs": 0,
                                          "scores": []})
        g["files"] += 1
        theirs = lo_text(cache, r["sha1"])
        score = None
        if kind in ("crash", "abort", "heap"):
            g["crashes"] += 1
            failures.append(f"{r['name']}: {kind}")
        elif kind in ("hang", "over"):
            g["hangs"] += 1
            failures.append(f"{r['name']}: {kind}")
        else:
            fields = dict(f.split("=") for f in detail.split()[2:])
            if fields["ok"] == "1":
                g["opened"] += 1
                raw = int(fields["format"]) == PLAIN_TEXT and looks_binary(r["path"])
                why = KNOWN_RAW.get(r["name"])
                if raw and why:
                    known.append(f"{r['name']}: opened as plain text ({why})")
                elif raw:
                    failures.append(f"{r['name']}: a binary file opened as plain text")
                elif why:
                    failures.append(f"{r['name']}: no longer opens as plain text: take it off the known list")
                ours_path = os.path.join(texts, f"{i}.txt")
                ours = open(ours_path, encoding="utf-8", errors="replace").read() if os.path.exists(ours_path) else ""
                if theirs is not None:
                    score = similarity(ours, theirs)
            else:
                g["refused"] += 1
                if fields["messages"] == "0":
                    failures.append(f"{r['name']}: refused without a word to the user")
        # A file LibreOffice reads and we do not counts as nothing of its text found.
        if score is None and theirs is not None and words(theirs):
            score = 0.0
        if score is not None:
            g["scores"].append(score)
        if args.list:
            print(f"  {kind:5} {'-' if score is None else f'{score:.3f}':>6}  {r['group']:5} {r['name']}")

    print(f"{'format':8} {'files':>5} {'opened':>6} {'refused':>7} {'crashes':>7} {'hangs':>5} {'median':>7} "
          f"{'>=0.95':>7} {'floor':>6}")
    for group in sorted(table):
        g = table[group]
        scores = g["scores"]
        median = statistics.median(scores) if scores else float("nan")
        share = sum(s >= GOOD for s in scores) / len(scores) if scores else float("nan")
        floor = FLOORS.get(group)
        print(f"{group:8} {g['files']:5} {g['opened']:6} {g['refused']:7} {g['crashes']:7} {g['hangs']:5} "
              f"{median:7.3f} {share:7.1%} {'' if floor is None else f'{floor:.0%}':>6}")
        if floor is not None and scores and share < floor:
            failures.append(f"{group}: {share:.1%} of the files at or above {GOOD} is under the floor {floor:.0%}")
    lo_total = sum(lo_times.values())
    print(f"time {time.monotonic() - started:.0f} s: the open frame under Wine {wine_time:.0f} s; LibreOffice "
          f"{lo_total:.0f} s in {len(lo_times)} calls" + (" (" + ", ".join(f"{k} {v:.0f} s" for k, v in
                                                                    sorted(lo_times.items())) + ")" if lo_times else
                                                          ", every text from the cache"))
    shutil.rmtree(work, ignore_errors=True)
    for k in known:
        print("known " + k)
    for f in failures:
        print("FAIL " + f)
    print("passed" if not failures else f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
