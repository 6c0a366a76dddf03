#!/usr/bin/env bash
# Usage: scripts/tidy.sh [BUILD_DIR]   (default: build, as scripts/test.sh leaves it)
# Runs clang-tidy with the project's .clang-tidy (naming convention and a few cheap checks,
# warnings as errors) over every C++ source of the project. Needs a configured, built tree.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
bash scripts/install-deps.sh
cmake "$dir" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# Qt's generated sources (moc, rcc) are not ours to name.
run-clang-tidy -p "$dir" -j"$(nproc)" -quiet \
  "^$PWD/(app|chart|cli|core|tests|bench|fuzz|resources|tools|web)/" 2>&1 |
  grep -v -e '^[0-9]* warnings\? generated' -e '^Suppressed ' -e '^Use -header-filter' |
  tee "$dir/tidy.log"
! grep -q -E '(error|warning): ' "$dir/tidy.log"
