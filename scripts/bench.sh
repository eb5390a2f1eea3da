#!/usr/bin/env bash
# Builds and runs the benchmarks under Wine; prints their figures.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
"$here/scripts/build.sh" velmoran_bench
. "$here/scripts/wine-env.sh" "$build_dir/wineprefix"
exec wine "$build_dir/bench/velmoran_bench.exe" "$@"
