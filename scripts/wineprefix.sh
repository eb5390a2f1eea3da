#!/usr/bin/env bash
# Creates, once, the quiet private Wine prefix in which the program and its tests run,
# with "Times New Roman", "Arial" and "Courier New" resolving to the Liberation fonts.
set -euo pipefail
prefix=$1

# The Liberation files also go into the prefix's Fonts folder, where the program indexes font files. Wine draws
# caption buttons with Marlett, which Debian's Wine does not load from its own data folder: the prefix gets a copy.
copy_fonts() {
    local dir=$prefix/drive_c/windows/Fonts
    mkdir -p "$dir"
    cp -n /usr/share/fonts/truetype/liberation2/*.ttf "$dir"/ 2>/dev/null || true
    cp -n /usr/share/wine/fonts/marlett.ttf "$dir"/ 2>/dev/null || true
}

if [ -f "$prefix/.velmoran-ready" ]; then
    copy_fonts
    exit 0
fi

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
copy_fonts
touch "$prefix/.velmoran-ready"
