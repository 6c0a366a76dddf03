#!/usr/bin/env bash
# Installs every Debian package blinkcheck needs to build, test, fuzz and run.
# Does nothing when all of them are already there.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev
  libgif-dev libimagequant-dev libwebp-dev libpng-dev zlib1g-dev qt6-svg-dev
  clang libclang-rt-14-dev clang-tidy
  fonts-ipafont-gothic
  xvfb xauth x11-utils imagemagick
  dpkg-dev fakeroot file lintian appstream desktop-file-utils scdoc bash-completion
  librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
