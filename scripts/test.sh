#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# BLINKCHECK_WERROR=ON turns compiler warnings into errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/configure.sh build -DCMAKE_BUILD_TYPE=Release -DBLINKCHECK_WERROR="${BLINKCHECK_WERROR:-OFF}"
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
