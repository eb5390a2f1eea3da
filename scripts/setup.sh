#!/usr/bin/env bash
# Brings a Debian 12 machine to the point where Velmoran builds and its tests run:
# packages, the Windows builds of libjpeg-turbo and Hunspell (cached), and the
# private Wine prefix. Idempotent: a second run on a ready machine does no network work.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORAN_BUILD_DIR:-$here/build}
deps_dir=${VELMORAN_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmoran-deps}

log() { printf '[setup] %s\n' "$*"; }

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# ---------------------------------------------------------------- packages
packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    libz-mingw-w64-dev cmake ninja-build ccache
    wine64 wine xvfb xauth x11-utils fonts-liberation2
    googletest python3 dpkg-dev nasm unzip libxml2-utils hyphen-en-us hyphen-de hyphen-fr
)

# The fixed font set of the Wine prefix (scripts/wineprefix.sh) with Wine's own fonts (Marlett draws the caption
# buttons of document windows), the window manager the scenario suite runs under (scripts/scenarios.sh), and the
# independent readers the black-box tests hand our files to (tests/blackbox).
packages+=(
    fonts-dejavu-core fonts-crosextra-carlito fonts-crosextra-caladea fonts-wine openbox
    libreoffice-writer-nogui pandoc antiword catdoc python3-olefile poppler-utils epubcheck default-jre-headless
)

# The real printers of the print tests (scripts/print-queues.sh): the CUPS scheduler, the cups-pdf backend that
# writes each job as a PDF file, and libcups2, through which Wine's spooler lists and feeds CUPS queues (Wine
# only recommends it). The PDF files are read with poppler-utils' pdfinfo and pdftotext (above).
packages+=(cups printer-driver-cups-pdf libcups2)

# The spellcheckers' dictionaries (UTF-8 .aff/.dic), copied into the spellcheck folder by the tests and scripts/run.sh.
packages+=(hunspell-en-us hunspell-en-gb hunspell-de-de hunspell-fr hunspell-ru)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    log "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# ---------------------------------------------------------------- Windows builds of the two libraries
# Both are built from Debian's source packages with Debian's patches applied, as dpkg-source -x unpacks
# them. Each build's stamp (.done) records the Debian source version and the recipe it was made with:
# a newer source version in the apt lists, or another recipe, builds it again. An empty stamp (older
# setups wrote one) is a build of unknown version and is made again once. Without network, or when the
# archive cannot be asked, a finished build is kept.
toolchain=$here/cmake/mingw-w64-x86_64.cmake
src_dir=$deps_dir/src
# Raised whenever the build steps below change what ends up in the cache.
jpeg_recipe=simd-1
hun_recipe=plain-1

warn() { printf '[setup] warning: %s\n' "$*" >&2; }

# Runs a build step quietly into the log; on failure shows the log's end and stops.
run_logged() {
    local logfile=$1
    shift
    if ! "$@" >>"$logfile" 2>&1; then
        tail -n 40 "$logfile" >&2
        printf '[setup] failed: %s (log: %s)\n' "$*" "$logfile" >&2
        exit 1
    fi
}

sources_enabled() { [[ $(apt-get indextargets 2>/dev/null) == *'Identifier: Sources'* ]]; }

# Source entries are derived from the machine's own apt lists, never from a host name of ours.
# Returns non-zero when the lists could not be fetched (offline).
enable_source_entries() {
    if ! sources_enabled; then
        if [ -f /etc/apt/sources.list.d/debian.sources ] && [ ! -f /etc/apt/sources.list.d/velmoran-src.sources ]; then
            sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
                as_root tee /etc/apt/sources.list.d/velmoran-src.sources >/dev/null
        fi
        if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list &&
            [ ! -f /etc/apt/sources.list.d/velmoran-src.list ]; then
            grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
                as_root tee /etc/apt/sources.list.d/velmoran-src.list >/dev/null
        fi
    fi
    as_root apt-get update -qq
}

# The newest of the Debian versions on standard input.
newest_version() {
    local best='' v
    while read -r v; do
        if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
    done
    printf '%s' "$best"
}

# The newest source version of a package in the apt lists (no network); nothing when they do not know it.
listed_version() {
    apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | newest_version || true
}

# Sets `offered` to the newest source version in the apt lists; the lists are fetched at most once a
# run, and only when the source entries are new or say nothing of the package.
lists_fetched=0
look_up_offered() {
    offered=''
    if sources_enabled; then offered=$(listed_version "$1"); fi
    if [ -z "$offered" ] && [ $lists_fetched = 0 ]; then
        lists_fetched=1
        enable_source_entries || warn "could not fetch the apt lists (offline?)"
        offered=$(listed_version "$1")
    fi
    return 0
}

stamp_value() { # stamp key -> value, or nothing (no stamp, or an empty one from older setups)
    [ -f "$1" ] && sed -n "s/^$2=//p" "$1" | head -n 1
    return 0
}

dsc_of() { # package version -> the .dsc file's path (file names carry no epoch)
    printf '%s/%s_%s.dsc' "$src_dir" "$1" "${2#*:}"
}

# Sets `build_version` to the source version to build, or to nothing when the finished build stays.
plan_build() {
    local pkg=$1 dir=$2 recipe=$3 artefact=$4
    local stamp=$dir/.done built reason=''
    built=$(stamp_value "$stamp" version)
    build_version=''
    if [ ! -f "$stamp" ] || [ ! -f "$artefact" ]; then
        reason='not built yet'
    elif [ -z "$built" ]; then
        reason='built by an older setup, version unknown'
    elif [ "$(stamp_value "$stamp" recipe)" != "$recipe" ]; then
        reason='built another way'
    fi
    look_up_offered "$pkg"
    if [ -n "$reason" ]; then
        build_version=$offered
        if [ -z "$build_version" ]; then
            # Offline: sources fetched earlier will do (the .dsc holds the version with its epoch).
            build_version=$(cat "$src_dir"/"$pkg"_*.dsc 2>/dev/null | sed -n 's/^Version: //p' | newest_version || true)
        fi
        if [ -z "$build_version" ]; then
            if [ -f "$artefact" ]; then
                warn "$pkg: $reason, but its sources cannot be had now; keeping the build there is"
                return 0
            fi
            printf '[setup] cannot get the sources of %s: are the apt lists reachable?\n' "$pkg" >&2
            exit 1
        fi
        log "$pkg: $reason; building $build_version"
    elif [ -n "$offered" ] && dpkg --compare-versions "$offered" gt "$built"; then
        build_version=$offered
        log "$pkg: the archive offers $offered (built: $built); building it"
    fi
    return 0
}

# Unpacks a source version with Debian's patches into a new folder; downloads it first if its files are
# missing or damaged (dpkg-source checks them against the .dsc). Returns non-zero when it cannot be had.
unpack_source() {
    local pkg=$1 version=$2 into=$3 logfile=$4
    local dsc
    dsc=$(dsc_of "$pkg" "$version")
    mkdir -p "$src_dir"
    rm -rf "$into"
    if [ -f "$dsc" ] && dpkg-source --no-copy -x "$dsc" "$into" >>"$logfile" 2>&1; then return 0; fi
    rm -rf "$into"
    (cd "$src_dir" && apt-get source --download-only -qq "$pkg=$version") >>"$logfile" 2>&1 || return 1
    dpkg-source --no-copy -x "$dsc" "$into" >>"$logfile" 2>&1
}

# Keeps, of a package's downloaded files, those of the version built; drops what older setups unpacked.
prune_sources() {
    local pkg=$1 version=$2
    local dsc keep f
    dsc=$(dsc_of "$pkg" "$version")
    keep=$(printf '%s\n' "$(basename "$dsc")"; awk '/^Files:/ {on = 1; next} /^[^ ]/ {on = 0} on {print $3}' "$dsc")
    for f in "$src_dir"/"$pkg"_*; do
        [ -e "$f" ] || continue
        grep -qxF "$(basename "$f")" <<<"$keep" || rm -f "$f"
    done
    rm -rf "$src_dir/$pkg-unpacked"
}

# build_<name> <work> <out> <logfile>: builds from <work>/src and installs the headers and library into <out>.
build_jpeg() {
    local work=$1 out=$2 logfile=$3
    # Debian builds it with its SIMD code on x86-64; REQUIRE_SIMD stops the build instead of quietly
    # leaving it out when NASM is missing.
    run_logged "$logfile" cmake -Wno-dev -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF \
        -DCMAKE_INSTALL_PREFIX="$work/install"
    run_logged "$logfile" cmake --build "$work/build" --target jpeg-static
    if ! x86_64-w64-mingw32-nm "$work/build/libjpeg.a" 2>/dev/null | grep ' T jsimd_idct_islow_avx2$' >/dev/null; then
        printf '[setup] libjpeg.a holds no SIMD code (log: %s)\n' "$logfile" >&2
        exit 1
    fi
    mkdir -p "$out/include" "$out/lib"
    cp "$work/build/libjpeg.a" "$out/lib/"
    cp "$work/build/jconfig.h" "$work/src/jpeglib.h" "$work/src/jmorecfg.h" "$work/src/jerror.h" "$out/include/"
}

build_hunspell() {
    local work=$1 out=$2 logfile=$3
    local src=$work/src/src/hunspell b=$work/build
    mkdir -p "$b" "$out/include/hunspell" "$out/lib"
    sed -e 's/@HAVE_VISIBILITY@/0/' "$src/hunvisapi.h.in" >"$b/hunvisapi.h"
    # Its library sources alone, one compiler per core.
    find "$src" -maxdepth 1 -name '*.cxx' -print0 |
        run_logged "$logfile" xargs -0 -n 1 -P "$(nproc)" sh -c \
            'x86_64-w64-mingw32-g++-posix -O2 -DHUNSPELL_STATIC -I"$1" -I"$2" -c "$3" -o "$1/$(basename "$3" .cxx).o"' \
            sh "$b" "$src"
    run_logged "$logfile" x86_64-w64-mingw32-ar rcs "$out/lib/libhunspell.a" "$b"/*.o
    cp "$src/hunspell.h" "$src/hunspell.hxx" "$src/atypes.hxx" "$src/w_char.hxx" "$b/hunvisapi.h" \
        "$out/include/hunspell/"
}

# Builds one library when plan_build says so. Sources that cannot be had now leave a finished build as
# it is; with none there, setup stops.
update_library() {
    local pkg=$1 name=$2 recipe=$3 artefact=$4
    plan_build "$pkg" "$deps_dir/$name" "$recipe" "$artefact"
    [ -n "$build_version" ] || return 0
    local work=$deps_dir/$name-work logfile=$deps_dir/$name-build.log
    rm -rf "$work" && mkdir -p "$work" && : >"$logfile"
    if ! unpack_source "$pkg" "$build_version" "$work/src" "$logfile"; then
        rm -rf "$work"
        if [ ! -f "$artefact" ]; then
            tail -n 20 "$logfile" >&2
            printf '[setup] cannot get the sources of %s %s (log: %s)\n' "$pkg" "$build_version" "$logfile" >&2
            exit 1
        fi
        warn "cannot get the sources of $pkg $build_version now; keeping the build there is"
        return 0
    fi
    local dir=$deps_dir/$name
    rm -rf "$dir.new" "$dir.old"
    "build_$name" "$work" "$dir.new" "$logfile"
    printf 'version=%s\nrecipe=%s\n' "$build_version" "$recipe" >"$dir.new/.done"
    # Swapped in by renaming, so builds that link the library meanwhile find the old one or the new one.
    if [ -d "$dir" ]; then mv "$dir" "$dir.old"; fi
    mv "$dir.new" "$dir"
    rm -rf "$dir.old" "$work" "$logfile"
    prune_sources "$pkg" "$build_version"
}

# One setup at a time works on the cache; others wait for it.
mkdir -p "$deps_dir"
exec 9>"$deps_dir/.lock"
if ! flock -n 9; then
    log "waiting for another setup working on $deps_dir"
    flock 9
fi

update_library libjpeg-turbo jpeg "$jpeg_recipe" "$deps_dir/jpeg/lib/libjpeg.a"
update_library hunspell hunspell "$hun_recipe" "$deps_dir/hunspell/lib/libhunspell.a"
exec 9>&-

# ---------------------------------------------------------------- the private Wine prefix
"$here/scripts/wineprefix.sh" "$build_dir/wineprefix"
