#!/usr/bin/env bash
# Holds the browser edition's TypeScript and tests as clang-tidy holds the C++: Prettier's
# formatting and ESLint with typescript-eslint (versions pinned in web/package-lock.json),
# failing on any finding. Installs the npm packages first when they are missing.
set -euo pipefail
cd "$(dirname "$0")/../web"
export PUPPETEER_SKIP_DOWNLOAD=1
if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.lock-copy; then
  npm ci --no-audit --no-fund
  cp package-lock.json node_modules/.lock-copy
fi
npx --no-install prettier --check .
npx --no-install eslint --max-warnings 0 .
