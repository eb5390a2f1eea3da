#!/usr/bin/env bash
# Builds the program and starts it under Wine, opening the documents named on the command line.
# Paths of this machine are handed to the program as Wine sees them; switches pass unchanged. The Wine prefix is
# $WINEPREFIX when set (prepared like the build's), else the build's own. Without a display the program runs on a
# private X display (xvfb-run), which the output names together with the ways to look at it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
"$here/scripts/build.sh" Velmoran
prefix=${WINEPREFIX:-$build_dir/wineprefix}
"$here/scripts/wineprefix.sh" "$prefix"
. "$here/scripts/wine-env.sh" "$prefix"
echo "[run] Wine prefix: $WINEPREFIX"
# The spellcheckers: Debian's Hunspell dictionaries with their descriptions, when the program's spellcheck folder
# (in the prefix user's documents) has none yet.
spell_dir="$(realpath -m "$WINEPREFIX/drive_c/users/$(whoami)/Documents")/Velmoran/Spellcheck"
if ! compgen -G "$spell_dir/*.vqc" >/dev/null; then
    mkdir -p "$spell_dir"
    for entry in en_US:1033 en_GB:2057 de_DE:1031 fr:1036 ru_RU:1049; do
        base=${entry%%:*} lang=${entry#*:}
        [ -f "/usr/share/hunspell/$base.dic" ] || continue
        cp -L "/usr/share/hunspell/$base.aff" "/usr/share/hunspell/$base.dic" "$spell_dir/"
        printf '[General]\r\nLanguage=%s\r\nEngine=hunspell\r\nUTF=1\r\n[Fixed Lexicons]\r\nCount=1\r\nLexicon1=%s.dic\r\n' \
            "$lang" "$base" > "$spell_dir/$base.vqc"
    done
    echo "[run] Spellcheckers installed in $spell_dir"
fi
args=()
for a in "$@"; do
    if [[ $a != -* && -e $a ]]; then
        args+=("$(winepath -w "$(realpath "$a")")")
    else
        args+=("$a")
    fi
done
if [ -z "${DISPLAY:-}" ]; then
    # The message names the display xvfb-run chose, from inside it.
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        echo "[run] No display is set: Velmoran runs on the private X display $DISPLAY, which shows nowhere."
        echo "[run] To look at it while it runs, from another shell:"
        echo "[run]   picture: XAUTHORITY=$XAUTHORITY xwd -display $DISPLAY -root -out velmoran.xwd"
        echo "[run]   live:    XAUTHORITY=$XAUTHORITY x11vnc -display $DISPLAY, then a VNC viewer on port 5900"
        echo "[run] Or run from a desktop session, where DISPLAY is set and the window shows there."
        exec wine "$0" "$@"' "$build_dir/Velmoran.exe" "${args[@]}"
fi
exec wine "$build_dir/Velmoran.exe" "${args[@]}"
