#!/usr/bin/env bash
# Usage: scripts/package.sh [BUILD_DIR]
# Builds the Debian package blinkcheck_<version>_amd64.deb in BUILD_DIR (default
# build-pkg): a Release build for /usr with Debian's hardening flags, settings kept per
# user, stripped binaries, and the browser page brought up to date first with
# scripts/build-web.sh (BLINKCHECK_WEB=OFF takes build-web/blinkcheck.html as it is, and
# the package fails without it). Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-pkg}
bash scripts/install-deps.sh
if [ "${BLINKCHECK_WEB:-ON}" = ON ]; then
  bash scripts/build-web.sh >&2
fi
mkdir -p "$dir"
# one build at a time per folder (the package test may run while someone packages)
exec 9>"$dir/.package.lock"
flock 9

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
bash scripts/configure.sh "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBLINKCHECK_SETTINGS_PER_USER=ON -DBLINKCHECK_BUILD_TESTS=OFF -DBLINKCHECK_BUILD_BENCH=OFF \
  -DBLINKCHECK_WEB_PAGE="$PWD/build-web/blinkcheck.html" \
  -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$dir" -j"$(nproc)"
(cd "$dir" && rm -f blinkcheck_*.deb && cpack -G DEB >cpack.log) || { cat "$dir/cpack.log"; exit 1; }
(cd "$dir" && ls "$PWD"/blinkcheck_*_amd64.deb)
