#!/usr/bin/env bash
# scripts/run.sh with WINEPREFIX set and no display: the program starts in that prefix (here a copy of the
# build's, so no Wine set-up runs), and the output says that it runs on a private X display and how to look at
# it. The ShutDown switch ends the program once it has started. The copy links the prefix's files (the registry
# files, which Wine rewrites, are copied).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
scratch=$(mktemp -d)
prefix=$scratch/prefix
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
# The other suites run in the build's prefix meanwhile: their temporary files may go while the copy runs.
if ! copy_errors=$(cp -al "$build_dir/wineprefix" "$prefix" 2>&1); then
    if grep -v "/Temp/.*No such file or directory" <<<"$copy_errors" | grep -q .; then
        echo "$copy_errors" >&2
        exit 1
    fi
fi
for reg in "$prefix"/*.reg; do cp --remove-destination "$build_dir/wineprefix/${reg##*/}" "$reg"; done
status=0
ended=0
out=$(env -u DISPLAY WINEPREFIX="$prefix" VELMORAN_BUILD_DIR="$build_dir" timeout 240 "$here/scripts/run.sh" -sd 2>&1) ||
    ended=$?
if [ "$ended" != 0 ]; then echo "FAILED: scripts/run.sh ended with $ended (124: still running after 240 s)"; status=1; fi
check() {
    if grep -qF -- "$1" <<<"$out"; then echo "ok: $2"; else echo "FAILED: $2"; status=1; fi
}
check "[run] Wine prefix: $prefix" "the prefix named by WINEPREFIX is used"
check "runs on the private X display :" "the private display is named"
check "xwd -display :" "how to take a picture of it"
[ "$status" = 0 ] || printf '%s\n' "$out" | tail -20
exit "$status"
