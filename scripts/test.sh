#!/usr/bin/env bash
# Builds everything and runs every test executable under Wine, on a private X display.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
"$here/scripts/build.sh"
cd "$build_dir"
# Wine's background processes (services, the desktop) outlive the test that happens to start them and keep its
# output pipe open, so ctest would wait its full timeout on a suite that has finished: they are started first,
# on no pipe, and the server is kept until the end.
prefix=$build_dir/wineprefix
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
    if [ -f "$WINEPREFIX/fonts.conf" ]; then export FONTCONFIG_FILE=$WINEPREFIX/fonts.conf; fi
    shift
    wineserver -p
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
    status=0
    ctest --output-on-failure -j "$(nproc)" "$@" || status=$?
    wineserver -k 2>/dev/null || true
    exit $status' velmoran-tests "$prefix" "$@"
