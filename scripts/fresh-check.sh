#!/usr/bin/env bash
# The README's two commands on a fresh machine: builds a minimal Debian 12 root with mmdebstrap from the Debian
# archive this machine's apt sources name, copies a clean clone of the committed tree (HEAD) into it and runs
# ./scripts/run.sh (until the program's process is up) and then ./scripts/test.sh there, printing the time of
# each. Run it as root before closing a change to set-up, dependencies, fonts or test programs.
#   scripts/fresh-check.sh [--cores N] [--keep]
#     --cores N   runs both commands on N cores (taskset), ccache off: the build-budget figure
#     --keep      leaves the root (its path is printed) instead of removing it
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cores='' keep=0
while [ $# -gt 0 ]; do
    case $1 in
        --cores) cores=$2; shift 2 ;;
        --keep) keep=1; shift ;;
        *) echo "usage: $0 [--cores N] [--keep]" >&2; exit 2 ;;
    esac
done
[ "$(id -u)" = 0 ] || { echo "fresh-check: run as root (it builds a root file system and chroots in)" >&2; exit 2; }
log() { printf '[fresh-check] %s\n' "$*"; }

if ! command -v mmdebstrap >/dev/null; then
    log "installing mmdebstrap"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
fi

root=$(mktemp -d /var/tmp/velmoran-fresh.XXXXXX)
mounted=()
runner=''
cleanup() {
    local i
    # A runner already gone must not end the clean-up here (errexit): the mounts below would stay, under a kept root.
    if [ -n "$runner" ]; then kill -- -"$runner" 2>/dev/null || true; fi
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
    # Never through a mount that is still there: --one-file-system stays on the root's own file system.
    if [ $keep = 1 ]; then log "root kept: $root"; else rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The machine's own Debian entries (binary ones), as a fresh machine has them.
sources=$(mktemp)
{
    [ -f /etc/apt/sources.list.d/debian.sources ] && cat /etc/apt/sources.list.d/debian.sources
    [ -f /etc/apt/sources.list ] && grep '^deb ' /etc/apt/sources.list || true
} >"$sources"
[ -s "$sources" ] || { echo "fresh-check: no Debian entries in /etc/apt/sources.list(.d)" >&2; exit 1; }

start=$(date +%s)
log "building a minimal Debian 12 root in $root"
mmdebstrap --quiet --variant=minbase bookworm "$root" - <"$sources"
rm -f "$root"/etc/apt/sources.list "$root"/etc/apt/sources.list.d/*
if grep -q '^Types:' "$sources"; then
    cp "$sources" "$root/etc/apt/sources.list.d/debian.sources"
else
    cp "$sources" "$root/etc/apt/sources.list"
fi
rm -f "$sources"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
log "root ready in $(($(date +%s) - start)) s"

# A clean clone of the committed tree: nothing of this work tree's build, caches or uncommitted files.
git clone --quiet --no-hardlinks "$here" "$root/root/velmoran"
git -C "$root/root/velmoran" checkout --quiet --detach "$(git -C "$here" rev-parse HEAD)"
log "clone of $(git -C "$here" rev-parse --short HEAD)"

for m in proc sys dev dev/pts dev/shm; do
    mkdir -p "$root/$m"
    case $m in
        proc) mount -t proc proc "$root/proc" ;;
        dev/shm) mount -t tmpfs shm "$root/dev/shm" ;;
        *) mount --bind "/$m" "$root/$m" ;;
    esac
    mounted+=("$root/$m")
done

pin=()
envs=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8)
if [ -n "$cores" ]; then
    pin=(taskset -c "0-$((cores - 1))")
    envs+=(CCACHE_DISABLE=1 CMAKE_BUILD_PARALLEL_LEVEL="$cores")
    log "both commands on $cores cores, ccache off"
else
    envs+=(CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}")
fi
in_root() { "${pin[@]}" chroot "$root" /usr/bin/env -i "${envs[@]}" bash -c "cd /root/velmoran && $1"; }
# The program's process inside this root (other work on the machine may run the program too). Wine names the
# process after the executable; a command line that merely names it (the linker's) does not count.
program_up() {
    local p
    for p in $(pgrep -x 'Velmoran\.exe' || true); do
        [ "$(readlink "/proc/$p/root" 2>/dev/null)" = "$root" ] && return 0
    done
    return 1
}

# CPU ticks of a session's processes with the children they have reaped: a session that is killed, as run.sh's is
# once the program is up, hands its CPU time to nobody who waits for it.
tick=$(getconf CLK_TCK)
session_cpu() {
    local p s f total=0
    for p in /proc/[0-9]*/stat; do
        s=$(cat "$p" 2>/dev/null) || continue
        read -ra f <<<"${s##*) }"  # state ppid pgrp session ... utime(11) stime cutime cstime
        [ "${f[3]:-}" = "$1" ] && total=$((total + f[11] + f[12] + f[13] + f[14]))
    done
    echo $total
}
# CPU ticks of the children this shell has waited for.
waited_cpu() {
    local s f
    s=$(cat /proc/$$/stat)
    read -ra f <<<"${s##*) }"
    echo $((f[13] + f[14]))
}
minutes() { printf '%d min %d s' $(($1 / 60)) $(($1 % 60)); }
cpu_minutes() { minutes $(($1 / tick)); }

# 1. ./scripts/run.sh: set-up, build and start; done when the program's process is up and still runs 10 s on.
status=0
t0=$(date +%s)
setsid "${pin[@]}" chroot "$root" /usr/bin/env -i "${envs[@]}" bash -c 'cd /root/velmoran && ./scripts/run.sh' \
    >"$root/run.log" 2>&1 &
runner=$!
up='' built=''
while kill -0 $runner 2>/dev/null; do
    # The configuration starts once the set-up is done.
    [ -z "$built" ] && [ -f "$root/root/velmoran/build/CMakeCache.txt" ] && built=$(($(date +%s) - t0))
    if program_up; then
        up=$(($(date +%s) - t0))
        sleep 10
        run_cpu=$(session_cpu $runner)
        break
    fi
    sleep 2
done
if [ -n "$up" ] && kill -0 $runner 2>/dev/null && program_up; then
    log "./scripts/run.sh: set up in ${built:-?} s, built and started the program after ${up} s" \
        "($((up / 60)) min $((up % 60)) s)"
else
    status=1
    tail -n 30 "$root/run.log"
    log "./scripts/run.sh: FAILED (log above)"
fi
kill -- -$runner 2>/dev/null || true
in_root '. scripts/wine-env.sh build/wineprefix && wineserver -k' >/dev/null 2>&1 || true
wait $runner 2>/dev/null || true
[ -n "${run_cpu:-}" ] && log "./scripts/run.sh: CPU $(cpu_minutes "$run_cpu")"

# 2. ./scripts/test.sh: builds what is left and runs every test.
if [ $status = 0 ]; then
    t0=$(date +%s) c0=$(waited_cpu)
    if in_root ./scripts/test.sh >"$root/test.log" 2>&1; then
        t=$(($(date +%s) - t0)) test_cpu=$(($(waited_cpu) - c0))
        grep -E 'tests passed|Total Test time' "$root/test.log" | sed 's/^/[fresh-check]   /'
        # Where the budget goes: the slowest entries, and the build's job time.
        log "slowest test entries:"
        grep -E '^ *[0-9]+/[0-9]+ Test +#' "$root/test.log" | awk '{print $(NF-1), $0}' | sort -rn | head -n 10 \
            | cut -d' ' -f2- | sed 's/^ */[fresh-check]   /' || true
        awk 'NR > 1 { s[$4 ~ /Unity/ ? "batched" : $4 ~ /\.obj$/ ? "alone" : "other"] += ($2 - $1) / 60000 }
             END { printf "[fresh-check] build jobs: batched %.1f, alone %.1f, other %.1f job-minutes\n",
                   s["batched"], s["alone"], s["other"] }' "$root/root/velmoran/build/.ninja_log" || true
        log "./scripts/test.sh: passed in ${t} s ($(minutes "$t")), CPU $(cpu_minutes "$test_cpu")"
        log "both commands: $(minutes $((up + t))), CPU $(cpu_minutes $((${run_cpu:-0} + test_cpu)))"
    else
        status=1
        grep -E 'tests passed|Failed|\*\*\*' "$root/test.log" | tail -n 40
        log "./scripts/test.sh: FAILED (log: $root/test.log)"
        keep=1
    fi
fi
log "total $(($(date +%s) - start)) s"
exit $status
