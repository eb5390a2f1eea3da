#!/usr/bin/env bash
# Not in CI. Writes Word Open XML packages through the writer (the reader's fixtures read back and written, the
# tests' small documents, the 1,000-page benchmark documents), then lets LibreOffice (headless) and pandoc, as
# black boxes, read each one: words, paragraphs, table cells, notes and pages they find are printed beside what
# our own reader finds in the same package. Needs soffice, pandoc and python3.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
command -v soffice >/dev/null || { echo "soffice not found (apt-get install libreoffice-writer-nogui)"; exit 1; }
command -v pandoc >/dev/null || { echo "pandoc not found (apt-get install pandoc)"; exit 1; }
"$here/scripts/build.sh" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export WINEPREFIX=$build_dir/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export FONTCONFIG_FILE=$WINEPREFIX/fonts.conf
VELMORAN_DOCX_DIR=$out wine "$build_dir/tests/formats_tests.exe" --gtest_filter='DocxWriter.*' >/dev/null
(cd "$build_dir" && VELMORAN_KEEP_DOCX=1 wine bench/velmoran_bench.exe docx-write >/dev/null \
    && cp docxwritebench/*.docx "$out"/ && rm -rf docxwritebench)
profile=$out/lo-profile
for f in "$out"/*.docx; do
    base=${f%.docx}
    soffice -env:UserInstallation=file://"$profile" --headless --convert-to "txt:Text (encoded):UTF8" \
        --outdir "$out" "$f" >/dev/null 2>&1 || true
    soffice -env:UserInstallation=file://"$profile" --headless --convert-to pdf --outdir "$out" "$f" >/dev/null 2>&1 || true
    pandoc -t plain "$f" -o "$base.pandoc.txt" 2>/dev/null || echo "pandoc refused $f"
    pandoc -t json "$f" -o "$base.json" 2>/dev/null || true
done
python3 - "$out" <<'PY'
import json, os, re, sys, zipfile
out = sys.argv[1]

def walk(node, counts):
    if isinstance(node, dict):
        t = node.get("t")
        if t in ("Para", "Plain"): counts["pars"] += 1
        if t == "Header": counts["headings"] += 1
        if t == "Note": counts["notes"] += 1
        if t == "Table": counts["tables"] += 1
        for v in node.values(): walk(v, counts)
    elif isinstance(node, list):
        for v in node: walk(v, counts)

def ours(path):
    with zipfile.ZipFile(path) as z:
        doc = z.read("word/document.xml").decode("utf-8")
        notes = z.read("word/footnotes.xml").decode("utf-8") if "word/footnotes.xml" in z.namelist() else ""
    text = re.sub(r"<w:tab/>", " ", doc)
    text = re.sub(r"</w:p>", "\n", text)
    body = re.sub(r"<w:instrText[^>]*>.*?</w:instrText>", "", text)
    words = len(re.sub(r"<[^>]+>", "", body).split())
    return words, doc.count("</w:p>"), doc.count("<w:tc>"), len(re.findall(r"<w:footnote (?![^>]*w:type=)", notes))

print(f"{'package':26} {'words':>7} {'LO':>7} {'pandoc':>7} {'w:p':>6} {'pandoc pars':>11} {'cells':>6} {'notes':>5} {'pd notes':>8} {'LO pages':>8}")
status = 0
for name in sorted(os.listdir(out)):
    if not name.endswith(".docx"): continue
    base = os.path.join(out, name[:-5])
    words, pars, cells, notes = ours(os.path.join(out, name))
    lo = len(open(base + ".txt", encoding="utf-8", errors="replace").read().split()) if os.path.exists(base + ".txt") else -1
    pd = len(open(base + ".pandoc.txt", encoding="utf-8", errors="replace").read().split()) if os.path.exists(base + ".pandoc.txt") else -1
    counts = {"pars": 0, "headings": 0, "notes": 0, "tables": 0}
    if os.path.exists(base + ".json"): walk(json.load(open(base + ".json")), counts)
    pages = len(re.findall(rb"/Type\s*/Page[^s]", open(base + ".pdf", "rb").read())) if os.path.exists(base + ".pdf") else -1
    if lo < 0 or pd < 0 or pages < 1: status = 1
    print(f"{name[:26]:26} {words:>7} {lo:>7} {pd:>7} {pars:>6} {counts['pars'] + counts['headings']:>11} {cells:>6} {notes:>5} {counts['notes']:>8} {pages:>8}")
sys.exit(status)
PY
if [ -n "${VELMORAN_KEEP_PDF:-}" ]; then cp "$out"/*.pdf "$VELMORAN_KEEP_PDF"/; fi
