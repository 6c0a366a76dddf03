#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# BLINKCHECK_WERROR=ON turns compiler warnings into errors (CI sets it).
# The browser page is built too (scripts/build-web.sh) and its tests run; BLINKCHECK_WEB=OFF
# leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
web=OFF
if [ "${BLINKCHECK_WEB:-ON}" = ON ]; then
  bash scripts/build-web.sh
  web=ON
fi
bash scripts/configure.sh build -DCMAKE_BUILD_TYPE=Release -DBLINKCHECK_WERROR="${BLINKCHECK_WERROR:-OFF}" \
  -DBLINKCHECK_WEB_TESTS="$web"
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
