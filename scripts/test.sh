#!/usr/bin/env bash
# Builds everything and runs every test executable under Wine, on a private X display.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
"$here/scripts/build.sh"
cd "$build_dir"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" "$@"
