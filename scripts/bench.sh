#!/usr/bin/env bash
# Builds and runs the benchmarks under Wine; prints their figures and the machine's load before and after.
# They run in a Wine prefix of their own (never the tests' prefix, where suites may be running), on a
# private X display when none is set: `./scripts/bench.sh [group ...]`, `./scripts/bench.sh longrun`.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
"$here/scripts/build.sh" velmoran_bench
prefix=${VELMORAN_BENCH_PREFIX:-$build_dir/benchprefix}
"$here/scripts/wineprefix.sh" "$prefix"
. "$here/scripts/wine-env.sh" "$prefix"
run=(wine "$build_dir/bench/velmoran_bench.exe" "$@")
# The private display is given a resource database, as a desktop session's display has one: without any, Xlib
# reads ~/.Xdefaults and ~/.Xdefaults-<host> again on every query, and Wine queries two resources each time a
# font is selected into a device context, which made a page's paint cost milliseconds more than on a desktop.
# The resource set is one of our own, so no setting Wine reads changes; -noreset keeps it when xprop leaves.
if [ -z "${DISPLAY:-}" ]; then
    run=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c \
        '{ xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "velmoran.bench: 1" || true; } && exec "$@"' bash "${run[@]}")
fi
echo "load before: $(uptime)"
status=0
"${run[@]}" || status=$?
echo "load after: $(uptime)"
exit $status
