#!/usr/bin/env bash
# Configures (once) and builds the program, the tests and the benchmarks, or only the targets named:
#   scripts/build.sh [target ...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$here" -B "$build_dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
        -DVELMORAN_DEPS_DIR="${VELMORAN_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmoran-deps}" >/dev/null
fi
cmake --build "$build_dir" ${1:+--target "$@"}
