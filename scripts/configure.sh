#!/usr/bin/env bash
# Usage: scripts/configure.sh BUILD_DIR [cmake options...]
# Configures a build folder once (Ninja, Release unless told otherwise).
set -euo pipefail
dir=$1; shift
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja "$@"
else
  cmake "$dir" "$@" >/dev/null
fi
