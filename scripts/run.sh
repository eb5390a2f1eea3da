#!/usr/bin/env bash
# Builds the program. It has no main window yet, so it is built and not started.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
"$here/scripts/build.sh"
echo "Built $build_dir/Velmoran.exe."
echo "The program has no main window yet: this command builds it and does not start it."
