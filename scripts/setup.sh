#!/usr/bin/env bash
# Shared set-up of ./run, ./test and ./fuzz: installs the Debian packages that are missing
# (and only those), then configures the given preset and builds the given targets
# (everything when none is given).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-webengine-dev libgl-dev
  libsqlite3-dev libssl-dev libxcb1-dev libplist-dev libyaml-cpp-dev libbenchmark-dev
  fonts-noto-core fonts-roboto-unhinted fonts-open-sans
  fonts-noto-cjk iso-flags-svg
  xvfb xauth
  openssl python3 desktop-file-utils appstream
)
preset="${1:-default}"
# The fuzz preset builds with clang and links libFuzzer from its runtime libraries.
if [ "$preset" = fuzz ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi

shift || true
cd "$(dirname "$0")/.."
cmake --preset "$preset" >/dev/null
if (($#)); then
  cmake --build --preset "$preset" --target "$@"
else
  cmake --build --preset "$preset"
fi
