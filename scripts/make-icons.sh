#!/usr/bin/env bash
# Draws every bitmap icon from resources/icons/blinkcheck.svg: the hicolor sizes the
# package installs (resources/icons/blinkcheck-<N>.png) and the window icon compiled
# into the program (resources/blinkcheck.png), and the published page's app icons (192 and
# 512, which web/build.mjs copies into build-web/site/). Run it after changing the SVG and
# commit the PNGs with it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
svg=resources/icons/blinkcheck.svg
for size in 16 22 24 32 48 64 128 192 256 512; do
  rsvg-convert --width "$size" --height "$size" "$svg" --output "resources/icons/blinkcheck-$size.png"
done
cp resources/icons/blinkcheck-128.png resources/blinkcheck.png
