#!/usr/bin/env bash
# Measures the published site (build-web/site/, made by scripts/build-web.sh): serves it with
# compression on 127.0.0.1, runs Lighthouse (web/perf/package-lock.json pins it) in Debian's
# /usr/bin/chromium on mobile (default throttling) and desktop, N/2 times each, and loads it
# N times with the CPU slowed 4 times to time the first lamps. Prints the medians; it never
# downloads a browser.
#
#   bash scripts/lighthouse.sh [SITE_DIR] [--runs N]     (default build-web/site, N 9)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="${1:-$root/build-web/site}"
shift || true
perf="$root/web/perf"
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROMIUM_DOWNLOAD=1
export CHROME_PATH=/usr/bin/chromium CHROMIUM=/usr/bin/chromium
if [ ! -f "$perf/node_modules/.package-lock.json" ] || ! cmp -s "$perf/package-lock.json" "$perf/node_modules/.lock-copy"; then
  (cd "$perf" && npm ci --no-audit --no-fund)
  cp "$perf/package-lock.json" "$perf/node_modules/.lock-copy"
fi
node "$perf/measure.mjs" "$site" "$@"
