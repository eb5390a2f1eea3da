#!/usr/bin/env bash
# Runs the user scenarios (tests/app/scenarios) against the built program, each run on Xvfb displays of its
# own: the rows read the screen back, and windows of other suites sharing a display would cover the program.
# "plain": no window manager (scripts/wm-state-keeper.py only marks shown windows, as Wine waits for); "openbox":
# under the openbox window manager. Each shard of a run has a Wine prefix of its own beside the build (with its own
# shell folders, as every prefix scripts/wineprefix.sh makes). Further arguments go to the runner
# (--gtest_filter='*caret*'). Pictures of each row's end state:
# <build>/scenarios/<run>/<row>.png. VELMORAN_SCENARIO_DPI=120 runs the rows on a screen of that many dots per inch
# (the prefix's LogPixels, in a prefix of its own), their pictures in <build>/scenarios/<run>-120dpi/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
run=${1:-plain}
shift || true
screen="-screen 0 1280x1024x24"

case $run in
plain | openbox) ;;
*)
    echo "usage: $0 plain|openbox [runner arguments]" >&2
    exit 2
    ;;
esac
# The rows spend most of their time waiting for the program (a dialog closing, a blink), not computing: shards
# of the table run side by side, each with its own display and prefix, so that two cores finish the run sooner.
shards=${VELMORAN_SCENARIO_SHARDS:-3}
dpi=${VELMORAN_SCENARIO_DPI:-96}
case $dpi in
'' | *[!0-9]*)
    echo "VELMORAN_SCENARIO_DPI must be a number of dots per inch" >&2
    exit 2
    ;;
esac
name=$run
[ "$dpi" = 96 ] || name=$run-${dpi}dpi
base=$build_dir/scenarios/prefix-$name
if [ -z "${VELMORAN_SCENARIO_DISPLAY:-}" ]; then
    mkdir -p "$build_dir/scenarios"
    "$here/scripts/wineprefix.sh" "$base"
    if [ "$dpi" != 96 ]; then
        # Wine takes the screen's dots per inch from the user's desktop settings, else from the machine's fonts key.
        (
            . "$here/scripts/wine-env.sh" "$base"
            wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
            wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
                /t REG_DWORD /d "$dpi" /f >/dev/null
            wineserver -w
        )
    fi
    # Misspellings are marked and checked with the dictionaries a user's machine has.
    . "$here/scripts/spellcheckers.sh"
    install_spellcheckers "$base"
    # The two runs start together: each looks for free displays from numbers of its own.
    first=140
    if [ "$run" = openbox ]; then first=170; fi
    if [ "$shards" -le 1 ]; then
        exec env VELMORAN_SCENARIO_DISPLAY=1 xvfb-run -a -n "$first" -s "$screen" "$0" "$run" "$@"
    fi
    logs=$(mktemp -d)
    pids=()
    for ((i = 0; i < shards; i++)); do
        env VELMORAN_SCENARIO_DISPLAY=1 VELMORAN_SCENARIO_SHARD="$i" GTEST_TOTAL_SHARDS="$shards" \
            GTEST_SHARD_INDEX="$i" xvfb-run -a -n $((first + 10 * i)) -s "$screen" "$0" "$run" "$@" \
            >"$logs/$i" 2>&1 </dev/null &
        pids+=($!)
    done
    status=0
    for ((i = 0; i < shards; i++)); do
        code=0
        wait "${pids[$i]}" || code=$?
        echo "--- shard $((i + 1)) of $shards"
        # Wine's note about the root folder's volume label repeats for every start and buries the failures.
        grep -v 'Read access denied for device' "$logs/$i" || true
        # A shard that ends badly fails the run even when another shard printed its PASSED line.
        if [ "$code" -ne 0 ]; then
            echo "[  FAILED  ] shard $((i + 1)) of $shards ended with $code"
            status=1
        fi
    done
    # The brief output names a failed row only where it failed; the names again at the end, where a cut log ends.
    if [ "$status" -ne 0 ]; then
        echo "--- failed rows of the $run run"
        grep -h '^\[  FAILED  \] Scenarios' "$logs"/* || true
    fi
    rm -rf "$logs"
    exit $status
fi

prefix=$base
if [ -n "${VELMORAN_SCENARIO_SHARD:-}" ]; then
    # A shard's prefix is the run's, made anew each run from links to its files (the registry files, which Wine
    # rewrites, are copied): no Wine set-up runs again and the disk holds one prefix a run.
    prefix=$base-$VELMORAN_SCENARIO_SHARD
    rm -rf "$prefix"
    cp -al "$base" "$prefix"
    for reg in "$prefix"/*.reg; do cp --remove-destination "$base/${reg##*/}" "$reg"; done
    # The program rewrites files of its documents folder in place (the spellcheckers' descriptions and word
    # caches when it closes); linked, every shard would read what another shard's program is writing.
    for docs in "$prefix"/drive_c/users/*/Documents/Velmoran; do
        [ -d "$docs" ] || continue
        rm -rf "$docs"
        cp -a "$base/${docs#"$prefix"/}" "$docs"
    done
fi
. "$here/scripts/wine-env.sh" "$prefix"
export VELMORAN_SCENARIO_RUN=$name

wm=
finish() {
    if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
    wineserver -k 2>/dev/null || true
}
trap finish EXIT
if [ "$run" = openbox ]; then
    started=$(mktemp -u)
    openbox --startup "touch $started" >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 100); do [ -e "$started" ] && break; sleep 0.1; done
    rm -f "$started"
fi
if [ "$run" = plain ]; then
    # Without a window manager Wine stalls every hide of a dialog or message box two seconds, waiting for the
    # window manager's state on the window: the keeper sets that state and takes over nothing else.
    coproc keeper { exec python3 "$here/scripts/wm-state-keeper.py"; }
    wm=$keeper_PID
    read -r _ <&"${keeper[0]}" || { echo "[  FAILED  ] the window state keeper did not start"; exit 1; }
fi
wineserver -p
wine "$build_dir/tests/scenario_tests.exe" --gtest_brief=1 "$@"
