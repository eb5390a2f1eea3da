#!/usr/bin/env python3
"""The mutation campaign: damaged and hostile files through the program's own open frame.

Every seed (the format fixtures of tests/formats/data, one set per format) is mutated N times, deterministically
from --seed; packages are mutated inside (one part's XML changed, then zipped again), compound files also by
32-bit entries (chains, sizes), the rest by bytes. With --hostile the hand-made inputs come too: the fixtures of
tests/formats/data/hostile and the large amplifications made here (spaces, empty lines, long lines, long words).
Each file is opened, paginated and counted by the benchmark executable's "open-files" group under Wine; a file
that crashes or aborts the process, runs past --seconds or grows past --mb is recorded and the run goes on with the
next. A silent loss is a file refused without a word to the user, or a package or compound file read as plain text.

    ./scripts/mutation-campaign.py [--per-seed 20] [--seed 1] [--hostile] [--only NAME] [--seed-dir DIR]
                                   [--heap-check] [--out DIR] [--build DIR] [--prefix DIR]

Prints one line per failure and the figures at the end; exits 1 when any file crashed, aborted, hung, went over or
was lost silently.
"""
import argparse
import io
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(HERE, "tests", "formats", "data")

SEED_EXTS = {".doc", ".docx", ".odt", ".fodt", ".rtf", ".wri", ".cfhtml", ".cod", ".utf8"}
INTERESTING32 = [0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFD,
                 0xFFFFFFFF, 0xFFFFFFFC]


def seeds(extra=None):
    out = []
    if extra:  # further seeds, e.g. files another program wrote
        out += [os.path.join(extra, n) for n in sorted(os.listdir(extra))
                if os.path.splitext(n)[1].lower() in SEED_EXTS]
    for folder in sorted(os.listdir(DATA)):
        if folder == "hostile":
            continue
        for root, _, files in os.walk(os.path.join(DATA, folder)):
            for name in sorted(files):
                ext = os.path.splitext(name)[1].lower()
                if ext in SEED_EXTS:
                    out.append(os.path.join(root, name))
    # Plain text: a few samples of the encodings.
    enc = os.path.join(DATA, "text", "encodings")
    if os.path.isdir(enc):
        out += [os.path.join(enc, n) for n in sorted(os.listdir(enc)) if n.endswith(".txt")][:6]
    return out


def havoc(data, rng, rounds):
    b = bytearray(data)
    for _ in range(rounds):
        if not b:
            b = bytearray(rng.randbytes(16))
        k = rng.randrange(7)
        at = rng.randrange(len(b))
        if k == 0:  # a bit
            b[at] ^= 1 << rng.randrange(8)
        elif k == 1:  # a byte
            b[at] = rng.choice([0, 0xFF, 0x7F, 0x80, rng.randrange(256)])
        elif k == 2 and len(b) >= 4:  # a 32-bit value
            at = min(at, len(b) - 4)
            b[at:at + 4] = struct.pack("<I", rng.choice(INTERESTING32))
        elif k == 3:  # a stretch cut out
            b[at:at + rng.randrange(1, 64)] = b""
        elif k == 4:  # a stretch repeated
            n = rng.randrange(1, 64)
            b[at:at] = b[at:at + n] * rng.randrange(1, 16)
        elif k == 5:  # the file cut short
            del b[max(1, at):]
        else:  # a stretch copied elsewhere
            src = rng.randrange(len(b))
            b[at:at] = b[src:src + rng.randrange(1, 32)]
    return bytes(b)


def compound_mutation(data, rng):
    """One 32-bit entry of the FAT, the mini FAT or the directory changed (512-byte sectors)."""
    if len(data) < 1024 or data[:8] != b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1":
        return havoc(data, rng, 1)
    b = bytearray(data)
    sectors = len(b) // 512 - 1
    fat_sectors = [struct.unpack_from("<I", b, 0x4C + 4 * i)[0] for i in range(min(109, struct.unpack_from("<I", b, 0x2C)[0]))]
    kind = rng.randrange(3)
    if kind == 0 and fat_sectors:  # a FAT entry: into a loop, out of range or an early end
        s = rng.choice(fat_sectors)
        if s < sectors:
            entry = rng.randrange(128)
            at = (s + 1) * 512 + 4 * entry
            b[at:at + 4] = struct.pack("<I", rng.choice([entry, rng.randrange(sectors), sectors + 5, 0xFFFFFFFE,
                                                          0xFFFFFFFF]))
            return bytes(b)
    if kind == 1:  # a directory entry's start or size
        d = struct.unpack_from("<I", b, 0x30)[0]
        if d < sectors:
            at = (d + 1) * 512 + 128 * rng.randrange(4) + rng.choice([0x44, 0x48, 0x4C, 0x74, 0x78])
            b[at:at + 4] = struct.pack("<I", rng.choice(INTERESTING32 + [rng.randrange(sectors)]))
            return bytes(b)
    m = struct.unpack_from("<I", b, 0x3C)[0]  # the first mini-FAT sector
    if m < sectors:
        at = (m + 1) * 512 + 4 * rng.randrange(128)
        b[at:at + 4] = struct.pack("<I", rng.choice(INTERESTING32 + [rng.randrange(64)]))
        return bytes(b)
    return havoc(data, rng, 1)


def package_mutation(data, rng):
    """One part's text changed by havoc and the package zipped again, so the readers behind the Zip see it."""
    try:
        with zipfile.ZipFile(io.BytesIO(data)) as z:
            parts = [(i, z.read(i.filename)) for i in z.infolist()]
    except Exception:
        return havoc(data, rng, 2)
    xml = [k for k, (i, _) in enumerate(parts) if i.filename.endswith(".xml") or i.filename.endswith(".rels")]
    if not xml:
        return havoc(data, rng, 2)
    k = rng.choice(xml)
    info, body = parts[k]
    parts[k] = (info, havoc(body, rng, rng.randrange(1, 6)))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for i, body in parts:
            z.writestr(i.filename, body, compress_type=i.compress_type)
    return out.getvalue()


def mutate(path, data, rng):
    ext = os.path.splitext(path)[1].lower()
    if ext in (".docx", ".odt") and rng.random() < 0.8:
        return package_mutation(data, rng)
    if ext == ".doc" and rng.random() < 0.5:
        return compound_mutation(data, rng)
    return havoc(data, rng, rng.choice([1, 1, 2, 4, 8]))


def hostile_files(out):
    """The hand-made inputs: each once stopped, hung or swamped the program."""
    made = []
    src = os.path.join(DATA, "hostile")
    for name in sorted(os.listdir(src)):
        if not name.endswith(".md"):
            made.append(os.path.join(src, name))

    def write(name, data):
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(data)
        made.append(path)

    def odt(body):
        ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
              'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')
        content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content %s><office:body><office:text>%s'
                   '</office:text></office:body></office:document-content>' % (ns, body))
        b = io.BytesIO()
        with zipfile.ZipFile(b, "w") as z:
            z.writestr("mimetype", "application/vnd.oasis.opendocument.text", compress_type=zipfile.ZIP_STORED)
            z.writestr("content.xml", content, compress_type=zipfile.ZIP_DEFLATED)
        return b.getvalue()

    def docx(body):
        w = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
        b = io.BytesIO()
        with zipfile.ZipFile(b, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("[Content_Types].xml",
                       '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                       '<Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" '
                       'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
                       '</Types>')
            z.writestr("_rels/.rels",
                       '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                       '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                       'relationships/officeDocument" Target="word/document.xml"/></Relationships>')
            z.writestr("word/document.xml", '<w:document %s><w:body>%s</w:body></w:document>' % (w, body))
        return b.getvalue()

    write("spaces-2000-one-par.odt", odt("<text:p>" + '<text:s text:c="65535"/>' * 2000 + "</text:p>"))
    write("spaces-20000-one-par.odt", odt("<text:p>" + '<text:s text:c="65535"/>' * 20000 + "</text:p>"))
    write("spaces-20000-pars.odt", odt('<text:p><text:s text:c="65535"/></text:p>' * 20000))
    write("letters-50mb.docx", docx("<w:p><w:r><w:t>a</w:t></w:r></w:p>" * (50 * 1024 * 1024 // 34)))
    write("empty-lines-10m.txt", b"\r\n" * 10_000_000)
    write("empty-lines-1m.txt", b"\r\n" * 1_000_000)  # within the budget: the model's bytes per paragraph
    markup = b'<a href="http://example.com/a/b?c=d&e=f">x</a><span class="q">y</span>'
    write("markup-line-1mb.txt", (markup * (1024 * 1024 // len(markup) + 1))[:1024 * 1024])
    b64 = b"QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0NTY3ODkrLw=="
    write("base64-line-1mb.txt", (b64 * (1024 * 1024 // len(b64) + 1))[:1024 * 1024])
    write("word-1mb.txt", b"a" * (1024 * 1024))
    return made


PLAIN_TEXT = 6  # the plain-text format's id


def silent_loss(path, fields):
    """A refusal with no message, or a package or compound file opened as plain text (its bytes as letters)."""
    if "messages" not in fields:
        return False
    if fields["ok"] == "0":
        return fields["messages"] == "0"
    with open(path, "rb") as f:
        head = f.read(8)
    return int(fields["format"]) == PLAIN_TEXT and (head[:4] == b"PK\x03\x04" or head == b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")


def wine_path(path):
    """The Windows name of a host path through Wine's Z: drive; computed here, as winepath would start Wine in the
    prefix without a display."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run(exe, prefix, paths, seconds, mb, heap_check=False):
    """Opens every file; returns {index: (outcome, detail)} where outcome is done, crash, hang, over or heap (Wine's
    heap checks complained while the file was read)."""
    listing = tempfile.NamedTemporaryFile("w", suffix=".lst", delete=False)
    for p in paths:
        listing.write(wine_path(p) + "\n")
    listing.close()
    results = {}
    start = 0
    while start < len(paths):
        env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="warn+heap" if heap_check else "-all",
                   WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d",
                   VELMORAN_OPEN_LIST=wine_path(listing.name),
                   VELMORAN_OPEN_FROM=str(start), VELMORAN_OPEN_SECONDS=str(seconds), VELMORAN_OPEN_MB=str(mb))
        # The output goes to a file, not a pipe: Wine's own processes inherit it and would hold a pipe open. The
        # run has a display of its own, so the prefix's desktop never starts without one.
        with tempfile.TemporaryFile("w+", errors="replace") as sink:
            proc = subprocess.Popen(["xvfb-run", "-a", "wine", exe, "open-files"], stdout=sink,
                                    stderr=subprocess.STDOUT if heap_check else subprocess.DEVNULL, env=env)
            try:
                proc.wait(timeout=seconds * 4 + 60 * max(1, len(paths) - start))
            except subprocess.TimeoutExpired:
                proc.kill()  # Wine itself hung past the watchdog (a fault inside a fault); ended by its id
                proc.wait()
            sink.seek(0)
            out = sink.read()
        current = start
        ended = None
        for line in out.splitlines():
            word = line.split(" ", 2)
            if word[0] == "open":
                current = int(word[1])
            elif word[0] == "done":
                if results.get(int(word[1]), ("",))[0] != "heap":
                    results[int(word[1])] = ("done", line)
            elif word[0] in ("crash", "abort", "hang", "over"):
                ended = word[0]
            elif word[0] == "fault-code":
                results[current] = ("crash", line)
            elif heap_check and "heap" in line and ("err:" in line or "warn:" in line):
                results[current] = ("heap", line)
        if "finished" in out:
            break
        if "[open-files]" not in out:  # Wine or the driver never started: no file is to blame
            sys.exit("the driver did not start: " + (out.strip().splitlines() or ["no output"])[-1])
        if current not in results or results[current][0] == "done":
            results[current] = (ended or "crash", "process ended")
        elif ended:
            results[current] = (ended, results[current][1])
        start = current + 1
    os.unlink(listing.name)
    return results


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--per-seed", type=int, default=20)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--hostile", action="store_true")
    ap.add_argument("--seconds", type=int, default=60)
    ap.add_argument("--mb", type=int, default=2048)
    ap.add_argument("--heap-check", action="store_true", help="run under Wine's heap checks (slow)")
    ap.add_argument("--only", help="seeds whose name holds this text")
    ap.add_argument("--seed-dir", help="a folder of further seed files")
    ap.add_argument("--out")
    ap.add_argument("--keep", action="store_true", help="keep the mutated files")
    ap.add_argument("--build", default=os.environ.get("VELMORAN_BUILD_DIR", os.path.join(HERE, "build")))
    ap.add_argument("--prefix", help="the Wine prefix (default: one of the campaign's own in the build folder, so a "
                                     "campaign never disturbs tests running in the build's prefix)")
    args = ap.parse_args()

    exe = os.path.abspath(os.path.join(args.build, "bench", "velmoran_bench.exe"))
    prefix = os.path.abspath(args.prefix or os.path.join(args.build, "wineprefix-campaign"))
    out = args.out or tempfile.mkdtemp(prefix="velmoran-mutations-")
    os.makedirs(out, exist_ok=True)
    rng = random.Random(args.seed)
    paths, origin = [], []
    for s in seeds(args.seed_dir):
        if args.only and args.only not in os.path.basename(s):
            continue
        data = open(s, "rb").read()
        ext = os.path.splitext(s)[1].lower()
        ext = {".cfhtml": ".htm", ".utf8": ".txt"}.get(ext, ext)
        for i in range(args.per_seed):
            path = os.path.join(out, "%s-%02d%s" % (os.path.basename(s), i, ext))
            with open(path, "wb") as f:
                f.write(mutate(s, data, rng))
            paths.append(path)
            origin.append("%s mutation %d (seed %d)" % (os.path.relpath(s, HERE) if s.startswith(HERE) else s, i,
                                                        args.seed))
    hostile = set()
    if args.hostile:
        for p in hostile_files(out):
            hostile.add(len(paths))
            paths.append(p)
            origin.append(os.path.relpath(p, HERE) if p.startswith(HERE) else os.path.basename(p))

    results = run(exe, prefix, paths, args.seconds, args.mb, args.heap_check)
    counts = {"done": 0, "crash": 0, "abort": 0, "hang": 0, "over": 0, "heap": 0, "silent": 0}
    slowest, biggest, opened = (0, ""), (0, ""), 0
    for i, p in enumerate(paths):
        kind, detail = results.get(i, ("crash", "no outcome"))
        counts[kind] += 1
        if kind != "done":
            print("%-5s %s  [%s]" % (kind, origin[i], os.path.basename(p)))
            continue
        fields = dict(f.split("=") for f in detail.split()[2:])
        opened += fields["ok"] == "1"
        if silent_loss(p, fields):
            counts["silent"] += 1
            print("%-5s %s  [%s] %s" % ("silent", origin[i], os.path.basename(p), " ".join(detail.split()[2:])))
        if int(fields["ms"]) > slowest[0]:
            slowest = (int(fields["ms"]), origin[i])
        if int(fields["peakMB"]) > biggest[0]:
            biggest = (int(fields["peakMB"]), origin[i])
        if i in hostile:
            print("      %s: %s" % (origin[i], " ".join(detail.split()[2:])))
    print("files %d: opened %d, refused %d, crashes %d, aborts %d, hangs %d, over %d MB %d, silent losses %d, "
          "heap complaints %d" % (len(paths), opened, counts["done"] - opened, counts["crash"], counts["abort"],
                                  counts["hang"], args.mb, counts["over"], counts["silent"], counts["heap"]))
    print("slowest %d ms (%s); largest peak %d MB (%s)" % (slowest[0], slowest[1], biggest[0], biggest[1]))
    if not args.keep and not args.out:
        shutil.rmtree(out, ignore_errors=True)
    return 1 if any(counts[k] for k in ("crash", "abort", "hang", "over", "silent", "heap")) else 0


if __name__ == "__main__":
    sys.exit(main())
