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
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a "${run[@]}")
echo "load before: $(uptime)"
status=0
"${run[@]}" || status=$?
echo "load after: $(uptime)"
exit $status
