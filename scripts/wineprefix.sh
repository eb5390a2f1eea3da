#!/usr/bin/env bash
# Creates, once, the quiet private Wine prefix in which the program and its tests run, and keeps its fixed
# font set: the Wine processes started by our scripts and tests see, through the prefix's own fontconfig file
# (FONTCONFIG_FILE=<prefix>/fonts.conf), only the fonts listed below, never what else the host has installed, and
# Wine's bitmap fonts. Text metrics are then the same on every machine.
#   scripts/wineprefix.sh PREFIX           makes the prefix, or keeps it when it is as below
#   scripts/wineprefix.sh --check PREFIX   fails, naming them, when Wine has recorded fonts outside the set there
#   scripts/wineprefix.sh --check-unmanaged PREFIX PROGRAM.exe...
#                                          fails, naming them, when a program's windows are managed there
set -euo pipefail
check=0
case "${1:-}" in
    --check) check=1 && shift ;;
    --check-unmanaged) check=2 && shift ;;
esac
prefix=$(realpath -m "$1")

# The font files the prefix sees, all from Debian packages setup.sh installs. Replacements map the faces
# documents name to them: the Windows core faces to Liberation, Office's Calibri and Cambria to their
# metric-compatible Carlito and Caladea (as LibreOffice does), and "Arial Unicode MS", the font search's
# wide-coverage face, to DejaVu Sans. "Symbol", "Wingdings", "Webdings" and Marlett (the caption buttons) are Wine's
# own, from fonts-wine: Debian's Wine looks for them in a folder where they are not. Wine's Tahoma stays out: the
# dialog face falls back within the set, as the window tests' measures expect.
font_files=(
    /usr/share/fonts/truetype/liberation2/Liberation{Sans,Serif,Mono}-{Regular,Bold,Italic,BoldItalic}.ttf
    /usr/share/fonts/truetype/dejavu/DejaVu{Sans,Serif,SansMono}{,-Bold}.ttf
    /usr/share/fonts/truetype/crosextra/{Carlito,Caladea}-{Regular,Bold,Italic,BoldItalic}.ttf
    /usr/share/wine/fonts/{marlett,symbol,wingding,webdings}.ttf
)
# Raised whenever the list above, the replacements or the unmanaged programs below change: an older prefix is
# made anew, since Wine keeps the fonts it once found in the prefix's registry.
font_recipe=fixed-5

font_dir=$prefix/fonts
for f in "${font_files[@]}"; do
    [ -f "$f" ] || { echo "[setup] missing font file $f (run scripts/setup.sh)" >&2; exit 1; }
done

# The fontconfig file names one folder of links to the chosen files and no system configuration, so neither
# the host's other fonts nor its aliases reach Wine.
write_font_config() {
    rm -rf "$font_dir" && mkdir -p "$font_dir"
    ln -s "${font_files[@]}" "$font_dir"/
    cat >"$prefix/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$font_dir</dir>
  <cachedir>$prefix/fontconfig-cache</cachedir>
</fontconfig>
EOF
    rm -rf "$prefix/fontconfig-cache"
}

# The Liberation files also go into the prefix's Fonts folder, where the program indexes font files. Wine draws
# caption buttons with Marlett, which Debian's Wine does not load from its own data folder: the prefix gets a copy.
copy_fonts() {
    local dir=$prefix/drive_c/windows/Fonts
    mkdir -p "$dir"
    cp -n /usr/share/fonts/truetype/liberation2/*.ttf "$dir"/ 2>/dev/null || true
    cp -n /usr/share/wine/fonts/marlett.ttf "$dir"/ 2>/dev/null || true
}

# A Wine process started on the prefix without its fontconfig file records the host's fonts in the prefix's
# registry, and every later process would see them: such a prefix is made anew.
foreign_fonts() {
    local ours
    ours=$(printf 'Z:%s\\' "$font_dir" | sed 's|/|\\\\|g')
    # Font files only: the program records folders of this machine too (a dialog's "InitDir").
    grep -hiE '^"[^"]*"="Z:\\\\[^"]*\.(ttf|ttc|otf|pfa|pfb|fon|fnt|pcf)"$' "$prefix/system.reg" "$prefix/user.reg" \
        2>/dev/null | grep -vF "$ours"
}

# Wine links the shell folders (Documents and the others) to the home folder: every prefix on this machine would
# then share one Documents, and test programs of two builds running at once would meet in its Velmoran folder.
# Each prefix keeps folders of its own.
own_shell_folders() {
    local home folder
    for home in "$prefix"/drive_c/users/*/; do
        for folder in Desktop Documents Downloads Music Pictures Videos; do
            if [ -L "$home$folder" ]; then rm "$home$folder" && mkdir "$home$folder"; fi
        done
    done
}

# The programs among the arguments whose windows the prefix leaves to a window manager.
managed_programs() {
    local program
    for program in "$@"; do
        # Section names as user.reg writes them, with their doubled backslashes left out.
        awk -v key="[softwarewineappdefaults$(printf '%s' "$program" | tr 'A-Z' 'a-z')x11 driver]" '
            /^\[/ { name = tolower($0); gsub(/\\/, "", name); inside = index(name, key) == 1 }
            inside && tolower($0) == "\"managed\"=\"n\"" { found = 1 }
            END { exit !found }' "$prefix/user.reg" 2>/dev/null || echo "$program"
    done
}

if [ $check = 2 ]; then
    shift
    if managed=$(managed_programs "$@") && [ -n "$managed" ]; then
        echo "Windows of these programs are managed in $prefix, where each hide waits two seconds without a" \
            "window manager (list them in scripts/wineprefix.sh):" $managed
        exit 1
    fi
    echo "$prefix leaves the windows of $# programs unmanaged"
    exit 0
fi

if [ $check = 1 ]; then
    if foreign=$(foreign_fonts); then
        echo "A Wine process started without FONTCONFIG_FILE=$prefix/fonts.conf (scripts/wine-env.sh) has recorded" \
            "the host's fonts in $prefix:"
        printf '%s\n' "$foreign" | head -n 20
        exit 1
    fi
    echo "$prefix holds the fixed font set only"
    exit 0
fi

ready=$prefix/.velmoran-ready
if [ -f "$ready" ] && [ "$(cat "$ready")" = "$font_recipe" ] && ! foreign_fonts >/dev/null; then
    copy_fonts
    own_shell_folders
    exit 0
fi

. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh" "$prefix"
unset DISPLAY
if [ -f "$prefix/system.reg" ]; then
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
fi
mkdir -p "$prefix"
write_font_config
echo "[setup] creating the Wine prefix $prefix"
wineboot -i >/dev/null 2>&1 || true
reg=$(mktemp --suffix=.reg)
cat > "$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Times New Roman"="Liberation Serif"
"Arial"="Liberation Sans"
"Courier New"="Liberation Mono"
"Calibri"="Carlito"
"Cambria"="Caladea"
"Arial Unicode MS"="DejaVu Sans"
REG
# The test programs' and the benchmarks' windows stay outside any window manager. Without one (the test
# command's display, the benchmarks' private one), Wine waits two seconds for a managed window to be withdrawn
# each time one hides: the suites that drive dialogs spent nearly all their time there, and the benchmark of the
# format dialogs took minutes (two hides a round: the dialog's and the application window's). The program itself
# stays managed: the scenarios drive it both ways.
for program in {app,commands,document,editing,formats,foundation,framework,graphics,layout}_tests velmoran_bench; do
    printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\%s.exe\\X11 Driver]\n"Managed"="N"\n' \
        "$program" >>"$reg"
done
wine regedit "$reg" >/dev/null 2>&1
wineserver -w
rm -f "$reg"
copy_fonts
own_shell_folders
printf '%s' "$font_recipe" >"$ready"
