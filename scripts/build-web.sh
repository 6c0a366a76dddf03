#!/usr/bin/env bash
# Builds the browser edition: build-web/blinkcheck.html, one file with the wasm core,
# the page's script and its style inside, that works from file:// without a network; and
# build-web/site/, the same page for a static server (installable, works offline).
#
# BLINKCHECK_PUBLISHED_URL=https://... names the address where site/ is published: links
# copied from the page opened as a local file then point there (kept until set again).
#
# Installs what it needs (Debian's emscripten and chromium, npm packages from
# web/package-lock.json) and builds the picture libraries from Debian's source packages
# at pinned versions; all of it is cached under build-web/, so a second run only
# rebuilds what changed. The system's apt sources are never touched: the sources are
# fetched through a private apt configuration in build-web/deps/apt.
#
#   bash scripts/build-web.sh [BUILD_DIR]      (default build-web)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-web}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

# --- Debian packages -------------------------------------------------------------------
packages=(emscripten chromium cmake ninja-build pkg-config dpkg-dev xz-utils bzip2 gzip)
command -v npm >/dev/null 2>&1 || packages+=(npm)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten runs its JavaScript tools with Debian's node modules.
export NODE_PATH=/usr/share/nodejs
export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-}"
jobs="${BLINKCHECK_JOBS:-2}"

# --- Picture libraries from Debian's source packages -----------------------------------
# Pinned to the versions of Debian 12's main suite, which the desktop build links too.
deps="$out/deps"
prefix="$deps/prefix"
sources=(
  "zlib=1:1.2.13.dfsg-1"
  "libpng1.6=1.6.39-2+deb12u5"
  "giflib=5.2.1-2.5+deb12u1"
  "libimagequant=2.17.0-1"
  "libwebp=1.2.4-0.2+deb12u1"
)

fetch_sources() {
  local apt="$deps/apt" want=()
  for s in "${sources[@]}"; do
    local name="${s%%=*}" ver="${s#*=}"
    ver="${ver#*:}"  # the epoch is not part of file names
    [ -f "$deps/src/${name}_${ver}.dsc" ] || want+=("$s")
  done
  [ ${#want[@]} -eq 0 ] && return 0
  # The deb-src lines name the mirror the system already uses for its binary packages.
  local mirror
  mirror="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null \
            | sed -n -E 's#^(URIs:|deb)[[:space:]]+(\[[^]]*\][[:space:]]+)?(https?://[^ ]+/debian)/?([[:space:]].*)?$#\3#p' \
            | head -n1 || true)"
  mirror="${mirror:-http://deb.debian.org/debian}"
  mirror="${mirror%/}"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$deps/src"
  printf 'deb-src %s bookworm main\ndeb-src %s bookworm-updates main\n' "$mirror" "$mirror" > "$apt/sources.list"
  : > "$apt/status"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
              -o "Dir::State::status=$apt/status" -o "APT::Sandbox::User=root")
  apt-get "${opts[@]}" update
  (cd "$deps/src" && apt-get "${opts[@]}" source --download-only "${want[@]}")
}

unpack() {  # unpack NAME VERSION -> prints the unpacked folder
  local name="$1" ver="${2#*:}" dir="$deps/src/$1"
  if [ ! -f "$dir/.unpacked-$ver" ]; then
    rm -rf "$dir"
    dpkg-source --no-check -x "$deps/src/${name}_${ver}.dsc" "$dir" >/dev/null
    touch "$dir/.unpacked-$ver"
  fi
  echo "$dir"
}

# Built for size: the page carries them, and the exports they serve stay well within their
# speed goals (web_bench).
cflags=(-Os -DNDEBUG)
static_lib() {  # static_lib OUT.a SOURCES... ; compiles with emcc in the current folder
  local lib="$1"; shift
  echo "Building $lib for wasm"
  local objs=() f
  mkdir -p obj
  # The object list is made outside the pipeline: a loop that feeds a pipe runs in a
  # subshell, and what it adds to an array is lost (the archive came out empty).
  for f in "$@"; do objs+=("obj/$(echo "$f" | tr / _).o"); done
  for f in "$@"; do
    echo "emcc ${cflags[*]} ${extra[*]:-} -c $f -o obj/$(echo "$f" | tr / _).o"
  done | xargs -P "$jobs" -I{} sh -c '{}'
  rm -f "$prefix/lib/$lib"
  emar rcs "$prefix/lib/$lib" "${objs[@]}"
}

pc() {  # pc NAME VERSION LIBS [REQUIRES]
  cat > "$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
Name: $1
Description: $1 for emscripten
Version: $2
Requires: ${4:-}
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib $3
PC
}

build_deps() {
  # The stamp also names the way the archives are made, so a change there rebuilds them.
  local stamp="$prefix/.built-$(printf '%s ' "${sources[@]}" archives-2 "${cflags[@]}" | md5sum | cut -c1-12)"
  [ -f "$stamp" ] && return 0
  fetch_sources
  rm -rf "$prefix"
  mkdir -p "$prefix/include/webp" "$prefix/lib/pkgconfig"
  local d extra=()

  d="$(unpack zlib 1:1.2.13.dfsg-1)"
  # The gz* file functions are left out: libpng uses only the in-memory streams.
  (cd "$d" && static_lib libz.a adler32.c compress.c crc32.c deflate.c \
     infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
  cp "$d/zlib.h" "$d/zconf.h" "$prefix/include/"
  pc zlib 1.2.13 -lz

  d="$(unpack libpng1.6 1.6.39-2+deb12u5)"
  cp "$d/scripts/pnglibconf.h.prebuilt" "$d/pnglibconf.h"
  (cd "$d" && extra=(-I"$prefix/include") && static_lib libpng16.a png.c pngerror.c pngget.c pngmem.c \
     pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c \
     pngwtran.c pngwutil.c)
  cp "$d/png.h" "$d/pngconf.h" "$d/pnglibconf.h" "$prefix/include/"
  pc libpng 1.6.39 -lpng16 zlib

  d="$(unpack giflib 5.2.1-2.5+deb12u1)"
  (cd "$d" && static_lib libgif.a dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c \
     openbsd-reallocarray.c quantize.c)
  cp "$d/gif_lib.h" "$prefix/include/"
  pc libgif 5.2.1 -lgif

  d="$(unpack libimagequant 2.17.0-1)"
  (cd "$d" && extra=(-std=c99) && static_lib libimagequant.a blur.c kmeans.c libimagequant.c \
     mediancut.c mempool.c nearest.c pam.c)
  cp "$d/libimagequant.h" "$prefix/include/"
  pc imagequant 2.17.0 -limagequant

  d="$(unpack libwebp 1.2.4-0.2+deb12u1)"
  (cd "$d" && extra=(-I.) && static_lib libwebp.a src/dec/*.c src/dsp/*.c src/enc/*.c src/utils/*.c \
     sharpyuv/*.c && static_lib libwebpmux.a src/mux/*.c)
  cp "$d"/src/webp/*.h "$prefix/include/webp/"
  pc libwebp 1.2.4 -lwebp
  pc libwebpmux 1.2.4 -lwebpmux libwebp

  touch "$stamp"
}
build_deps

# --- npm packages (CodeMirror, esbuild, the browser driver) -----------------------------
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROMIUM_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
web="$root/web"
if [ ! -f "$web/node_modules/.package-lock.json" ] || ! cmp -s "$web/package-lock.json" "$web/node_modules/.lock-copy"; then
  (cd "$web" && npm ci --no-audit --no-fund)
  cp "$web/package-lock.json" "$web/node_modules/.lock-copy"
fi

# --- The core in wasm and the page ------------------------------------------------------
# (A tree configured before the option had its present name is configured again.)
if ! grep -q '^BLINKCHECK_WASM_ONLY:BOOL=ON' "$out/wasm/CMakeCache.txt" 2>/dev/null; then
  emcmake cmake -S "$root" -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBLINKCHECK_WASM_ONLY=ON \
    "-DBLINKCHECK_WEB_DEPS=$prefix" \
    "-DBLINKCHECK_WEB_OUTPUT=$out/blinkcheck.html"
fi
if [ -n "${BLINKCHECK_PUBLISHED_URL+set}" ]; then
  cmake "$out/wasm" "-DBLINKCHECK_PUBLISHED_URL=$BLINKCHECK_PUBLISHED_URL" >/dev/null
fi
cmake --build "$out/wasm" -j"$jobs"
echo "Wrote $out/blinkcheck.html and $out/site/"
