#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# BLINKCHECK_WERROR=ON turns compiler warnings into errors (CI sets it).
# BLINKCHECK_WEB=ON also builds the browser page (scripts/build-web.sh) and runs its tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
web=OFF
if [ "${BLINKCHECK_WEB:-OFF}" = ON ]; then
  bash scripts/build-web.sh
  web=ON
fi
bash scripts/configure.sh build -DCMAKE_BUILD_TYPE=Release -DBLINKCHECK_WERROR="${BLINKCHECK_WERROR:-OFF}" \
  -DBLINKCHECK_WEB_TESTS="$web"
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
