#!/usr/bin/env python3
"""Independent readers of the files we write: the black-box stage of the test command.

  check-readers.py convert DIR        LibreOffice (headless, one profile per process) converts the files in DIR
                                      in four calls: our RTF, DOC and DOCX to PDF, the short ones and the fixtures
                                      they were made from to flat ODF, our short pages through its HTML import.
  check-readers.py check KIND DIR     KIND rtf, doc, docx or html: compares what the readers found with
                                      counts.txt, <name>.ours.txt and LibreOffice's reading of the fixture, and
                                      fails when a threshold is missed.
  check-readers.py html DIR           xmllint --html on the pages the formats tests left in DIR.

DIR is filled by the benchmark program's "blackbox-files" group (counts.txt: name, words, pages, table rows and
list paragraphs as we count them). The thresholds: every file we write opens; the readers' text holds at least
99.5 % of our words in order; LibreOffice's page count is within 1 % of ours on the 1,000-page documents and
equal on the fixtures; the structure LibreOffice finds in our file (tables, rows, list paragraphs, notes,
headings, pictures, headers and footers, bold and italic text, the sides of table cells that draw a line, those of them
that draw a heavy rule, and the shaded cells) is the structure it finds in the fixture, and every font name outside
ASCII that the fixture's styles give their text is in our file too.
"""
import os
import re
import shutil
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "formats", "data")
LONG_DOCUMENTS = ("prose", "structured")
WORDS_IN_ORDER = 0.995
LONG_PAGES_TOLERANCE = 0.01
SOURCE_FOLDERS = {"rtf-": "rtf", "doc-": "doc", "docx-": "docx"}

# Differences between us and the readers that this stage found and that are not mended yet, each with what is
# known of its cause: (document, format or "*", check) -> why. A listed difference that is gone fails the check
# as well, so the list can only shrink.
OUR_PAGES = "our pagination gives 2 pages where LibreOffice lays out the fixture itself on 1"
MORE_HEADINGS = ("LibreOffice finds headings (outline levels of heading styles) in our file that it does not find "
                 "in the fixture: the fixture's \"heading N\" styles name no outline level, ours do")
KNOWN = {
    ("rtf-abiword-listtext", "*", "pages"): OUR_PAGES,
    ("rtf-abiword-sections", "*", "pages"): OUR_PAGES,
    ("docx-libreoffice-everything", "*", "pages"): OUR_PAGES,
    ("doc-lo-notes", "rtf", "pages"): "LibreOffice lays out our RTF of the notes fixture on 3 pages, the fixture on 2",
    ("doc-lo-notes", "docx", "pages"): "LibreOffice lays out our DOCX of the notes fixture on 3 pages, the fixture "
                                       "on 2",
    ("doc-lo-notes", "html", "words"): "LibreOffice's HTML import glues the endnote's mark to the word before it",
    ("rtf-libreoffice-nested-table", "*", "tables"): "a nested table is read as paragraphs of its outer cell (the "
                                                     "model holds no table inside a table): our files have one table",
    ("rtf-libreoffice-nested-table", "*", "borders"): "the inner table's cell borders go with the inner table (read as "
                                                      "paragraphs of its outer cell): 8 of the 20 sides stay",
    ("rtf-libreoffice-nested-table", "doc", "antiword"): "antiword's text layout breaks \"After\" across its narrow "
                                                    "column: 4 of our 5 words",
    ("rtf-libreoffice-nested-table", "*", "pandoc"): "pandoc's plain-text grid puts the second cell's word beside "
                                                   "the first cell's first line: 4 of our 5 words in order",
}
# Our reading of pandoc's Persian DOCX lays its text out on 3 pages, LibreOffice our files of it on 2 (the same text
# from pandoc's RTF gives 2 on both sides); the DOCX's text runs name no font of their own, and LibreOffice sets
# Arabic script in the complex-script font, which the model does not keep.
for _kind in ("rtf", "doc", "docx"):
    KNOWN[("docx-pandoc-persian", _kind, "pages")] = ("LibreOffice lays out our file of pandoc's Persian DOCX on 2 "
                                                      "pages, we on 3")
for _base in ("rtf-abiword-listtext", "rtf-abiword-sections", "docx-libreoffice-everything",
              "docx-libreoffice-features"):
    for _kind in ("rtf", "doc", "docx"):
        KNOWN[(_base, _kind, "headings")] = MORE_HEADINGS

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
}


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


# ---------------------------------------------------------------- LibreOffice, batched

# The calls are shared out to two LibreOffice processes (the black-box stage's budget is counted on two cores),
# each with the one profile it makes for the run. A call costs some 10 s of CPU before its first file, so the files
# go in as few calls as the two processes can share: the PDFs in one call per process, the long documents spread
# over them, then one call to flat ODF and one through the HTML import.
WORKERS = 2


def soffice(args, profile):
    files = sum(1 for a in args if os.path.isfile(a))
    if not files:
        return  # without files soffice would wait for ever
    cmd = ["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore"] + args
    target = args[args.index("--convert-to") + 1]
    outdir = args[args.index("--outdir") + 1]
    ext = target.split(":")[0]
    expected = [os.path.join(outdir, os.path.splitext(os.path.basename(a))[0] + "." + ext)
                for a in args if os.path.isfile(a)]
    # A LibreOffice that ends at once without converting (seen on a fresh machine with a new profile, the call's
    # outputs all missing after 0 s) is given one more try; a file it cannot read stays missing and fails its check.
    for attempt in (1, 2):
        start = time.monotonic()
        # A call holds three of the long documents: on a loaded machine it may take many minutes. CTest's timeout
        # of the whole stage is the one that ends a LibreOffice that hangs.
        code = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        missing = sum(1 for e in expected if not os.path.exists(e))
        print(f"LibreOffice {target}: {files} files in {time.monotonic() - start:.0f} s, exit code {code}"
              + (f", {missing} not converted" if missing else ""), flush=True)
        if missing < files:
            break


def call_bytes(args):
    return sum(os.path.getsize(a) for a in args if os.path.isfile(a))


def run_calls(calls, work):
    """Runs the calls on WORKERS processes, the one with the most bytes to convert first."""
    import threading
    queue = sorted(calls, key=call_bytes, reverse=True)
    lock = threading.Lock()

    def worker(n):
        profile = os.path.join(work, f"lo-profile-{n}")
        while True:
            with lock:
                if not queue:
                    return
                args = queue.pop(0)
            soffice(args, profile)

    threads = [threading.Thread(target=worker, args=(n,)) for n in range(WORKERS)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def lo_output(work, base, kind, ext):
    """LibreOffice's conversion of our <base>.<kind> (kind "source": the fixture it was made from) to ext."""
    return os.path.join(work, "lo", f"{base}.{kind}.{ext}")


def convert(work):
    lo = os.path.join(work, "lo")
    shutil.rmtree(lo, ignore_errors=True)
    os.makedirs(lo)
    # LibreOffice names an output after its input without the extension: the inputs are staged as
    # <base>.<kind>.<kind> (the fixtures as <base>.source.<ext>), so that every output of a call has a name of its own.
    stage = os.path.join(work, "stage")
    shutil.rmtree(stage, ignore_errors=True)
    os.makedirs(stage)

    def staged(path, kind):
        name = os.path.basename(path)
        target = os.path.join(stage, os.path.splitext(name)[0] + "." + kind + os.path.splitext(name)[1])
        try:
            os.link(path, target)
        except OSError:
            shutil.copy(path, target)
        return target

    names = [n for n in sorted(os.listdir(work)) if os.path.isfile(os.path.join(work, n))]
    ours = [staged(os.path.join(work, n), n.rsplit(".", 1)[1]) for n in names if n.endswith((".rtf", ".doc", ".docx"))]
    pages = [staged(os.path.join(work, n), "htm") for n in names
             if n.endswith(".htm") and n[:-4] not in LONG_DOCUMENTS]
    # The fixtures our files were made from, for LibreOffice's reading of each.
    sources = []
    for base in read_counts(work):
        for prefix, folder in SOURCE_FOLDERS.items():
            if base.startswith(prefix):
                fixture = os.path.join(FIXTURES, folder, base[len(prefix):] + "." + folder)
                target = os.path.join(stage, f"{base}.source.{folder}")
                shutil.copy(fixture, target)
                sources.append(target)
    # The PDF gives the pages and, for the long documents, the text (pdftotext); the flat ODF, for the short ones
    # only (the long ones would double the stage's time), the text and the structure. The long documents are
    # spread over the PDF calls by size, the short ones join the lightest.
    short = [f for f in ours if os.path.basename(f).split(".")[0] not in LONG_DOCUMENTS]
    pdf_calls = [[] for _ in range(WORKERS)]
    for f in sorted((f for f in ours if f not in short), key=os.path.getsize, reverse=True):
        min(pdf_calls, key=call_bytes).append(f)
    min(pdf_calls, key=call_bytes).extend(short)
    calls = [["--convert-to", "pdf", "--outdir", lo] + files for files in pdf_calls]
    calls.append(["--convert-to", "fodt", "--outdir", lo] + short + sources)
    # Our pages through LibreOffice's HTML import, the short ones (pandoc reads them all).
    calls.append(["--infilter=HTML (StarWriter)", "--convert-to", "fodt", "--outdir", lo] + pages)
    run_calls(calls, work)
    shutil.rmtree(stage, ignore_errors=True)
    for n in range(WORKERS):
        shutil.rmtree(os.path.join(work, f"lo-profile-{n}"), ignore_errors=True)


# ---------------------------------------------------------------- reading the results

def read_counts(work):
    counts = {}
    with open(os.path.join(work, "counts.txt"), encoding="latin-1") as f:
        for line in f:
            name, words, pages, rows, lists = line.split()
            counts[name] = {"words": int(words), "pages": int(pages), "rows": int(rows), "lists": int(lists)}
    return counts


def unhyphenated(text):
    """A laid-out page's text with the words LibreOffice hyphenated at line ends (and across a page end) whole
    again: our files ask for automatic hyphenation, which it applies wherever hyphenation patterns are installed."""
    return re.sub(r"(?<=[^\W\d_])-\n\f?(?=[^\W\d_])", "", text)


def words_of(text):
    # Letters only: a note's superscript number glued to a word ("note¹") leaves the word as it is.
    return "".join(c if c.isalpha() else " " for c in text).split()


def in_order(ours, theirs, window=4000):
    """The share of our words found in theirs in order: each is looked for a bounded way ahead of the last one
    found, so a word they lack costs a miss and does not lose the place."""
    at = hits = 0
    index = {}
    for k, w in enumerate(theirs):
        index.setdefault(w, []).append(k)
    import bisect
    for w in ours:
        places = index.get(w)
        if not places:
            continue
        i = bisect.bisect_left(places, at)
        if i < len(places) and places[i] - at <= window:
            hits += 1
            at = places[i] + 1
    return hits / max(1, len(ours))


# A table line this heavy or heavier is a rule (the line under a header row, a frame), counted apart from the rest.
RULE_POINTS = 1.2


class Odf:
    """What LibreOffice's flat ODF of a document holds: its text and the counts of its structure."""

    def __init__(self, path):
        root = ET.parse(path).getroot()
        styles = {}
        cells = {}
        for container in (root.find(q("office:styles")), root.find(q("office:automatic-styles"))):
            if container is None:
                continue
            for s in container.findall(q("style:style")):
                cell = s.find(q("style:table-cell-properties"))
                if cell is not None:
                    cells[s.get(q("style:name"))] = cell
                props = s.find(q("style:text-properties"))
                styles[s.get(q("style:name"))] = (
                    s.get(q("style:parent-style-name")),
                    None if props is None else props.get(q("fo:font-weight")),
                    None if props is None else props.get(q("fo:font-style")))
        self.styles = styles
        body = root.find(q("office:body")).find(q("office:text"))
        parts = []
        self.bold = self.italic = 0
        self._walk(body, parts, False, False)
        self.text = "".join(parts)
        self.counts = {
            "tables": sum(1 for _ in body.iter(q("table:table"))),
            "rows": sum(1 for _ in body.iter(q("table:table-row"))),
            "lists": sum(1 for li in body.iter(q("text:list-item"))
                         if li.find(q("text:p")) is not None or li.find(q("text:h")) is not None),
            "notes": sum(1 for _ in body.iter(q("text:note"))),
            "headings": sum(1 for _ in body.iter(q("text:h"))),
            "pictures": sum(1 for fr in body.iter(q("draw:frame")) if fr.find(q("draw:image")) is not None),
            "headers": self._headers(root),
            "borders": sum(self._cell_borders(cells.get(c.get(q("table:style-name"))))
                           for c in body.iter(q("table:table-cell"))),
            "rules": sum(self._cell_borders(cells.get(c.get(q("table:style-name"))), RULE_POINTS)
                         for c in body.iter(q("table:table-cell"))),
            "shading": sum(self._cell_shaded(cells.get(c.get(q("table:style-name"))))
                           for c in body.iter(q("table:table-cell"))),
            "bold": self.bold,
            "italic": self.italic,
        }
        self.foreign_fonts = self._foreign_fonts(root)

    @staticmethod
    def _foreign_fonts(root):
        """The font names outside ASCII that some style uses for its text, as the font declarations spell them (the
        model keeps one font a run, so the Asian and complex-script fonts beside it are not counted)."""
        faces = {}
        decls = root.find(q("office:font-face-decls"))
        for face in ([] if decls is None else decls.findall(q("style:font-face"))):
            family = (face.get(q("svg:font-family")) or face.get(q("style:name")) or "").strip("'\" ")
            faces[face.get(q("style:name"))] = family
        used = set()
        for el in root.iter():
            name = el.get(q("style:font-name"))
            if name is not None:
                used.add(faces.get(name, name))
        return {name for name in used if not name.isascii()}

    @staticmethod
    def _cell_borders(props, at_least=0.0):
        """The sides of a table cell that draw a line (of at least so many points)."""
        if props is None:
            return 0
        n = 0
        for side in ("left", "top", "right", "bottom"):
            value = props.get(q("fo:border-" + side)) or props.get(q("fo:border"))
            if not value or value == "none":
                continue
            m = re.match(r"([0-9.]+)(pt|cm|mm|in)", value)
            points = float(m.group(1)) * {"pt": 1, "cm": 72 / 2.54, "mm": 72 / 25.4, "in": 72}[m.group(2)] if m else 0
            if points > 0 and points >= at_least:
                n += 1
        return n

    @staticmethod
    def _cell_shaded(props):
        return int(props is not None and props.get(q("fo:background-color")) not in (None, "transparent"))

    def _weight(self, name, which):
        seen = set()
        while name and name not in seen:
            seen.add(name)
            parent, bold, italic = self.styles.get(name, (None, None, None))
            value = bold if which == 1 else italic
            if value is not None:
                return value
            name = parent
        return None

    def _walk(self, el, parts, bold, italic):
        name = el.get(q("text:style-name"))
        if name:
            w = self._weight(name, 1)
            if w is not None:
                bold = w == "bold"
            s = self._weight(name, 2)
            if s is not None:
                italic = s == "italic"
        if el.text:
            parts.append(el.text)
            self._style(el.text, bold, italic)
        for child in el:
            tag = child.tag
            if tag in (q("text:tab"), q("text:s"), q("text:line-break")):
                parts.append(" ")
            else:
                # A note's mark and body stand apart from the word they follow.
                if tag == q("text:note"):
                    parts.append(" ")
                self._walk(child, parts, bold, italic)
                if tag in (q("text:p"), q("text:h"), q("text:note-citation")):
                    parts.append("\n")
            if child.tail:
                parts.append(child.tail)
                self._style(child.tail, bold, italic)

    def _style(self, text, bold, italic):
        n = len(words_of(text))
        if bold:
            self.bold += n
        if italic:
            self.italic += n

    @staticmethod
    def _headers(root):
        masters = root.find(q("office:master-styles"))
        if masters is None:
            return 0
        # A Word title page comes back as the first-page header and footer of the page style (header-first,
        # footer-first), a page style of its own from other formats: both are counted.
        n = 0
        for tag in ("style:header", "style:footer", "style:header-first", "style:footer-first", "style:header-left",
                    "style:footer-left"):
            for h in masters.iter(q(tag)):
                if words_of("".join(h.itertext())):
                    n += 1
        return n


def pdf_pages(path):
    if shutil.which("pdfinfo"):
        out = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
        m = re.search(r"Pages:\s+(\d+)", out)
        return int(m.group(1)) if m else -1
    return len(re.findall(rb"/Type\s*/Page[^s]", open(path, "rb").read()))


def read_text(path):
    return open(path, encoding="utf-8-sig", errors="replace").read()


def run_text(cmd):
    r = subprocess.run(cmd, capture_output=True, timeout=600)
    return r.returncode, r.stdout.decode("utf-8", errors="replace")


# ---------------------------------------------------------------- the checks

class Report:
    def __init__(self, kind=""):
        self.kind = kind
        self.failures = []
        self.known = []

    def need(self, ok, what, base=None, check=None):
        why = KNOWN.get((base, self.kind, check)) or KNOWN.get((base, "*", check)) if base else None
        if why:
            if ok:
                self.failures.append(f"{base}.{self.kind}: {check} agrees now: take it off the known differences")
            else:
                self.known.append(f"{what} ({why})")
            return ok
        if not ok:
            self.failures.append(what)
        return ok


def check_format(kind, work):
    counts = read_counts(work)
    report = Report(kind)
    print(f"{'document':30} {'words':>7} {'LO':>7} {'other':>7} {'pages':>6} {'LO':>6}  structure (ours/fixture -> LO)")
    for base, ours in counts.items():
        path = os.path.join(work, base + "." + kind)
        if not report.need(os.path.exists(path), f"{base}.{kind}: not written"):
            continue
        our_words = words_of(read_text(os.path.join(work, base + ".ours.txt")))
        fodt = lo_output(work, base, kind, "fodt")
        pdf = lo_output(work, base, kind, "pdf")
        if not report.need(os.path.exists(pdf), f"{base}.{kind}: LibreOffice cannot open it"):
            continue
        # The text: the flat ODF's for the short documents (notes apart from the words they follow), the PDF's for
        # the long ones.
        lo = Odf(fodt) if base not in LONG_DOCUMENTS and os.path.exists(fodt) else None
        if lo:
            lo_text = lo.text
        else:
            rc, lo_text = run_text(["pdftotext", "-raw", "-enc", "UTF-8", pdf, "-"])
            lo_text = unhyphenated(lo_text)
        lo_share = in_order(our_words, words_of(lo_text))
        report.need(lo_share >= WORDS_IN_ORDER, f"{base}.{kind}: LibreOffice finds {lo_share:.1%} of our words",
                    base, "words")
        other = "-"
        if kind == "doc":
            rc, text = run_text(["antiword", "-w", "0", path])
            share = in_order(our_words, words_of(text)) if rc == 0 else 0.0
            report.need(share >= WORDS_IN_ORDER, f"{base}.doc: antiword finds {share:.1%} of our words (exit {rc})",
                        base, "antiword")
            other = f"{share:.1%}"
            report.need(ole_streams_ok(path), f"{base}.doc: olefile finds no WordDocument and table stream")
        elif kind == "docx":
            rc, text = run_text(["pandoc", "-f", "docx", "-t", "plain", "--wrap=none", path])
            share = in_order(our_words, words_of(text)) if rc == 0 else 0.0
            report.need(share >= WORDS_IN_ORDER, f"{base}.docx: pandoc finds {share:.1%} of our words (exit {rc})",
                        base, "pandoc")
            other = f"{share:.1%}"
        lo_pages = pdf_pages(pdf)
        if base in LONG_DOCUMENTS:
            ok = abs(lo_pages - ours["pages"]) <= LONG_PAGES_TOLERANCE * ours["pages"]
        else:
            ok = lo_pages == ours["pages"]
        report.need(ok, f"{base}.{kind}: LibreOffice lays out {lo_pages} pages, we {ours['pages']}", base, "pages")
        # The structure: rows and list paragraphs against our own counts, the rest against LibreOffice's reading
        # of the fixture the file was made from.
        diffs = []
        source = lo_output(work, base, "source", "fodt")
        if base not in LONG_DOCUMENTS:
            if report.need(lo is not None, f"{base}.{kind}: no flat ODF from LibreOffice"):
                for key in ("rows", "lists"):
                    if lo.counts[key] != ours[key]:
                        diffs.append((key, f"{key} {ours[key]}->{lo.counts[key]}"))
                if os.path.exists(source):
                    ref = Odf(source)
                    for key in ("tables", "notes", "headings", "pictures", "headers", "bold", "italic", "borders",
                                "rules", "shading"):
                        if lo.counts[key] != ref.counts[key]:
                            diffs.append((key, f"{key} {ref.counts[key]}->{lo.counts[key]}"))
                    lost = ref.foreign_fonts - lo.foreign_fonts
                    if lost:
                        diffs.append(("fonts", "fonts lost: " + ", ".join(sorted(lost))))
        for key, d in diffs:
            report.need(False, f"{base}.{kind}: {d}", base, key)
        print(f"{base[:30]:30} {len(our_words):7} {lo_share:7.1%} {other:>7} {ours['pages']:6} {lo_pages:6}  "
              + (", ".join(d for _, d in diffs) if diffs else "same"))
    return report


def ole_streams_ok(path):
    import olefile  # python3-olefile: without it the check fails rather than passing unchecked
    if not olefile.isOleFile(path):
        return False
    with olefile.OleFileIO(path) as ole:
        return ole.exists("WordDocument") and (ole.exists("1Table") or ole.exists("0Table"))


def xmllint_errors(path):
    r = subprocess.run(["xmllint", "--html", "--noout", path], capture_output=True, text=True, errors="replace")
    return [line for line in r.stderr.splitlines() if "error" in line.lower()]


def check_html(work):
    counts = read_counts(work)
    report = Report("html")
    print(f"{'page':30} {'words':>7} {'pandoc':>7} {'LO':>7} {'xmllint':>8}")
    for base in counts:
        path = os.path.join(work, base + ".htm")
        if not report.need(os.path.exists(path), f"{base}.htm: not written"):
            continue
        our_words = words_of(read_text(os.path.join(work, base + ".ours.txt")))
        complaints = xmllint_errors(path)
        report.need(not complaints, f"{base}.htm: xmllint: {complaints[:1]}", base, "xmllint")
        rc, text = run_text(["pandoc", "-f", "html", "-t", "plain", "--wrap=none", path])
        pd = in_order(our_words, words_of(text)) if rc == 0 else 0.0
        report.need(pd >= WORDS_IN_ORDER, f"{base}.htm: pandoc finds {pd:.1%} of our words", base, "pandoc")
        lo = "-"
        if base not in LONG_DOCUMENTS:
            fodt = lo_output(work, base, "htm", "fodt")
            share = in_order(our_words, words_of(Odf(fodt).text)) if os.path.exists(fodt) else 0.0
            report.need(share >= WORDS_IN_ORDER, f"{base}.htm: LibreOffice finds {share:.1%} of our words", base,
                        "words")
            lo = f"{share:.1%}"
        print(f"{base[:30]:30} {len(our_words):7} {pd:7.1%} {lo:>7} {len(complaints):8}")
    return report


def check_test_pages(folder):
    """The pages the formats tests wrote: each passes xmllint's HTML parser without an error."""
    report = Report()
    pages = sorted(n for n in os.listdir(folder) if n.endswith(".htm")) if os.path.isdir(folder) else []
    report.need(bool(pages), f"no pages in {folder}")
    for name in pages:
        complaints = xmllint_errors(os.path.join(folder, name))
        report.need(not complaints, f"{name}: xmllint: {complaints[:1]}")
    print(f"{len(pages)} pages checked with xmllint --html")
    return report


def main(argv):
    if len(argv) >= 3 and argv[1] == "convert":
        convert(argv[2])
        return 0
    if len(argv) >= 4 and argv[1] == "check":
        report = check_html(argv[3]) if argv[2] == "html" else check_format(argv[2], argv[3])
    elif len(argv) >= 3 and argv[1] == "html":
        report = check_test_pages(argv[2])
    else:
        print(__doc__)
        return 2
    for k in report.known:
        print("known " + k)
    for f in report.failures:
        print("FAIL " + f)
    print("passed" if not report.failures else f"{len(report.failures)} failed")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
