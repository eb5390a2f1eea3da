#!/usr/bin/env bash
# Not in CI. Writes HTML pages through the writer (the tests' small documents, the RTF fixtures of other
# programs and the 1,000-page benchmark documents), then lets xmllint (HTML mode), pandoc and LibreOffice
# (headless), as black boxes, read each one: xmllint's complaints are counted, and the words pandoc and
# LibreOffice find are printed beside the words of the page's own text. Needs xmllint, pandoc, python3 and
# (optional) soffice; NO_SOFFICE=1 leaves LibreOffice out.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
command -v xmllint >/dev/null || { echo "xmllint not found (apt-get install libxml2-utils)"; exit 1; }
command -v pandoc >/dev/null || { echo "pandoc not found (apt-get install pandoc)"; exit 1; }
cmake --build "$build_dir" --target formats_tests >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export WINEPREFIX=$build_dir/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export FONTCONFIG_FILE=$WINEPREFIX/fonts.conf
VELMORAN_HTML_DIR=$out wine "$build_dir/tests/formats_tests.exe" --gtest_filter='HtmlWriter.*' >/dev/null
# The 1,000-page benchmark documents as pages.
cmake --build "$build_dir" --target velmoran_bench >/dev/null
(cd "$build_dir" && VELMORAN_KEEP_HTML=1 wine bench/velmoran_bench.exe html-write >/dev/null \
    && cp htmlwritebench/*.htm "$out"/ && rm -rf htmlwritebench)
profile=$out/lo-profile
for f in "$out"/*.htm; do
    base=${f%.htm}
    xmllint --html --noout "$f" >"$base.xmllint" 2>&1 || true
    pandoc -f html -t plain "$f" -o "$base.pandoc.txt" 2>/dev/null || echo "pandoc refused $f"
    if command -v soffice >/dev/null && [ -z "${NO_SOFFICE:-}" ]; then
        soffice -env:UserInstallation=file://"$profile" --headless --infilter="HTML (StarWriter)" \
            --convert-to "txt:Text (encoded):UTF8" --outdir "$out" "$f" >/dev/null 2>&1 || true
    fi
done
python3 - "$out" <<'PY'
import html, os, re, sys
out = sys.argv[1]

def own_words(path):
    text = open(path, encoding="utf-8").read()
    body = text[text.find("<body"):]
    body = re.sub(r"<[^>]+>", " ", body)
    return count(html.unescape(body))

def count(text):
    # Tokens with a letter or digit: table rules drawn with - + | are no words.
    return sum(1 for w in text.split() if re.search(r"\w", w))

def words(path):
    return count(open(path, encoding="utf-8", errors="replace").read()) if os.path.exists(path) else -1

print(f"{'page':58} {'words':>6} {'pandoc':>7} {'LO':>6} {'xmllint':>8}")
status = 0
for name in sorted(os.listdir(out)):
    if not name.endswith(".htm"): continue
    base = os.path.join(out, name[:-4])
    ours = own_words(os.path.join(out, name))
    pd = words(base + ".pandoc.txt")
    lo = words(base + ".txt")
    complaints = [l for l in open(base + ".xmllint", encoding="utf-8", errors="replace") if ": HTML parser error" in l or "error" in l.lower()]
    if complaints: status = 1
    print(f"{name[:58]:58} {ours:6} {pd:7} {lo:6} {len(complaints):8}")
    for c in complaints[:3]: print("    " + c.rstrip())
sys.exit(status)
PY
