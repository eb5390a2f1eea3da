#!/usr/bin/env bash
# Not in CI. Writes the benchmark documents and the RTF fixtures (read back) through the RTF writer, then lets
# LibreOffice (headless, a black box) turn each written file into text and PDF; its words and pages are compared
# with what this program counts. Needs soffice and python3.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
command -v soffice >/dev/null || { echo "soffice not found (apt-get install libreoffice-writer-nogui)"; exit 1; }
"$here/scripts/build.sh" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export WINEPREFIX=$build_dir/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export FONTCONFIG_FILE=$WINEPREFIX/fonts.conf
VELMORAN_RTF_OUT=$(winepath -w "$out") VELMORAN_RTF_IN=$(winepath -w "$here/tests/formats/data/rtf") \
    xvfb-run -a wine "$build_dir/bench/velmoran_bench.exe" rtf-files >/dev/null
profile=$out/lo-profile
for f in "$out"/*.rtf; do
    soffice -env:UserInstallation=file://"$profile" --headless --convert-to "txt:Text (encoded):UTF8" \
        --outdir "$out" "$f" >/dev/null 2>&1
    soffice -env:UserInstallation=file://"$profile" --headless --convert-to pdf --outdir "$out" "$f" >/dev/null 2>&1
done
python3 - "$out" <<'PY'
import os, re, sys
out = sys.argv[1]
print(f"{'file':28} {'words ours':>10} {'words LO':>9} {'pages ours':>10} {'pages LO':>9}")
status = 0
for line in open(os.path.join(out, "counts.txt"), encoding="latin-1"):
    name, words, pages = line.split()
    base = os.path.splitext(name)[0]
    txt = os.path.join(out, base + ".txt")
    pdf = os.path.join(out, base + ".pdf")
    lo_words = len(open(txt, encoding="utf-8", errors="replace").read().split()) if os.path.exists(txt) else -1
    lo_pages = len(re.findall(rb"/Type\s*/Page[^s]", open(pdf, "rb").read())) if os.path.exists(pdf) else -1
    flag = "" if lo_words == int(words) else "  (words differ)"
    if lo_words < 0: status = 1
    print(f"{name:28} {words:>10} {lo_words:>9} {pages:>10} {lo_pages:>9}{flag}")
sys.exit(status)
PY
