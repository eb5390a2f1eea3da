#!/usr/bin/env bash
# Saves the Word and RTF fixtures (and, when given, more files) as Word binary files with our writer, then lets
# independent readers look at them: antiword and LibreOffice headless give text, pdfinfo LibreOffice's page
# count. Words and paragraph order are compared with the text of our own reader's source. Not run in CI.
#   scripts/check-doc.sh [extra.rtf|extra.doc ...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
work=$(mktemp -d /tmp/check-doc.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$here"/tests/formats/data/doc/*.doc "$here"/tests/formats/data/rtf/*.rtf "$work"/
for extra in "$@"; do cp "$extra" "$work"/; done
export WINEPREFIX=$build_dir/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export FONTCONFIG_FILE=$WINEPREFIX/fonts.conf
VELMORAN_DOCWRITE_DIR="Z:${work//\//\\}" wine "$build_dir/tests/formats_tests.exe" \
    --gtest_filter='DocWriterExport*' >/dev/null
mkdir -p "$work/lo" "$work/src"
soffice --headless --convert-to txt:Text --outdir "$work/lo" "$work"/*.ours.doc >/dev/null 2>&1 || true
soffice --headless --convert-to pdf --outdir "$work/lo" "$work"/*.ours.doc >/dev/null 2>&1 || true
# The source files' text as LibreOffice reads them: what our file should say.
for f in "$work"/*.rtf "$work"/*.doc; do
    case "$f" in *.ours.doc) continue ;; esac
    soffice --headless --convert-to txt:Text --outdir "$work/src" "$f" >/dev/null 2>&1 || true
done
python3 - "$work" <<'PY'
import os, re, shutil, subprocess, sys
work = sys.argv[1]
def words(t):
    return re.findall(r"[A-Za-z]{2,}", t)
def in_order(a, b):
    # the share of a's words found in b in order
    j = 0; hit = 0
    for w in a:
        k = j
        while k < len(b) and b[k] != w: k += 1
        if k < len(b): hit += 1; j = k + 1
    return hit / max(1, len(a))
fails = 0
for name in sorted(os.listdir(work)):
    if not name.endswith(".ours.doc"): continue
    base = name[:-len(".ours.doc")]
    src = open(os.path.join(work, "src", base + ".txt"), encoding="utf-8-sig", errors="replace").read()
    lo = open(os.path.join(work, "lo", base + ".ours.txt"), encoding="utf-8-sig", errors="replace").read()
    aw = subprocess.run(["antiword", "-w", "0", os.path.join(work, name)], capture_output=True, text=True,
                        errors="replace").stdout
    pages = "?"
    pdf = os.path.join(work, "lo", base + ".ours.pdf")
    if os.path.exists(pdf):
        if shutil.which("pdfinfo"):
            info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
            m = re.search(r"Pages:\s+(\d+)", info)
            pages = m.group(1) if m else "?"
        else:
            pages = str(len(re.findall(rb"/Type\s*/Page[^s]", open(pdf, "rb").read())))
    s = words(src)
    r_lo = in_order(s, words(lo)); r_aw = in_order(s, words(aw))
    ok = r_lo >= 0.9 and r_aw >= 0.9
    fails += not ok
    print(f"{'ok  ' if ok else 'FAIL'} {base:24} words {len(s):6}  LibreOffice {r_lo:6.1%}  antiword {r_aw:6.1%}  pages {pages}")
sys.exit(1 if fails else 0)
PY
