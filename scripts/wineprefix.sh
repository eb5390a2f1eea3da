#!/usr/bin/env bash
# Creates, once, the quiet private Wine prefix in which the program and its tests run,
# with "Times New Roman", "Arial" and "Courier New" resolving to the Liberation fonts.
set -euo pipefail
prefix=$1
[ -f "$prefix/.velmoran-ready" ] && exit 0

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset DISPLAY
mkdir -p "$prefix"
echo "[setup] creating the Wine prefix $prefix"
wineboot -i >/dev/null 2>&1 || true
reg=$(mktemp --suffix=.reg)
cat > "$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Times New Roman"="Liberation Serif"
"Arial"="Liberation Sans"
"Courier New"="Liberation Mono"
REG
wine regedit "$reg" >/dev/null 2>&1
wineserver -w
rm -f "$reg"
touch "$prefix/.velmoran-ready"
