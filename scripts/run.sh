#!/usr/bin/env bash
# Builds the program and starts it under Wine, opening the documents named on the command line.
# Paths of this machine are handed to the program as Wine sees them; switches pass unchanged. Without a
# display the program runs on a private X display (xvfb-run).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
"$here/scripts/build.sh" Velmoran
. "$here/scripts/wine-env.sh" "$build_dir/wineprefix"
args=()
for a in "$@"; do
    if [[ $a != -* && -e $a ]]; then
        args+=("$(winepath -w "$(realpath "$a")")")
    else
        args+=("$a")
    fi
done
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$build_dir/Velmoran.exe" "${args[@]}"
fi
exec wine "$build_dir/Velmoran.exe" "${args[@]}"
