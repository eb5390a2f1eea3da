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
    wine64 wine xvfb xauth fonts-liberation2
    googletest python3 dpkg-dev unzip libxml2-utils
)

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
toolchain=$here/cmake/mingw-w64-x86_64.cmake
jpeg_stamp=$deps_dir/jpeg/.done
hun_stamp=$deps_dir/hunspell/.done

enable_source_entries() {
    # Source entries are derived from the machine's own apt lists, never from a host name of ours.
    if apt-get indextargets 2>/dev/null | grep -q 'Identifier: Sources'; then return; fi
    local made=0
    if [ -f /etc/apt/sources.list.d/debian.sources ] && [ ! -f /etc/apt/sources.list.d/velmoran-src.sources ]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            as_root tee /etc/apt/sources.list.d/velmoran-src.sources >/dev/null
        made=1
    fi
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list && [ ! -f /etc/apt/sources.list.d/velmoran-src.list ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            as_root tee /etc/apt/sources.list.d/velmoran-src.list >/dev/null
        made=1
    fi
    [ $made = 1 ] || true
    as_root apt-get update -qq
}

fetch_source() { # package -> prints the unpacked source folder
    local pkg=$1 work=$deps_dir/src
    mkdir -p "$work"
    if ! ls "$work"/"$pkg"_*.orig.tar.* >/dev/null 2>&1; then
        enable_source_entries
        (cd "$work" && apt-get source --download-only -qq "$pkg" >/dev/null 2>&1 ||
            (cd "$work" && apt-get source --download-only "$pkg"))
    fi
    local tarball
    tarball=$(ls "$work"/"$pkg"_*.orig.tar.* | head -n 1)
    local dir=$work/$pkg-unpacked
    if [ ! -d "$dir" ]; then
        mkdir -p "$dir.tmp"
        tar -xf "$tarball" -C "$dir.tmp" --strip-components=1
        mv "$dir.tmp" "$dir"
    fi
    echo "$dir"
}

if [ ! -f "$jpeg_stamp" ]; then
    log "building libjpeg-turbo for Windows"
    src=$(fetch_source libjpeg-turbo)
    b=$deps_dir/jpeg-build
    rm -rf "$b" "$deps_dir/jpeg"
    cmake -Wno-dev -S "$src" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_INSTALL_PREFIX="$deps_dir/jpeg" >/dev/null
    cmake --build "$b" --target jpeg-static >/dev/null
    mkdir -p "$deps_dir/jpeg/include" "$deps_dir/jpeg/lib"
    cp "$b/libjpeg.a" "$deps_dir/jpeg/lib/"
    cp "$b/jconfig.h" "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$deps_dir/jpeg/include/"
    rm -rf "$b"
    touch "$jpeg_stamp"
fi

if [ ! -f "$hun_stamp" ]; then
    log "building Hunspell for Windows"
    src=$(fetch_source hunspell)
    b=$deps_dir/hunspell-build
    rm -rf "$b" "$deps_dir/hunspell"
    mkdir -p "$b" "$deps_dir/hunspell/include/hunspell" "$deps_dir/hunspell/lib"
    sed -e 's/@HAVE_VISIBILITY@/0/' "$src/src/hunspell/hunvisapi.h.in" > "$b/hunvisapi.h"
    objs=()
    for f in "$src"/src/hunspell/*.cxx; do
        o=$b/$(basename "${f%.cxx}").o
        x86_64-w64-mingw32-g++-posix -O2 -DHUNSPELL_STATIC -I"$b" -I"$src/src/hunspell" -c "$f" -o "$o"
        objs+=("$o")
    done
    x86_64-w64-mingw32-ar rcs "$deps_dir/hunspell/lib/libhunspell.a" "${objs[@]}"
    cp "$src"/src/hunspell/hunspell.h "$src"/src/hunspell/hunspell.hxx "$src"/src/hunspell/atypes.hxx \
       "$src"/src/hunspell/w_char.hxx "$b/hunvisapi.h" "$deps_dir/hunspell/include/hunspell/"
    rm -rf "$b"
    touch "$hun_stamp"
fi

# ---------------------------------------------------------------- the private Wine prefix
"$here/scripts/wineprefix.sh" "$build_dir/wineprefix"
