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
# The browser edition's binding is compiled by emscripten only: checked against its system
# headers, once scripts/build-web.sh has set them up.
sysroot=/usr/share/emscripten/cache/sysroot
if [ -f "$sysroot/include/emscripten/bind.h" ]; then
  includes=()
  for d in core core/pattern core/lamps core/export core/files core/wording web; do includes+=(-I"$d"); done
  for source in web/*Binding*.cpp web/Bindings.cpp web/BenchCases.cpp; do
    echo "clang-tidy-14 -quiet $source (emscripten)"
    clang-tidy-14 -quiet "$source" -- -std=c++20 --target=wasm32-unknown-emscripten \
      -D__EMSCRIPTEN__ -nostdinc++ -isystem "$sysroot/include/c++/v1" -isystem "$sysroot/include" \
      -fwasm-exceptions "${includes[@]}" 2>&1 |
      { grep -v -e '^[0-9]* warnings\? generated' -e '^Suppressed ' -e '^Use -header-filter' || true; } |
      tee -a "$dir/tidy.log" || true
  done
else
  echo "the browser edition's binding is not checked: run bash scripts/build-web.sh first" |
    tee -a "$dir/tidy.log"
fi
! grep -q -E '(error|warning): ' "$dir/tidy.log"
