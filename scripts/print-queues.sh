#!/usr/bin/env bash
# The real printers of the print tests: a CUPS scheduler of the build's own, listening on a socket in the build
# folder, with two cups-pdf queues that write PDF files there, and a Wine prefix of the print tests that lists them.
#   scripts/print-queues.sh start BUILD   starts the scheduler (unless one answers there), adds the queues and
#                                         makes the prefix BUILD/wineprefix-print
#   scripts/print-queues.sh stop BUILD    removes the queues and stops a scheduler that start started
#   scripts/print-queues.sh env BUILD     prints the environment the print tests run with
# The scheduler is the build's own, not the host's: other tests running meanwhile, and other programs of the host,
# never see these printers, and the host's printers never reach the tests. Needs root (the cups-pdf backend runs
# as root only), as in CI.
# The scheduler's own tree (settings, PPDs, job files) lies outside the build, in a folder of /var/tmp named in
# BUILD/print-queues/scheduler-root: its filters run as the unprivileged user `lp`, which must read the PPDs and
# job files, and a build under /root (a fresh machine's clone) is closed to it. There pstops could not open the
# job, cups-pdf received no PostScript and Ghostscript wrote one blank page on its default paper (A4).
#   VelmoranPDF     the cups-pdf driver's own PPD (as `lpinfo -m` names it): A4 by default, no margins
#   VelmoranDuplex  our PPD (tests/print/VelmoranDuplex.ppd): Letter, duplex, 0.5 in unprintable margins
set -euo pipefail
action=$1
build=$(realpath -m "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=$build/print-queues
socket=$dir/cups.sock
prefix=$build/wineprefix-print
queues=(VelmoranPDF VelmoranDuplex)
export CUPS_SERVER=$socket

log() { printf '[print-queues] %s\n' "$*"; }

# cups-pdf reads its settings from /etc/cups/cups-pdf-<URI path>.conf: a name of this build's own, so two
# builds of the machine never write into each other's folders.
tag=velmoran-$(printf '%s' "$build" | md5sum | cut -c1-8)
conf_of() { printf '/etc/cups/cups-pdf-%s-%s.conf' "$tag" "$1"; }

answers() { timeout 5 lpstat -r 2>/dev/null | grep -q 'is running'; }

# The scheduler tree this build's scheduler uses, or nothing.
root_file=$dir/scheduler-root
recorded_root() {
    local r
    r=$(cat "$root_file" 2>/dev/null) || return 0
    case $r in /var/tmp/velmoran-cups.*) [ -d "$r" ] && printf '%s' "$r" ;; esac
    return 0
}

case $action in
env)
    printf 'CUPS_SERVER=%s\nVELMORAN_PRINT_OUT=%s\nVELMORAN_PRINT_PREFIX=%s\n' "$socket" "$dir/out" "$prefix"
    exit 0
    ;;
stop)
    for q in "${queues[@]}"; do
        if answers; then lpadmin -x "$q" 2>/dev/null || true; fi
        rm -f "$(conf_of "$q")"
    done
    if [ -f "$dir/cupsd.pid" ]; then
        pid=$(cat "$dir/cupsd.pid")
        # Only the scheduler this script started, by its id.
        if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = cupsd ]; then
            kill "$pid"
            for _ in $(seq 50); do [ -d "/proc/$pid" ] || break; sleep 0.1; done
        fi
        rm -f "$dir/cupsd.pid"
    fi
    sched=$(recorded_root)
    if [ -n "$sched" ] && ! answers; then rm -rf --one-file-system "$sched"; fi
    rm -f "$root_file"
    # The print tests' own Wine processes, which would keep asking a scheduler that is gone.
    if [ -f "$prefix/system.reg" ]; then WINEPREFIX=$prefix timeout 30 wineserver -k 2>/dev/null || true; fi
    log "queues removed"
    exit 0
    ;;
start) ;;
*)
    echo "usage: $0 start|stop|env BUILD" >&2
    exit 2
    ;;
esac

for tool in cupsd lpadmin lpinfo lpstat; do
    command -v "$tool" >/dev/null || { echo "[print-queues] $tool is missing (run scripts/setup.sh)" >&2; exit 1; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "[print-queues] the cups-pdf backend is missing (run scripts/setup.sh)" >&2; exit 1; }
[ "$(id -u)" = 0 ] || { echo "[print-queues] needs root: cups-pdf writes files as root only" >&2; exit 1; }

mkdir -p "$dir"/{log,out,cups-pdf-spool}
filter_user=lp
id -u "$filter_user" >/dev/null 2>&1 || { echo "[print-queues] no user $filter_user to run the filters (is cups installed?)" >&2; exit 1; }
if ! answers; then
    old=$(recorded_root)
    [ -z "$old" ] || rm -rf --one-file-system "$old"
    sched=$(mktemp -d /var/tmp/velmoran-cups.XXXXXX)
    chmod 755 "$sched"
    printf '%s\n' "$sched" >"$root_file"
    mkdir -p "$sched"/{conf/ppd,spool/tmp,cache,state}
    cat >"$sched/conf/cups-files.conf" <<EOF
ServerRoot $sched/conf
RequestRoot $sched/spool
TempDir $sched/spool/tmp
CacheDir $sched/cache
StateDir $sched/state
User $filter_user
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
SystemGroup root
FileDevice No
EOF
    cat >"$sched/conf/cupsd.conf" <<EOF
LogLevel warn
Listen $socket
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    rm -f "$socket"
    # In the foreground of a process of its own, its id kept: no system service manager is needed (CI has none).
    setsid cupsd -f -c "$sched/conf/cupsd.conf" -s "$sched/conf/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    for _ in $(seq 100); do answers && break; sleep 0.2; done
    if ! answers; then
        cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tail -n 20 >&2
        echo "[print-queues] the scheduler did not start" >&2
        exit 1
    fi
    log "scheduler started on $socket"
fi

# The settings of each queue's cups-pdf: its own output folder, logs and spool in the build folder, every file
# named with its job number, so that copies printed as separate jobs never overwrite one another.
for q in "${queues[@]}"; do
    mkdir -p "$dir/out/$q"
    cat >"$(conf_of "$q")" <<EOF
Out $dir/out/$q
AnonDirName $dir/out/$q
Spool $dir/cups-pdf-spool
Log $dir/log
Label 1
Grp root
EOF
done

ppd=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt\.ppd/ {print $1; exit}')
[ -n "$ppd" ] || ppd=$(lpinfo -m 2>/dev/null | awk 'tolower($0) ~ /cups-pdf/ {print $1; exit}')
[ -n "$ppd" ] || { echo "[print-queues] lpinfo -m names no cups-pdf PPD" >&2; exit 1; }
# lpadmin warns that drivers are deprecated: a PPD is what cups-pdf and Wine's PostScript driver read.
quiet() { "$@" 2> >(grep -v 'drivers are deprecated' >&2); }
quiet lpadmin -p VelmoranPDF -E -v "cups-pdf:/$tag-VelmoranPDF" -m "$ppd"
quiet lpadmin -p VelmoranDuplex -E -v "cups-pdf:/$tag-VelmoranDuplex" -P "$here/tests/print/VelmoranDuplex.ppd"
lpadmin -d VelmoranPDF
for q in "${queues[@]}"; do cupsenable "$q" 2>/dev/null || true; cupsaccept "$q" 2>/dev/null || true; done
# The filters read a queue's PPD and its jobs' files as that user: where it cannot, every job prints blank.
sched=$(recorded_root)
if [ -n "$sched" ] && ! runuser -u "$filter_user" -- test -r "$sched/conf/ppd/VelmoranPDF.ppd"; then
    echo "[print-queues] user $filter_user cannot read $sched/conf/ppd/VelmoranPDF.ppd: its filters would print blank pages" >&2
    exit 1
fi
log "queues: $(lpstat -e | tr '\n' ' ')"

# The prefix of the print tests, with the fixed font set of every prefix of the build: Wine adds the scheduler's
# queues to the registry when a process there first loads its spooler.
"$here/scripts/wineprefix.sh" "$prefix"
